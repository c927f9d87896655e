#pragma once

#include "ProjectFeedGlobal.h"

#include <QString>

// Server text as a feed entry shows it. It is neutralised (neutralisedText),
// and an entry never grows wider than the feed for its text: a run without a
// break point (a long number, an address, a key held down) gets a zero-width
// break opportunity between its characters, so that a word-wrapped label
// breaks it anywhere; and a text longer than a page can show is cut to its
// first kMaxCharacters characters and "...". Texts of usual words come back as
// they are.
namespace FeedText {

constexpr int kMaxCharacters = 1000;
// Runs up to this many characters are left whole.
constexpr int kLongestWord = 24;

PROJECTFEED_TEST_EXPORT QString shown(const QString& serverText);

} // namespace FeedText
