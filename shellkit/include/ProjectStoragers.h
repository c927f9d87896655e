#pragma once

class IPrjDataStorager;
class PrjLocalDataStorager;

// The project store's storagers as the pages of the program use them. Both
// throw StoragerBadCast ("storager bad_cast") when the project data layer
// hands out a storager of another kind.
IPrjDataStorager& prjDataStorager();
PrjLocalDataStorager& prjLocalStorager();
