#include "WarningMsgBoxPrompt.h"

#include <QPointer>

WarningMsgBoxPrompt::WarningMsgBoxPrompt(const QString& message, QWidget* parent)
    : OMessageBox(tr("Warning"), message, tr("Ok"), QString(), parent)
{
}

void WarningMsgBoxPrompt::prompt(const QString& message, QWidget* parent)
{
    // On the heap: a parent deleted while the box runs takes the box with it.
    QPointer<WarningMsgBoxPrompt> box = new WarningMsgBoxPrompt(message, parent);
    box->exec();
    delete box.data();
}
