#pragma once

#include <QLabel>

// A label that shows its whole text on one line, cut to its width with "...",
// and cuts it again from the whole text on every resize. The width of "..." is
// measured once per kind of label (one font): each kind passes its own. With
// the whole text as tip, the tool tip shows the whole text while it is cut.
// User-interface thread only.
class ElidedLineLabel : public QLabel
{
public:
    enum class Tip { None, WholeTextWhenCut };

    ElidedLineLabel(QWidget* parent, int& kindDotsWidth, Tip tip);

    void setFullText(const QString& text);
    const QString& fullText() const { return m_fullText; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void showElided();

    int& m_dotsWidth;
    const Tip m_tip;
    QString m_fullText;
};
