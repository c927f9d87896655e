/*
 * The note's bottom row lays out a 40 by 15 type label on the left and a 40 by 15 state label on
 * the right with a stretch between. setStatus() puts the task-state property on the state label
 * and on the row, and picks the state text from the type label's current text, so setTypeText()
 * has to come first for the right text to show.
 */
#include "Calendar/OTNTaskStateAndStyle.h"

#include "Calendar/details/Repolish.h"

#include "VQLabel.h"

#include <QHBoxLayout>

namespace {

// Texts of the states 0, 1 and 2; other states show no text.
QString stateText(int status)
{
    static const QStringList texts{QStringLiteral("进行中"), QStringLiteral("已完成"), QStringLiteral("已延期")};
    // E.g. status 1 gives the second text; -1 or 3 gives an empty string.
    return status >= 0 && status < texts.size() ? texts.at(status) : QString();
}

// Notices and other items have no state of their own.
bool typeWithoutState(const QString& typeText)
{
    return typeText == QStringLiteral("通知项") || typeText == QStringLiteral("其他");
}

} // namespace

OTNTaskStateAndStyle::OTNTaskStateAndStyle(QWidget* parent)
    : QLabel(parent)
{
    setObjectName(QStringLiteral("OTNTaskStateAndStyle"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(15, 0, 15, 0);
    m_typeLabel = new VQLabel(QStringLiteral("OTNTaskStateAndStyle_m_taskType"), this);
    // Plain text, so a type text with markup is shown as it is.
    m_typeLabel->setTextFormat(Qt::PlainText);
    m_typeLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_typeLabel->setFixedSize(40, 15);
    row->addWidget(m_typeLabel);
    row->addStretch();
    m_stateLabel = new VQLabel(QStringLiteral("TaskViewLabel"), this);
    m_stateLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_stateLabel->setFixedSize(40, 15);
    row->addWidget(m_stateLabel);
}

void OTNTaskStateAndStyle::setTypeText(const QString& text)
{
    m_typeLabel->setText(text);
}

void OTNTaskStateAndStyle::setStatus(int status)
{
    setTaskStateProperty(m_stateLabel, status);
    // A type without state gets no state text, whatever the status.
    if (typeWithoutState(m_typeLabel->text()))
        m_stateLabel->clear();
    else
        m_stateLabel->setText(stateText(status));
    // The row's own property is set after its labels.
    setTaskStateProperty(this, status);
}
