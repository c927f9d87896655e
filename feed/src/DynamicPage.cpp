/*
 * Keeps a vertical list of SingleDynamicWdt entries, one per feed record, capped at kMaxEntries.
 * Entry widgets are recycled through a pool. Records are kept from showing twice by keys held in
 * m_shown, and the oldest and newest record times are tracked so the controller can fetch beyond
 * them. addDynInfo adds records at the top or bottom and drops entries from the other end to stay
 * under the cap. showRecords replaces the whole list, reusing entries that already show a record
 * and building the rest in time-limited turns driven by a zero-interval single-shot timer.
 */
#include "details/DynamicPage.h"

#include "details/AbsContentWdt.h"
#include "details/FeedLog.h"
#include "details/SDynData.h"
#include "details/SingleDynamicWdt.h"
#include "details/SummaryInfoWdt.h"

#include "VQLabel.h"

#include <QElapsedTimer>
#include <QVBoxLayout>

namespace {

QDateTime epochStart()
{
    return QDateTime::fromSecsSinceEpoch(0);
}

} // namespace

// The range starts with the oldest at now and the newest at the epoch, so any earlier record
// lowers the oldest and any later one raises the newest.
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
    // A zero interval runs continueShowing on the next event-loop turn, after pending events.
    m_continue.setSingleShot(true);
    m_continue.setInterval(0);
    connect(&m_continue, &QTimer::timeout, this, &DynamicPage::continueShowing);
}

QSize DynamicPage::minimumSizeHint() const
{
    // A zero minimum width lets the resizable scroll area shrink the page to the viewport width.
    return QSize(0, QFrame::minimumSizeHint().height());
}

void DynamicPage::setEmptyNoteShown(bool shown)
{
    if (!m_emptyNote) {
        if (!shown)
            return;
        // The note is made on first need and placed right after the list, before the stretch.
        m_emptyNote = new VQLabel(QStringLiteral("DynamicPage_EmptyNote"), this);
        m_emptyNote->setText(tr("No more updates"));
        m_emptyNote->setAlignment(Qt::AlignCenter);
        m_emptyNote->setWordWrap(true);
        m_outer->insertWidget(m_outer->indexOf(m_inner) + 1, m_emptyNote);
    }
    m_emptyNote->setVisible(shown);
}

bool DynamicPage::isEmptyNoteShown() const
{
    return m_emptyNote && !m_emptyNote->isHidden();
}

void DynamicPage::setCurrentUserId(const QString& userId)
{
    SummaryInfoWdt::setCurrentUserId(userId);
}

// In both directions the entries end up in the order of the records: forward inserts each at the
// top while walking the list from its end. Room is made before adding, from the opposite end:
// newer entries at the top go when older ones come, and the bottom goes when newer ones come.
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
        // Records with seqId -1 are never deduplicated, so each one counts.
        if (record->seqId != -1) {
            const QString key = shownKey(*record);
            if (m_shown.contains(key) || counted.contains(key))
                continue;
            counted.insert(key);
        }
        ++coming;
    }
    // For example, with the list at the cap and three new records coming, three entries are
    // retired. A zero or negative excess retires none.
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

// Null records are refused. seqId -1 is always admitted and never recorded. Any other record's key
// is recorded on admission, so a later record with the same key is refused.
bool DynamicPage::admit(const SDynData* record)
{
    if (!record) {
        qCWarning(lcFeed) << "DynamicPage::addDynInfo--invalid DynData.";
        return false;
    }
    if (record->seqId == -1)
        return true;
    const QString key = shownKey(*record);
    if (m_shown.contains(key))
        return false;
    m_shown.insert(key);
    return true;
}

void DynamicPage::addOne(SDynData* record, bool backward)
{
    if (!admit(record))
        return;
    setEmptyNoteShown(false);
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
    widenTimeRange(record->time);
}

void DynamicPage::widenTimeRange(const QDateTime& time)
{
    if (time < m_oldest)
        m_oldest = time;
    if (time > m_newest)
        m_newest = time;
}

void DynamicPage::resetTimeRange()
{
    m_oldest = QDateTime::currentDateTime();
    m_newest = epochStart();
}

// Only the new records' keys are kept in m_shown and the time range is rebuilt from them alone. No
// more than kMaxEntries admitted records are targeted.
void DynamicPage::showRecords(const QList<SDynData*>& records)
{
    // Records given while others are being built wait for the next turn,
    // so that two turns' work never runs back to back.
    const bool building = isBuilding();
    m_target.clear();
    m_placed = 0;
    m_shown.clear();
    resetTimeRange();
    for (SDynData* record : records) {
        if (!admit(record))
            continue;
        m_target << record;
        widenTimeRange(record->time);
        if (m_target.size() == kMaxEntries)
            break;
    }
    if (building)
        m_continue.start();
    else
        continueShowing();
}

// Walks the target in order. Entries before m_placed are already in place, so the search for one
// showing the same record starts there and moves the match into position. A missing record gets a
// new entry. Once at least one entry has been built in this turn and the budget is spent, the
// timer is restarted and m_placed is kept, so the next turn resumes at that record. Building at
// least one entry per turn guarantees progress.
void DynamicPage::continueShowing()
{
    m_continue.stop();
    QElapsedTimer spent;
    spent.start();
    bool built = false;
    for (; m_placed < m_target.size(); ++m_placed) {
        const SDynData* record = m_target.at(m_placed);
        int found = m_placed;
        // Entries match by record pointer, not by key.
        while (found < m_entries.size() && m_entries.at(found)->record() != record)
            ++found;
        if (found < m_entries.size()) {
            if (found != m_placed) {
                SingleDynamicWdt* entry = m_entries.takeAt(found);
                m_inner->removeWidget(entry);
                m_inner->insertWidget(m_placed, entry);
                m_entries.insert(m_placed, entry);
            }
            continue;
        }
        if (built && spent.elapsed() >= kBuildBudgetMs) {
            m_continue.start();
            return;
        }
        setEmptyNoteShown(false);
        SingleDynamicWdt* entry = takeEntry();
        entry->setDynData(*m_target.at(m_placed));
        m_inner->insertWidget(m_placed, entry);
        m_entries.insert(m_placed, entry);
        if (entry->isHidden())
            entry->show();
        built = true;
    }
    // Entries left past the target are the ones no record matched.
    while (m_entries.size() > m_target.size())
        retire(m_entries.takeLast());
    m_target.clear();
    m_placed = 0;
}

QString DynamicPage::shownKey(const SDynData& record)
{
    // For example, a record with seqId 7 keys as "7". A File record also appends its attachment
    // url and name on new lines, so files sharing a seqId are each shown.
    QString key = QString::number(record.seqId);
    if (record.type == SDynData::File) {
        key += QLatin1Char('\n') + record.data.value(QStringLiteral("f_attach_url")).toString() + QLatin1Char('\n')
            + record.data.value(QStringLiteral("f_attach_name")).toString();
    }
    return key;
}

SingleDynamicWdt* DynamicPage::takeEntry()
{
    // Pooled entries are reused first in first out, and they keep the connections made when they
    // were created.
    if (!m_pool.isEmpty())
        return m_pool.takeFirst();
    auto* entry = new SingleDynamicWdt(this);
    connect(entry, &SingleDynamicWdt::userInfoChanged, this, &DynamicPage::onUserInfoChanged);
    connect(entry, &SingleDynamicWdt::userHeaderDownloaded, this, &DynamicPage::onUserHeaderDownloaded);
    // The widget that holds the scroll area: page, viewport, scroll area, holder.
    QWidget* host = parentWidget();
    // The walk stops early if a parent is missing, leaving host null.
    for (int step = 0; host && step < 2; ++step)
        host = host->parentWidget();
    entry->setHostWidget(host);
    return entry;
}

void DynamicPage::retire(SingleDynamicWdt* entry)
{
    m_inner->removeWidget(entry);
    // Retired entries are hidden and pooled for takeEntry while the pool is small; past that they
    // are deleted later.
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

// Stops any turn in progress before retiring every entry, so the timer cannot build into a cleared
// list.
void DynamicPage::onResetDynData()
{
    m_continue.stop();
    m_target.clear();
    m_placed = 0;
    resetTimeRange();
    while (!m_entries.isEmpty())
        retire(m_entries.takeFirst());
    m_shown.clear();
}

void DynamicPage::onUserInfoChanged(QString uid, QString name)
{
    // An empty id or name is ignored. Otherwise every entry from that sender reloads its header
    // and the change goes on up to the scroll area.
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
        // Only the first entry that accepts the notify gets it.
        if (entry->offerTaskNotify(attachMap))
            return;
    }
}

void DynamicPage::onUserHeaderDownloaded(QString userId, QString headerPath)
{
    // Every entry receives each download and decides for itself whether it applies.
    for (SingleDynamicWdt* entry : qAsConst(m_entries))
        entry->onHeaderDownloaded(userId, headerPath);
}
