#include "NeutralisedText.h"

namespace {

constexpr int kMarksInARun = 4;
// Below this no character is a combining mark or a control of direction.
constexpr char32_t kFirstMark = 0x0300;

bool isDirectionControl(char32_t code)
{
    return (code >= 0x202A && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069) || code == 0x200E ||
           code == 0x200F || code == 0x061C;
}

bool isCombiningMark(QChar::Category category)
{
    return category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining ||
           category == QChar::Mark_Enclosing;
}

} // namespace

// Drops every control of direction and each combining mark past the fourth in a run. Nothing is
// copied until the first drop, and text with no drop is returned as it came.
QString neutralisedText(const QString& serverText)
{
    QString shown;
    bool changed = false;
    int marks = 0; // in the current run
    const int size = serverText.size();
    const QChar* text = serverText.constData();
    for (int i = 0; i < size;) {
        const int start = i;
        char32_t code = text[i].unicode();
        // A lone surrogate is taken as a code of its own and kept.
        if (QChar::isHighSurrogate(code) && i + 1 < size && text[i + 1].isLowSurrogate()) {
            code = QChar::surrogateToUcs4(text[i], text[i + 1]);
            i += 2;
        } else {
            ++i;
        }
        bool drop = false;
        // Every code below U+0300 is a plain character and ends the run of marks.
        if (code < kFirstMark) {
            marks = 0;
        } else if (isDirectionControl(code)) {
            drop = true;
        } else {
            const QChar::Category category = QChar::category(uint(code));
            if (isCombiningMark(category))
                drop = ++marks > kMarksInARun;
            else if (category != QChar::Other_Format) // a joiner does not end a run
                marks = 0;
        }
        // At the first drop, everything before it is copied at once; after that, each kept
        // character is appended.
        if (drop && !changed) {
            shown.reserve(size);
            shown.append(text, start);
            changed = true;
        } else if (!drop && changed) {
            shown.append(text + start, i - start);
        }
    }
    return changed ? shown : serverText;
}
