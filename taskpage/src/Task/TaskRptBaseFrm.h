#pragma once

#include "KXFrame.h"

#include <QDateTime>
#include <QString>

class QHBoxLayout;
class ServerTextLabel;
class VQLabel;

// The header of a report entry: who wrote the report and how long ago.
class TaskRptBaseFrm : public KXFrame
{
    Q_OBJECT
public:
    explicit TaskRptBaseFrm(QWidget* parent);

    void setSponsor(const QString& uid, const QString& name);
    // An empty name shows none.
    void setName(const QString& name);
    void setTime(const QDateTime& time);
    QDateTime time() const { return m_time; }
    QString sponsorId() const { return m_uid; }
    // Shows how long ago the report was written, as of now.
    void refreshTime();
    // Lays the name (if any) and the time out in one row; once.
    void layoutLabels();

    ServerTextLabel* nameLabel() const { return m_nameLabel; }
    VQLabel* timeLabel() const { return m_timeLabel; }

    QString relativeTime(const QDateTime& time) const;

private:
    static VQLabel* makeLabel(QWidget* parent);

    QString m_uid;
    QDateTime m_time;
    QHBoxLayout* m_row = nullptr;
    ServerTextLabel* m_nameLabel = nullptr;
    VQLabel* m_timeLabel = nullptr;
};
