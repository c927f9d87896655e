/*
 * Test window that fills itself with one cloud file browser. It is set to a given project and
 * user, or to the defaults, loads that user's transfer list and shows the transfer panel.
 */
#include "TestCloudDocView.h"

#include "CloudDocView.h"

#include <QVBoxLayout>

const char* const TestCloudDocView::kDefaultProjectId = "e34065a04d20433a8661b7fcdebf7c78";
const char* const TestCloudDocView::kDefaultUserId = "107651";
const char* const TestCloudDocView::kDefaultProjectName = "aaa";

// Delegates to the full constructor with the built-in defaults.
TestCloudDocView::TestCloudDocView(QWidget* parent)
    : TestCloudDocView(QString::fromLatin1(kDefaultProjectId), QString::fromLatin1(kDefaultUserId),
                       QString::fromLatin1(kDefaultProjectName), parent)
{
}

TestCloudDocView::TestCloudDocView(const QString& projectId, const QString& userId, const QString& projectName,
                                   QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("TestCloudDocView"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_view = new CloudDocView(this);
    layout->addWidget(m_view);
    m_view->setProjUserId(projectId, userId, projectName);
    // Loads the list for the same user the view was just set to.
    m_view->loadConfig(userId);
    m_view->showTransferListFrame(true);
    setLayout(layout);
}

// The browser takes its transfer list panel along, which pauses what runs and
// saves the list.
TestCloudDocView::~TestCloudDocView()
{
    // The view goes here, while this frame is still whole, rather than later among the QFrame's
    // children.
    delete m_view;
}
