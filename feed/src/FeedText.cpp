/*
 * Neutralises server text, then makes it wrappable within the character and word limits.
 */
#include "details/FeedText.h"

#include "ElideText.h"
#include "NeutralisedText.h"

namespace FeedText {

QString shown(const QString& serverText)
{
    return wrappableText(neutralisedText(serverText), kMaxCharacters, kLongestWord);
}

} // namespace FeedText
