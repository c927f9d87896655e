// Names from a server as they may be shown: controls of direction dropped,
// runs of combining marks cut, everything else kept.
#include "NeutralisedText.h"

#include <gtest/gtest.h>

namespace {

// Builds a run of count copies of part, so a case can state a run of marks by its length rather
// than spelling it out.
QString repeated(const QString& part, int count)
{
    return part.repeated(count);
}

// Each case pairs a name as the server sends it with the name expected back. The mark cases show a
// cap of four marks per run: 40 acutes over e come back as 4. A dropped control does not end a
// run, so 3 + 3 acutes around U+202E give 4. A kept joiner does not end it either, so the 4 acutes
// after the ZWJ are all dropped.
TEST(NeutralisedText, DropsControlsOfDirectionAndCutsRunsOfMarks)
{
    const QString acute = QStringLiteral("\u0301");
    // U+1D167 takes two UTF-16 units in a QString, so seven of them coming back as four shows the
    // cap counts marks and not code units.
    const QString musical = QString::fromUcs4(U"\U0001D167"); // a mark outside the basic plane
    const struct {
        const char* what;
        QString server;
        QString shown;
    } cases[] = {
        {"right-to-left override at the start", QStringLiteral("\u202Egpj.exe"), QStringLiteral("gpj.exe")},
        {"override inside a name", QStringLiteral("photo\u202Egpj.exe"), QStringLiteral("photogpj.exe")},
        {"embeddings and their end", QStringLiteral("\u202Aa\u202Bb\u202Cc\u202Dd"), QStringLiteral("abcd")},
        {"isolates", QStringLiteral("a\u2066b\u2067c\u2068d\u2069e"), QStringLiteral("abcde")},
        {"marks of direction", QStringLiteral("\u200E王工\u200F\u061C"), QStringLiteral("王工")},
        {"only controls", QStringLiteral("\u202E\u2066"), QString()},
        {"40 marks over one letter", "e" + repeated(acute, 40) + "x", "e" + repeated(acute, 4) + "x"},
        {"each run on its own", "a" + repeated(acute, 6) + "b" + repeated(acute, 5),
         "a" + repeated(acute, 4) + "b" + repeated(acute, 4)},
        {"a control inside a run does not end it", "e" + repeated(acute, 3) + "\u202E" + repeated(acute, 3),
         "e" + repeated(acute, 4)},
        {"nor does a joiner", "e" + repeated(acute, 4) + "\u200D" + repeated(acute, 4),
         "e" + repeated(acute, 4) + "\u200D"},
        {"marks outside the basic plane", "a" + repeated(musical, 7), "a" + repeated(musical, 4)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(neutralisedText(c.server), c.shown) << c.what;
}

TEST(NeutralisedText, OrdinaryNamesComeBackAsTheyAreWithoutACopy)
{
    const QString names[] = {
        QStringLiteral("滨江花园二期"),
        QStringLiteral("Site report (final).pdf"),
        QStringLiteral("Nguyễn Văn"),                   // precomposed
        QStringLiteral("Nguye\u0302\u0303n"),           // two marks over one letter
        QStringLiteral("क्षत्रिय"),                      // vowel signs and virama
        QStringLiteral("שלום.txt"),                     // right-to-left letters are no controls
        QString::fromUcs4(U"\U0001F468\u200D\U0001F469\u200D\U0001F467"), // joined emoji
        QString(),
    };
    for (const QString& name : names) {
        const QString shown = neutralisedText(name);
        EXPECT_EQ(shown, name);
        // The same constData shows the function hands back the original string's data rather than
        // building a new one when nothing needs removing.
        EXPECT_EQ(shown.constData(), name.constData()) << "copied: " << name.toStdString();
    }
}

} // namespace
