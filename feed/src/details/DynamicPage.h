#pragma once

#include "ProjectFeedGlobal.h"

#include <QDateTime>
#include <QFrame>
#include <QList>
#include <QSet>
#include <QString>
#include <QTimer>
#include <QVariantHash>

class DynDataController;
class QLabel;
class QVBoxLayout;
class SingleDynamicWdt;
struct SDynData;

// The list of a feed's entries in time order: at most 500 shown, spare entry
// widgets kept for reuse, each record shown once.
class PROJECTFEED_TEST_EXPORT DynamicPage : public QFrame
{
    Q_OBJECT
public:
    static constexpr int kMaxEntries = 500;
    static constexpr int kMaxPooled = 100;
    // How long one turn of the event loop may spend building entries.
    static constexpr int kBuildBudgetMs = 20;

    explicit DynamicPage(QWidget* parent);

    void setController(DynDataController* controller) { m_controller = controller; }
    // The signed-in user, whose avatar the entries take from the cache.
    void setCurrentUserId(const QString& userId);
    // backward: older records, added at the bottom; otherwise newer ones, at
    // the top (the first of the list ends on top).
    void addDynInfo(const QList<SDynData*>& records, bool backward);
    // Shows these records top to bottom and no others (a page of the paged
    // view). An entry that shows one of them already stays and only the
    // others are built: the first at once (on the next turn of the event loop
    // while entries of records given before are still being built), then as
    // many as kBuildBudgetMs allows per turn, so that a page of long records
    // never holds the window up. A record is known by its address: the records
    // must live until the page is reset or given other records.
    void showRecords(const QList<SDynData*>& records);
    // Entries of the records last given to showRecords are still to be built.
    bool isBuilding() const { return !m_target.isEmpty(); }
    bool isEmpty() const { return m_entries.isEmpty(); }
    // A line in place of the entries saying that there are none to show;
    // it goes as soon as an entry comes.
    void setEmptyNoteShown(bool shown);
    bool isEmptyNoteShown() const;
    QDateTime oldestTime() const { return m_oldest; }
    QDateTime newestTime() const { return m_newest; }
    // Refreshes every entry's relative time.
    void updateTime();
    const QList<SingleDynamicWdt*>& entries() const { return m_entries; }
    int pooledCount() const { return m_pool.size(); }

    // The list takes the width of the view it is shown in and asks for no
    // more (the feed does not scroll sideways): an entry that cannot fit is
    // squeezed inside it, and never widens the others.
    QSize minimumSizeHint() const override;

signals:
    void userInfoChanged(QString uid, QString name);

public slots:
    void onResetDynData();
    void onUserInfoChanged(QString uid, QString name);
    void onSynTaskNotify(QVariantHash attachMap);
    void onUserHeaderDownloaded(QString userId, QString headerPath);

private:
    // Whether the record is to be shown: not null (a warning otherwise), and
    // not shown already; it counts as shown from now on.
    bool admit(const SDynData* record);
    void addOne(SDynData* record, bool backward);
    // Places the records of showRecords, within the budget; the timer
    // brings it back for the rest.
    void continueShowing();
    void widenTimeRange(const QDateTime& time);
    void resetTimeRange();
    SingleDynamicWdt* takeEntry();
    void retire(SingleDynamicWdt* entry);
    // What makes a record the same as one shown: its sequence number, and
    // for a file record which file of the message it is.
    static QString shownKey(const SDynData& record);

    DynDataController* m_controller = nullptr;
    QVBoxLayout* m_outer;
    QVBoxLayout* m_inner;
    QList<SingleDynamicWdt*> m_entries; // top to bottom
    QList<SingleDynamicWdt*> m_pool;
    QDateTime m_oldest;
    QDateTime m_newest;
    QSet<QString> m_shown;
    // The records showRecords places, and how many of them are in place.
    QList<SDynData*> m_target;
    int m_placed = 0;
    QTimer m_continue;
    QLabel* m_emptyNote = nullptr;
};
