#pragma once

#include "DVNLoginGlobal.h"
#include "VQDialog.h"

class QWebView;

// The user agreement and privacy policy, shown modally.
class DVNLOGIN_TEST_EXPORT UserAgreementView : public VQDialog
{
    Q_OBJECT
public:
    explicit UserAgreementView(QWidget* parent);

    QWebView* view() const { return m_view; }

private:
    QWebView* m_view;
};
