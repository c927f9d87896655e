/*
 * A masked password field limited to sixteen characters of any kind, with a placeholder.
 */
#include "details/OPassWordLineEdit.h"

#include "details/LoginText.h"

#include <QRegExpValidator>

OPassWordLineEdit::OPassWordLineEdit(QWidget* parent)
    : VQLineEdit(QStringLiteral("OPassWordLineEdit"), parent)
{
    setEchoMode(QLineEdit::Password);
    setValidator(new QRegExpValidator(QRegExp(QStringLiteral(".{16}")), this));
    setPlaceholderText(localText("密码"));
}
