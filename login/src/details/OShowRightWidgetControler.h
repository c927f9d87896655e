#pragma once

#include "DVNLoginGlobal.h"

#include <QObject>

class OLoginMainDialog;

// Where the pages of a sign-in run find their dialog: DVN_LoginIn registers
// the run's dialog here. One per process.
class DVNLOGIN_TEST_EXPORT OShowRightWidgetControler : public QObject
{
    Q_OBJECT
public:
    static OShowRightWidgetControler& instance();

    void setDialog(OLoginMainDialog* dialog) { m_dialog = dialog; }
    OLoginMainDialog* dialog() const { return m_dialog; }

private:
    OShowRightWidgetControler() = default;

    OLoginMainDialog* m_dialog = nullptr;
};
