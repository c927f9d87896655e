#pragma once

#include "KXUIUtilityGlobal.h"
#include "OMessageBox.h"

// A warning with one "Ok" button, run until the user presses it.
class KXUI_EXPORT WarningMsgBoxPrompt : public OMessageBox
{
    Q_OBJECT
public:
    WarningMsgBoxPrompt(const QString& message, QWidget* parent);

    // Blocks until the user closes the warning.
    static void prompt(const QString& message, QWidget* parent);
};
