#pragma once

class IDVNPrjTaskStorager;

// The project-task storager of the project data layer that is initialised
// now. Callers ask for it anew for every operation instead of keeping it.
// Throws StoragerBadCast ("storager bad_cast") when the data layer hands out
// something else.
IDVNPrjTaskStorager& taskStorager();
