#pragma once

#include "KXUIUtilityGlobal.h"

#include <QDateEdit>

// A date field with the library's calendar pop-up, showing today's date as
// "yyyy-MM-dd" until another is set.
class KXUI_EXPORT VQDateEdit : public QDateEdit
{
    Q_OBJECT
public:
    explicit VQDateEdit(const QString& objectName, QWidget* parent = nullptr);
};
