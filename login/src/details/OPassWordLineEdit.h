#pragma once

#include "DVNLoginGlobal.h"
#include "VQLineEdit.h"

// A password field: dots for the characters, at most sixteen of them.
class DVNLOGIN_TEST_EXPORT OPassWordLineEdit : public VQLineEdit
{
    Q_OBJECT
public:
    explicit OPassWordLineEdit(QWidget* parent = nullptr);
};
