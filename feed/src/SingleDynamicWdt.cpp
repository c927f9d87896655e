/*
 * One feed entry: a SummaryInfoWdt header on top and, below it, a row holding an indent spacer and
 * the record's content widget. setDynData can be called again on the same entry; the header is
 * reused, while the content widget is replaced each time and the row is built or torn down to
 * match. Header signals are passed on, and time, avatar and task-notice calls go to the header or
 * content when they exist.
 */
#include "details/SingleDynamicWdt.h"

#include "details/AbsContentWdt.h"
#include "details/SDynData.h"
#include "details/SummaryInfoWdt.h"

#include <QHBoxLayout>
#include <QSpacerItem>
#include <QVBoxLayout>

SingleDynamicWdt::SingleDynamicWdt(QWidget* parent)
    : QFrame(parent)
    , m_layout(new QVBoxLayout(this))
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    m_layout->setContentsMargins(30, 20, 30, 20);
    m_layout->setSpacing(10);
}

void SingleDynamicWdt::setDynData(const SDynData& record)
{
    if (!m_header) {
        m_header = new SummaryInfoWdt(this);
        connect(m_header, &SummaryInfoWdt::userInfoChanged, this, &SingleDynamicWdt::userInfoChanged);
        connect(m_header, &SummaryInfoWdt::userHeaderDownloaded, this, &SingleDynamicWdt::userHeaderDownloaded);
        m_layout->addWidget(m_header);
    }
    // Only the address is kept, so the record has to outlive this entry or its next setDynData.
    m_record = &record;
    m_senderId = record.senderId;
    m_senderName = record.senderName;
    m_header->setUserInfo(record.headerPath, record.senderId, record.senderName, record.jobType);
    m_header->setSummary(record.content);
    m_header->setTime(record.time);
    m_header->layoutUI();

    AbsContentWdt* content = createContentWdt(record);
    if (m_content) {
        if (m_contentRow)
            m_contentRow->removeWidget(m_content);
        m_content->hide();
        m_content->deleteLater(); // it may be inside one of its own slots
    }
    m_content = content;

    if (m_content) {
        // The new content is parented here and placed after the spacer, which indents it by the
        // header height plus 20 pixels.
        m_content->setParent(this);
        m_content->setHostWidget(m_hostWidget);
        if (!m_contentRow) {
            m_contentRow = new QHBoxLayout;
            m_contentRow->setContentsMargins(0, 0, 0, 0);
            m_contentRow->setSpacing(0);
            const int height = SummaryInfoWdt::summaryHeight();
            m_spacer = new QSpacerItem(height + 20, height, QSizePolicy::Fixed, QSizePolicy::Expanding);
            m_contentRow->addSpacerItem(m_spacer);
            m_layout->addLayout(m_contentRow);
        }
        m_contentRow->addWidget(m_content);
        m_content->show();
    } else if (m_contentRow) {
        m_layout->removeItem(m_contentRow);
        delete m_contentRow; // the spacer goes with it
        m_contentRow = nullptr;
        m_spacer = nullptr;
    }
    // Shrinks or grows the entry to fit the header and the new content.
    adjustSize();
}

void SingleDynamicWdt::updateTime()
{
    if (m_header)
        m_header->updateTime();
}

void SingleDynamicWdt::resetUserHeader(const QString& userId)
{
    if (m_header)
        m_header->resetUserHeader(userId);
}

void SingleDynamicWdt::onHeaderDownloaded(const QString& userId, const QString& headerPath)
{
    if (m_header)
        m_header->onHeaderDownloaded(userId, headerPath);
}

bool SingleDynamicWdt::offerTaskNotify(const QVariantHash& attachMap)
{
    // False when the record has no content widget; otherwise the content decides whether the
    // notice concerns it.
    return m_content && m_content->onTaskNotify(attachMap);
}
