#pragma once

#include "ProjectFeedGlobal.h"

#include <QFrame>
#include <QString>
#include <QVariantHash>

class AbsContentWdt;
class QHBoxLayout;
class QSpacerItem;
class QVBoxLayout;
class SummaryInfoWdt;
struct SDynData;

// One feed entry: the header line above the content widget of the record's
// type, which lines up beside the header's avatar column.
class PROJECTFEED_TEST_EXPORT SingleDynamicWdt : public QFrame
{
    Q_OBJECT
public:
    explicit SingleDynamicWdt(QWidget* parent);

    // Shows the record (an entry is reused for other records).
    void setDynData(const SDynData& record);
    // The record last shown, to tell it from others: it is never read, and
    // may be gone.
    const SDynData* record() const { return m_record; }
    // The widget that dialogs opened from the entry use as their parent.
    void setHostWidget(QWidget* host) { m_hostWidget = host; }
    QWidget* hostWidget() const { return m_hostWidget; }

    QString senderId() const { return m_senderId; }
    QString senderName() const { return m_senderName; }
    SummaryInfoWdt* header() const { return m_header; }
    AbsContentWdt* content() const { return m_content; }

    void updateTime();
    void resetUserHeader(const QString& userId);
    void onHeaderDownloaded(const QString& userId, const QString& headerPath);
    // Offers a task notification to the content widget.
    bool offerTaskNotify(const QVariantHash& attachMap);

signals:
    void userInfoChanged(QString uid, QString name);
    void userHeaderDownloaded(QString userId, QString headerPath);

private:
    QVBoxLayout* m_layout;
    QHBoxLayout* m_contentRow = nullptr;
    QSpacerItem* m_spacer = nullptr;
    SummaryInfoWdt* m_header = nullptr;
    AbsContentWdt* m_content = nullptr;
    QWidget* m_hostWidget = nullptr;
    const SDynData* m_record = nullptr;
    QString m_senderId;
    QString m_senderName;
};

// The content widget of a record's type, built; null for a record that is
// not valid, has no data, or is of no known type.
PROJECTFEED_TEST_EXPORT AbsContentWdt* createContentWdt(const SDynData& record);
