#include "InformMsgBox.h"

#include <QPointer>

InformMsgBox::InformMsgBox(const QString& message, QWidget* parent)
    : OMessageBox(tr("Information"), message, tr("Ok"), QString(), parent)
{
}

void InformMsgBox::prompt(const QString& text, QWidget* parent)
{
    // On the heap: a parent deleted while the box runs takes the box with it.
    QPointer<InformMsgBox> box = new InformMsgBox(text, parent);
    box->exec();
    delete box.data();
}
