/*
 * A phone-number field that takes only digits, at most eleven, and is acceptable only at exactly
 * eleven.
 */
#include "details/OLoginNameLineEdit.h"

#include "details/LoginText.h"

#include <QRegExpValidator>

OLoginNameLineEdit::OLoginNameLineEdit(QWidget* parent)
    : VQLineEdit(parent)
{
    setValidator(new QRegExpValidator(QRegExp(QStringLiteral("[0-9]{11}")), this));
    setPlaceholderText(localText("手机号"));
}
