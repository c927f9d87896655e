/*
 * Cuts a plain text edit back to its limit by removing the overflow just before the cursor, where
 * new text lands.
 */
#include "Task/TextLimit.h"

#include <QPlainTextEdit>
#include <QTextCursor>

void dropTextBeyond(QPlainTextEdit* edit, int maxLength)
{
    const QString text = edit->toPlainText();
    const int excess = text.length() - maxLength;
    if (excess <= 0)
        return;
    const int cursorAt = edit->textCursor().position();
    // Example: cursor 5, excess 2: characters 3 and 4 go; a cursor nearer the start than the
    // excess cuts from 0.
    const int cutFrom = qMax(0, cursorAt - excess);
    QString kept = text;
    kept.remove(cutFrom, excess);
    edit->setPlainText(kept);
    // Replacing the text moves the cursor, so it is put back where the cut was.
    QTextCursor cursor = edit->textCursor();
    cursor.setPosition(qMin(cutFrom, kept.length()));
    edit->setTextCursor(cursor);
}
