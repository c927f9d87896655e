/*
 * Stacks a report's header (sponsor and time) over its body (text or voice, and attachments), with
 * a line under both, forwarding each setter to the part that shows it. makeReportFrm fills one
 * from a backend report and lays it out once all its values are in.
 */
#include "Task/TaskReportFrm.h"

#include "Task/TaskRptBaseFrm.h"
#include "Task/TaskRptContentFrm.h"

#include "KXLine.h"

#include "pb_hxr.pb.h"

#include <QVBoxLayout>

TaskReportFrm::TaskReportFrm(QWidget* parent)
    : KXFrame(QStringLiteral("no_border"), parent)
    , m_header(new TaskRptBaseFrm(this))
    , m_body(new TaskRptContentFrm(this))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(15);
    column->addWidget(m_header);
    column->addWidget(m_body);
    column->addWidget(new KXLine(QFrame::HLine, this));
}

void TaskReportFrm::setSponsor(const QString& uid, const QString& name)
{
    m_header->setSponsor(uid, name);
}

void TaskReportFrm::setTime(const QDateTime& time)
{
    m_header->setTime(time);
}

QDateTime TaskReportFrm::time() const
{
    return m_header->time();
}

void TaskReportFrm::setContent(const QString& content, int seconds)
{
    // The check is case-sensitive: a key ending in ".AMR" is shown as text.
    if (content.endsWith(QLatin1String(".amr"), Qt::CaseSensitive))
        m_body->setVoice(content, seconds);
    else
        m_body->setText(content);
}

void TaskReportFrm::setAttachments(const QStringList& entries)
{
    m_body->setAttachments(entries);
}

void TaskReportFrm::refreshTime()
{
    m_header->refreshTime();
}

void TaskReportFrm::finishLayout()
{
    m_header->layoutLabels();
    m_body->finishLayout();
}

TaskReportFrm* makeReportFrm(const pb_prj_t_task_report* report)
{
    if (!report)
        return nullptr;
    // Made without a parent; the caller places it.
    auto* entry = new TaskReportFrm(nullptr);
    entry->setSponsor(QString::number(report->f_sponsor().f_uid()),
                      QString::fromStdString(report->f_sponsor().f_name()));
    // The time is read as an unsigned 32-bit count of seconds since the epoch before widening, so
    // it is never negative.
    entry->setTime(QDateTime::fromSecsSinceEpoch(qint64(quint32(report->f_report_time()))));
    const QString content = QString::fromStdString(report->f_content());
    if (!content.isEmpty())
        entry->setContent(content, report->has_f_playtime() ? report->f_playtime() : 1);
    QStringList attachments;
    for (const pb_prj_t_base_file& file : report->f_attach_list()) {
        // Each entry joins the url and the name with kEntrySeparator.
        attachments << QString::fromStdString(file.f_baseinfo().f_attach_url()) + TaskRptContentFrm::kEntrySeparator
                           + QString::fromStdString(file.f_baseinfo().f_attach_name());
    }
    entry->setAttachments(attachments);
    // Done last, after every value is set, so the parts are laid out with their final content.
    entry->finishLayout();
    return entry;
}
