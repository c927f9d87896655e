/*
 * A note widget 118 pixels high stacks the title line (38 pixels), the body and the bottom row.
 * setNote() fills them from one record: the receivers go to the title line and the task's title to
 * the body. A left click emits the task id with the widget.
 */
#include "Calendar/OTaskNote.h"

#include "Calendar/OTNContentLabel.h"
#include "Calendar/OTNTaskStateAndStyle.h"
#include "Calendar/OTNTitle.h"
#include "Calendar/STaskNote.h"

#include "VNsNmLayout.h"

#include <QMouseEvent>

OTaskNote::OTaskNote(QWidget* parent)
    : QWidget(parent)
    , m_title(new OTNTitle(this))
    , m_content(new OTNContentLabel(this))
    , m_state(new OTNTaskStateAndStyle(this))
{
    m_title->setFixedHeight(38);
    auto* column = new VNsNmLayout(this);
    column->addWidget(m_title);
    column->addWidget(m_content);
    column->addWidget(m_state);
    setObjectName(QStringLiteral("OTaskNote"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("QWidget#OTaskNote{border: 1px solid #d9d9d9;background-color:#f6faff;}"));
    setFixedHeight(118);
}

void OTaskNote::setNote(const STaskNote& note)
{
    // The body's text goes in before setDescType(), which reads it either to cut it or as the
    // voice's address.
    m_content->setText(note.title);
    m_title->setFullText(note.receivers);
    m_taskId = note.taskId;
    m_content->setDescType(note.descType, note.playtime);
    // The type text goes in before setStatus(), since the bottom row reads it to choose the state
    // text.
    m_state->setTypeText(note.typeText);
    setStatus(note.status);
}

void OTaskNote::setStatus(int status)
{
    m_content->setStatus(status);
    m_title->setStatus(status);
    m_state->setStatus(status);
}

void OTaskNote::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    // Emitted after the base handling, and only for the left button.
    if (event->button() == Qt::LeftButton)
        emit clicked(m_taskId, this);
}
