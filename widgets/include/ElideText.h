#pragma once

#include "KXUIUtilityGlobal.h"

#include <QString>

class QWidget;

// Shortens a text that does not fit `lines` lines of `width` pixels in the
// widget's font to its beginning and "...". A text that fits comes back as it
// is.
KXUI_EXPORT QString elideText(const QString& text, const QWidget* widget, int width, int lines);
// The same, for callers that keep the width of "..." apart (one per kind of
// label): dotsWidth below 0 is measured in the widget's font on the first text
// that needs cutting and kept there.
KXUI_EXPORT QString elideText(const QString& text, const QWidget* widget, int width, int lines, int& dotsWidth);

// What becomes of a line exactly as wide as its room: shown whole (a label a
// layout may give just the width of its line), or cut as a wider one is (a
// label whose width is its own, whose rule cuts at its room).
enum class LineAtItsRoom { Whole, Cut };

// One line of text in `room` pixels of the widget's font: the whole line when
// it is narrower than the room (or as wide, as atItsRoom says), else
// elideText()'s cut, shortened further where its beginning and "..." measured
// apart round past the room.
KXUI_EXPORT QString elideLine(const QString& line, const QWidget* widget, int room, int& dotsWidth,
                              LineAtItsRoom atItsRoom = LineAtItsRoom::Whole);

// The same for a file name, keeping its suffix: "beginning...suffix".
KXUI_EXPORT QString elideFileName(const QString& text, const QWidget* widget, int width, int lines);

// A text of more than maxCharacters characters cut to its first
// maxCharacters and "..."; a shorter text comes back as it is.
KXUI_EXPORT QString cutText(const QString& text, int maxCharacters);

// Text from a server for a word-wrapped label that must never grow wider than
// the room it is given: a run without a break point (a long number, an
// address, a key held down) of more than longestRun characters gets a
// zero-width break opportunity between its characters, so that the label
// breaks it anywhere; a text longer than maxCharacters is cut as cutText()
// cuts it. Texts of usual words come back as they are.
KXUI_EXPORT QString wrappableText(const QString& text, int maxCharacters, int longestRun);

// Characters as a reader counts them: one outside the basic plane (an emoji,
// a rare ideograph) takes two UTF-16 units of a QString but is one character,
// and a cut never falls between its two halves.
KXUI_EXPORT int characterCount(const QString& text);
// The first `count` characters of text (all of it when it has fewer).
KXUI_EXPORT QString leftCharacters(const QString& text, int count);
// The longest beginning of text of at most `units` UTF-16 units that ends
// between two characters.
KXUI_EXPORT QString leftWholeCharacters(const QString& text, int units);
