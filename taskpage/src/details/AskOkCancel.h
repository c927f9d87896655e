#pragma once

#include "OMessageBox.h"

#include <QString>

// Asks text under title with "确定" and "取消" over parent; true when the
// user chose "确定". Runs a modal loop: user-interface thread only.
inline bool askOkCancel(const QString& title, const QString& text, QWidget* parent)
{
    OMessageBox question(title, text, QStringLiteral("确定"), QStringLiteral("取消"), parent);
    return question.exec() == 1;
}
