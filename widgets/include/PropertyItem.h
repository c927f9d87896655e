#pragma once

#include "KXUIUtilityGlobal.h"

#include <QFrame>

// A form row: a label on the left and the caller's editor at the right end.
class KXUI_EXPORT PropertyItem : public QFrame
{
    Q_OBJECT
public:
    PropertyItem(const QString& label, QWidget* editor, QWidget* parent);
    ~PropertyItem() override;
};
