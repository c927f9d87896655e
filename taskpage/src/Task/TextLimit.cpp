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
    int cutFrom = qMax(0, cursorAt - excess);
    int cut = excess;
    // A character outside the basic plane takes two units: it goes whole,
    // never leaving half of it behind.
    if (cutFrom > 0 && text.at(cutFrom).isLowSurrogate() && text.at(cutFrom - 1).isHighSurrogate()) {
        --cutFrom;
        ++cut;
    }
    QString kept = text;
    kept.remove(cutFrom, cut);
    edit->setPlainText(kept);
    QTextCursor cursor = edit->textCursor();
    cursor.setPosition(qMin(cutFrom, kept.length()));
    edit->setTextCursor(cursor);
}
