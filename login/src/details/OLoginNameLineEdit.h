#pragma once

#include "VQLineEdit.h"

// The phone field: digits only, at most eleven.
class OLoginNameLineEdit : public VQLineEdit
{
    Q_OBJECT
public:
    explicit OLoginNameLineEdit(QWidget* parent = nullptr);
};
