#pragma once

#include "VQLineEdit.h"

// A password field: dots for the characters, at most sixteen of them.
class OPassWordLineEdit : public VQLineEdit
{
    Q_OBJECT
public:
    explicit OPassWordLineEdit(QWidget* parent = nullptr);
};
