#pragma once

#include "ElideText.h"

#include <QString>

class QLabel;

// A label's text (a server's) on one line, neutralised (neutralisedText) and,
// when it is wider than the label's width less what the label keeps for
// itself (its style's padding and marks), cut with "..." to that room (see
// elideLine; a text exactly as wide as the room is shown whole or cut, as
// atItsRoom says); cut again from the whole text each time it is shown. The
// width of "..." is measured once per kind of label (one font): each kind
// passes its own. With the whole text as tip, the tool tip shows the whole
// text while it is cut. Belongs to its label. User-interface thread only.
class ElidedLine
{
public:
    enum class Tip { None, WholeTextWhenCut };

    ElidedLine(QLabel* label, int& kindDotsWidth, Tip tip, int reservedWidth = 0,
               LineAtItsRoom atItsRoom = LineAtItsRoom::Whole);

    void setFullText(const QString& text);
    const QString& fullText() const { return m_fullText; }
    // Shows the whole text cut to the label's present width.
    void show();

private:
    QLabel* const m_label;
    int& m_dotsWidth;
    const Tip m_tip;
    const int m_reservedWidth;
    const LineAtItsRoom m_atItsRoom;
    QString m_fullText;
};
