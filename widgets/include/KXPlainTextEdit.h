#pragma once

#include "KXUIUtilityGlobal.h"

#include <QPlainTextEdit>

// A plain-text editor that paints its text itself so that the placeholder gets
// out of the way of text an input method is composing: while the caret stands
// after the start of the block the placeholder is put away, and it comes back
// when the caret returns to the start.
class KXUI_EXPORT KXPlainTextEdit : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit KXPlainTextEdit(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Moves the placeholder aside or back for a caret at that position of
    // its block.
    void followCaret(int caretInBlock);

    // The first placeholder put away; kept for good.
    QString m_savedPlaceholder;
};
