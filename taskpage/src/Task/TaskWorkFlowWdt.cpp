#include "Task/TaskWorkFlowWdt.h"

#include "Task/WorkFlowScrollWdt.h"

#include "NeutralisedText.h"
#include "VQLabel.h"

#include <QTextDocument>
#include <QVBoxLayout>

TaskWorkFlowWdt::TaskWorkFlowWdt(QWidget* parent)
    : KXFrame(QStringLiteral("no_border"), parent)
    , m_scroll(new WorkFlowScrollWdt(this))
    , m_readBy(new VQLabel(QStringLiteral("TaskWorkFlowWdt_recentlyView"), this))
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    m_readBy->setAlignment(Qt::AlignCenter);
    m_readBy->setTextFormat(Qt::PlainText); // names are the users' own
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
    m_readBy->setText(text);
    if (!toolTip.isEmpty())
        m_readBy->setToolTip(Qt::convertFromPlainText(toolTip, Qt::WhiteSpaceNoWrap));
}

void TaskWorkFlowWdt::loadReports(bool fetch)
{
    m_scroll->loadReports(fetch);
}

void TaskWorkFlowWdt::reload()
{
    m_scroll->reload();
}
