/*
 * File entry of the feed: shows the file's name when it has one and its size, and for uploaded
 * files a View button, kept at the lower right, that asks the host program to show the file among
 * the project's cloud files.
 */
#include "details/AttachWdt.h"

#include "details/FeedText.h"

#include "KexonInformation.h"
#include "ProjectFeedPage.h"
#include "VQButton.h"
#include "VQLabel.h"

namespace {

constexpr int kMiB = 1048576;

} // namespace

AttachWdt::AttachWdt(const QVariantHash& content, QWidget* parent)
    : AbsContentWdt(content, parent)
{
    initLayout();
}

// Under one MiB shows whole kilobytes, and any negative size shows 0KB; under one GiB shows
// megabytes with one decimal; else gigabytes. 2048 gives 2KB and 1572864 gives 1.5MB.
QString AttachWdt::sizeText(int bytes)
{
    if (bytes / kMiB <= 0)
        return QStringLiteral("%1KB").arg(bytes > 0 ? bytes / 1024 : 0);
    if (bytes / kMiB / 1024 == 0)
        return QStringLiteral("%1MB").arg(bytes / double(kMiB), 0, 'f', 1);
    return QStringLiteral("%1GB").arg(bytes / 1073741824.0, 0, 'f', 1);
}

void AttachWdt::initContent()
{
    const QString name = m_content.value(QStringLiteral("f_attach_name")).toString();
    if (!name.isEmpty()) {
        m_nameLabel = new VQLabel(QStringLiteral("AttachWdt_Name"), this);
        m_nameLabel->setTextFormat(Qt::PlainText);
        m_nameLabel->setWordWrap(true);
        m_nameLabel->setText(FeedText::shown(name));
        addContentWidget(m_nameLabel);
    }
    m_sizeLabel = new VQLabel(QStringLiteral("AttachWdt_Info"), this);
    m_sizeLabel->setText(sizeText(m_content.value(QStringLiteral("f_attach_size"), 0).toInt()));
    addContentWidget(m_sizeLabel);

    // The upload flag comes from attrs, which the factory sets before initContent; the null check
    // keeps a second call from adding another button.
    if (m_attrs.value(QStringLiteral("upload"), false).toBool() && !m_viewButton) {
        m_viewButton = new VQButton(QStringLiteral("VQButton"), this);
        m_viewButton->setText(tr("View"));
        connect(m_viewButton, &QPushButton::clicked, this, &AttachWdt::onViewFile);
    }
}

void AttachWdt::onViewFile()
{
    // Nothing happens when no host has been installed.
    if (KexonInformation* host = ProjectFeedPage::infoInterface())
        host->locateCloudFile(m_content.value(QStringLiteral("f_attach_id")).toString());
}

void AttachWdt::resizeEvent(QResizeEvent* event)
{
    AbsContentWdt::resizeEvent(event);
    // Repositioned on each resize, 20 px from the right and bottom edges.
    if (m_viewButton)
        placeAtBottomRight(m_viewButton, 20, 20);
}
