#pragma once

#include "UIState.h"

// The version-check page: shows the installed version; the button compares it
// with the version the server configuration announces.
class UncheckUpdateState : public UIState
{
    Q_OBJECT
public:
    UncheckUpdateState() = default;

    void doAction() override;
    void enter(DVNUpdateClass* form) override;

    int localVersion() const { return m_localVersion; }

private:
    int m_localVersion = 0; // 0 until the local version file is read
};
