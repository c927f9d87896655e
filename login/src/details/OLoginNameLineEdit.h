#pragma once

#include "DVNLoginGlobal.h"
#include "VQLineEdit.h"

// The phone field: digits only, at most eleven.
class DVNLOGIN_TEST_EXPORT OLoginNameLineEdit : public VQLineEdit
{
    Q_OBJECT
public:
    explicit OLoginNameLineEdit(QWidget* parent = nullptr);
};
