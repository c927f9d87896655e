/*
 * Stacks a task's scrolling list of work reports above a one-line label naming who has read the
 * task, and passes the task id, loading and reloading straight on to the scroll widget.
 */
#include "Task/TaskWorkFlowWdt.h"

#include "Task/WorkFlowScrollWdt.h"

#include "NeutralisedText.h"
#include "ServerTextLabel.h"

#include <QVBoxLayout>

TaskWorkFlowWdt::TaskWorkFlowWdt(QWidget* parent)
    : KXFrame(QStringLiteral("no_border"), parent)
    , m_scroll(new WorkFlowScrollWdt(this))
    // Names are the users' own: one line, cut to the dialog's width.
    , m_readBy(new ServerTextLabel(ServerTextLabel::OneLine, QStringLiteral("TaskWorkFlowWdt_recentlyView"), this))
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    m_readBy->setAlignment(Qt::AlignCenter);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(15);
    column->addWidget(m_scroll);
    column->addWidget(m_readBy);
}

void TaskWorkFlowWdt::setTaskId(const QString& id)
{
    m_scroll->setTaskId(id);
}

void TaskWorkFlowWdt::updateReadBy()
{
    // Asks for up to kReaders names and neutralises each before it goes into the label. Example:
    // five names a to e give "a,b,c and so on 5 members read this task" with all five in the tool
    // tip; three or fewer are joined in full and need no tool tip.
    QStringList names = m_scroll->recentlyRead(kReaders);
    for (QString& name : names)
        name = neutralisedText(name);
    QString text;
    QString toolTip;
    if (names.isEmpty()) {
        text = tr("nobody read this task");
    } else if (names.size() <= 3) {
        text = names.join(QLatin1Char(',')) + tr(" read this task");
    } else {
        text = QStringLiteral("%1,%2,%3").arg(names.at(0), names.at(1), names.at(2))
               + tr(" and so on %1 members read this task").arg(names.size());
        toolTip = names.join(QLatin1Char(','));
    }
    m_readBy->setServerText(text, toolTip);
}

void TaskWorkFlowWdt::loadReports(bool fetch)
{
    m_scroll->loadReports(fetch);
}

void TaskWorkFlowWdt::reload()
{
    m_scroll->reload();
}
