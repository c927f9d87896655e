#include "details/DynamicPage.h"

#include "details/AbsContentWdt.h"
#include "details/FeedLog.h"
#include "details/SDynData.h"
#include "details/SingleDynamicWdt.h"
#include "details/SummaryInfoWdt.h"

#include <QVBoxLayout>

namespace {

QDateTime epochStart()
{
    return QDateTime::fromSecsSinceEpoch(0);
}

} // namespace

DynamicPage::DynamicPage(QWidget* parent)
    : QFrame(parent)
    , m_outer(new QVBoxLayout(this))
    , m_inner(new QVBoxLayout)
    , m_oldest(QDateTime::currentDateTime())
    , m_newest(epochStart())
{
    m_outer->setContentsMargins(30, 20, 30, 20);
    m_inner->setContentsMargins(0, 0, 0, 0);
    m_inner->setSpacing(20);
    m_outer->addLayout(m_inner);
    m_outer->addStretch(1);
}

QSize DynamicPage::minimumSizeHint() const
{
    return QSize(0, QFrame::minimumSizeHint().height());
}

void DynamicPage::setCurrentUserId(const QString& userId)
{
    SummaryInfoWdt::setCurrentUserId(userId);
}

void DynamicPage::addDynInfo(const QList<SDynData*>& records, bool backward)
{
    if (records.isEmpty())
        return;
    // Only records that will be shown make room: a full list that is given
    // records it shows already keeps its entries.
    int coming = 0;
    QSet<QString> counted;
    for (const SDynData* record : records) {
        if (!record)
            continue;
        if (record->seqId != -1) {
            const QString key = shownKey(*record);
            if (m_shown.contains(key) || counted.contains(key))
                continue;
            counted.insert(key);
        }
        ++coming;
    }
    const int excess = m_entries.size() + coming - kMaxEntries;
    for (int i = 0; i < excess && !m_entries.isEmpty(); ++i)
        retire(backward ? m_entries.takeFirst() : m_entries.takeLast());
    if (backward) {
        for (SDynData* record : records)
            addOne(record, true);
    } else {
        for (int i = records.size() - 1; i >= 0; --i)
            addOne(records.at(i), false);
    }
}

void DynamicPage::addOne(SDynData* record, bool backward)
{
    if (!record) {
        qCWarning(lcFeed) << "DynamicPage::addDynInfo--invalid DynData.";
        return;
    }
    if (record->seqId != -1) {
        const QString key = shownKey(*record);
        if (m_shown.contains(key))
            return;
        m_shown.insert(key);
    }
    SingleDynamicWdt* entry = takeEntry();
    entry->setDynData(*record);
    if (backward) {
        m_inner->addWidget(entry);
        m_entries.append(entry);
    } else {
        m_inner->insertWidget(0, entry);
        m_entries.prepend(entry);
    }
    if (entry->isHidden())
        entry->show();
    if (record->time < m_oldest)
        m_oldest = record->time;
    if (record->time > m_newest)
        m_newest = record->time;
}

QString DynamicPage::shownKey(const SDynData& record)
{
    QString key = QString::number(record.seqId);
    if (record.type == SDynData::File) {
        key += QLatin1Char('\n') + record.data.value(QStringLiteral("f_attach_url")).toString() + QLatin1Char('\n')
            + record.data.value(QStringLiteral("f_attach_name")).toString();
    }
    return key;
}

SingleDynamicWdt* DynamicPage::takeEntry()
{
    if (!m_pool.isEmpty())
        return m_pool.takeFirst();
    auto* entry = new SingleDynamicWdt(this);
    connect(entry, &SingleDynamicWdt::userInfoChanged, this, &DynamicPage::onUserInfoChanged);
    connect(entry, &SingleDynamicWdt::userHeaderDownloaded, this, &DynamicPage::onUserHeaderDownloaded);
    // The widget that holds the scroll area: page, viewport, scroll area, holder.
    QWidget* host = parentWidget();
    for (int step = 0; host && step < 2; ++step)
        host = host->parentWidget();
    entry->setHostWidget(host);
    return entry;
}

void DynamicPage::retire(SingleDynamicWdt* entry)
{
    m_inner->removeWidget(entry);
    if (m_pool.size() <= kMaxPooled) {
        entry->hide();
        m_pool.append(entry);
    } else {
        entry->hide();
        entry->deleteLater(); // it may be inside one of its own slots
    }
}

void DynamicPage::updateTime()
{
    for (SingleDynamicWdt* entry : qAsConst(m_entries))
        entry->updateTime();
}

void DynamicPage::onResetDynData()
{
    m_oldest = QDateTime::currentDateTime();
    m_newest = epochStart();
    while (!m_entries.isEmpty())
        retire(m_entries.takeFirst());
    m_shown.clear();
}

void DynamicPage::onUserInfoChanged(QString uid, QString name)
{
    if (uid.isEmpty() || name.isEmpty())
        return;
    for (SingleDynamicWdt* entry : qAsConst(m_entries)) {
        if (entry->senderId() == uid)
            entry->resetUserHeader(uid);
    }
    emit userInfoChanged(uid, name);
}

void DynamicPage::onSynTaskNotify(QVariantHash attachMap)
{
    for (SingleDynamicWdt* entry : qAsConst(m_entries)) {
        if (entry->offerTaskNotify(attachMap))
            return;
    }
}

void DynamicPage::onUserHeaderDownloaded(QString userId, QString headerPath)
{
    for (SingleDynamicWdt* entry : qAsConst(m_entries))
        entry->onHeaderDownloaded(userId, headerPath);
}
