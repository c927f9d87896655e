#pragma once

// The number that marks a user's related-to-me group: its id is
// "<mark>_<user>" or "<user>_<mark>", whichever puts the smaller first.
constexpr int kRelatedToMeMark = 10000;
