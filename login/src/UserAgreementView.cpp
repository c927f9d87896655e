#include "details/UserAgreementView.h"

#include "details/LoginText.h"

#include <QUrl>
#include <QWebView>

namespace {

const QSize kViewSize(680, 420);

} // namespace

UserAgreementView::UserAgreementView(QWidget* parent)
    : VQDialog(parent)
    , m_view(new QWebView(this))
{
    setTitleTxt(localText("用户协议"));
    m_view->load(QUrl(QStringLiteral("qrc:/html/resources/PrivacyPolicy.html")));
    setModal(true);
    // A reading width for the page, and a height that fits small screens.
    m_view->setFixedSize(kViewSize);
    m_view->adjustSize();
    addSubWidget(m_view);
    addSpacing(14); // the panel's rounded foot under the page
}
