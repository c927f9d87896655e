#include "Task/TaskRptBaseFrm.h"

#include "LocalClock.h"
#include "NeutralisedText.h"
#include "ServerTextLabel.h"
#include "VQLabel.h"

#include <QHBoxLayout>

TaskRptBaseFrm::TaskRptBaseFrm(QWidget* parent)
    : KXFrame(QStringLiteral("no_border"), parent)
{
}

VQLabel* TaskRptBaseFrm::makeLabel(QWidget* parent)
{
    auto* label = new VQLabel(QStringLiteral("TaskRptBaseFrm_Lbl"), parent);
    label->setTextFormat(Qt::PlainText); // names come from other users
    return label;
}

void TaskRptBaseFrm::setSponsor(const QString& uid, const QString& name)
{
    m_uid = uid;
    setName(name);
}

void TaskRptBaseFrm::setName(const QString& name)
{
    if (name.isEmpty()) {
        delete m_nameLabel;
        m_nameLabel = nullptr;
        return;
    }
    if (!m_nameLabel) {
        // A name from another user, cut to the room the time leaves it.
        m_nameLabel = new ServerTextLabel(ServerTextLabel::OneLine, QStringLiteral("TaskRptBaseFrm_Lbl"), this);
        if (m_row)
            m_row->insertWidget(0, m_nameLabel);
    }
    m_nameLabel->setServerText(neutralisedText(name));
}

void TaskRptBaseFrm::setTime(const QDateTime& time)
{
    if (!m_timeLabel)
        m_timeLabel = makeLabel(this);
    m_time = time;
    m_timeLabel->setText(relativeTime(time));
}

void TaskRptBaseFrm::refreshTime()
{
    if (m_timeLabel)
        m_timeLabel->setText(relativeTime(m_time));
}

namespace {
// The texts LocalClock::relativeText translates in this class's context, named
// here for the translators' tools.
[[maybe_unused]] const char* const kRelativeTimeTexts[] = {
    QT_TRANSLATE_NOOP("TaskRptBaseFrm", "Invalid time"),
    QT_TRANSLATE_NOOP("TaskRptBaseFrm", "Just now"),
    QT_TRANSLATE_NOOP("TaskRptBaseFrm", "%1 minutes ago"),
    QT_TRANSLATE_NOOP("TaskRptBaseFrm", "%1 hours ago"),
    QT_TRANSLATE_NOOP("TaskRptBaseFrm", "%1 days ago"),
};
} // namespace

QString TaskRptBaseFrm::relativeTime(const QDateTime& time) const
{
    return LocalClock::relativeText(time, "TaskRptBaseFrm");
}

void TaskRptBaseFrm::layoutLabels()
{
    // Without a name the time still takes its place on the right.
    if (m_row || !m_timeLabel)
        return;
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(15);
    if (m_nameLabel)
        m_row->addWidget(m_nameLabel);
    m_row->addStretch();
    m_row->addWidget(m_timeLabel);
}
