#pragma once

#include "details/ElidedLine.h"

#include <QLabel>

// A label of a calendar note that shows its whole text on one line, cut to
// its width with "..." when the text is at least as wide as the label (one
// exactly as wide is cut too), and cuts it again from the whole text on every
// resize (see ElidedLine). User-interface thread only.
class ElidedLineLabel : public QLabel
{
public:
    using Tip = ElidedLine::Tip;

    ElidedLineLabel(QWidget* parent, int& kindDotsWidth, Tip tip);

    void setFullText(const QString& text) { m_line.setFullText(text); }
    const QString& fullText() const { return m_line.fullText(); }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    ElidedLine m_line;
};
