/*
 * Shows plain-text feed content with an added "More" button at the bottom-right that opens project
 * info through the host interface ProjectFeedPage gives.
 */
#include "details/EditProjectWdt.h"

#include "KexonInformation.h"
#include "ProjectFeedPage.h"
#include "VQButton.h"

EditProjectWdt::EditProjectWdt(const QVariantHash& content, QWidget* parent)
    : PlainTextWdt(content, parent)
{
}

void EditProjectWdt::initContent()
{
    PlainTextWdt::initContent();
    // The button is made only once, even if initContent runs again.
    if (!m_moreButton) {
        m_moreButton = new VQButton(QStringLiteral("VQButton"), this);
        m_moreButton->setText(tr("More"));
        connect(m_moreButton, &QPushButton::clicked, this, &EditProjectWdt::onViewProjInfo);
    }
}

void EditProjectWdt::onViewProjInfo()
{
    // Nothing happens when no interface is set.
    if (KexonInformation* host = ProjectFeedPage::infoInterface())
        host->showProjectInfo();
}

void EditProjectWdt::resizeEvent(QResizeEvent* event)
{
    PlainTextWdt::resizeEvent(event);
    // A resize before initContent has no button to place.
    if (m_moreButton)
        placeAtBottomRight(m_moreButton, 20, 20);
}
