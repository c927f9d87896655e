#pragma once

#include "VQLabel.h"

// A label of text from a server (a name, an address, a report) in a layout:
// shown as plain text and never wider than the room the layout gives it,
// whatever the text.
// - OneLine: the text on one line, cut with "..." to the label's width and
//   cut again from the whole text on every resize; while it is cut, the whole
//   text is its tool tip. It asks its layout for the whole text's width and
//   takes less without harm.
// - Wrapped: word-wrapped; a run without a break point breaks anywhere. Once
//   laid out, its size hint is its width and the height of the text there,
//   so that a frame that takes its children's hints as its least size ends
//   where the text ends.
// Either keeps kMaxCharacters characters of a longer text and "...".
// User-interface thread only.
class KXUI_EXPORT ServerTextLabel : public VQLabel
{
    Q_OBJECT
public:
    enum Shape { OneLine, Wrapped };

    static constexpr int kMaxCharacters = 1000;
    // Wrapped: runs up to this many characters are broken only where a
    // word may break.
    static constexpr int kLongestRun = 24;

    // The string is the object name, as with VQLabel.
    ServerTextLabel(Shape shape, const QString& objectName, QWidget* parent);

    // A tip that is not empty is the tool tip whether the text is cut or not.
    void setServerText(const QString& text, const QString& tip = QString());
    const QString& serverText() const { return m_text; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void showLine();
    int edgeWidth() const;
    int textRoom() const;
    // OneLine: the width of the whole line in the label's font.
    int lineWidth() const;

    const Shape m_shape;
    QString m_text; // at most kMaxCharacters characters and "..."
    QString m_line; // OneLine: m_text on one line
    QString m_tip;
    int m_dotsWidth = -1;
    mutable int m_lineWidth = -1;
};
