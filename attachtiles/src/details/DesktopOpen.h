#pragma once

#include <QString>

class QWidget;

// Opens a downloaded file with the desktop's program for its type. A type
// that runs code, or one the desktop has no program for, is refused with
// "不支持的文件格式!" over parent; false then.
bool openWithDesktop(const QString& path, QWidget* parent);
