/*
 * Shows one row of a list: a name on the left, a count on the right formatted by countText, and a
 * horizontal line beneath. It emits clicked() with the stored data when the row or either label is
 * clicked.
 */
#include "RecommendItem.h"

#include "KXLine.h"
#include "ShownNumbers.h"
#include "VQLabel.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QVBoxLayout>

RecommendItem::RecommendItem(const QString& text, const int& number, const QVariant& data, QWidget* parent)
    : KXFrame(QStringLiteral("RecommendItem"), parent)
    , m_mainLayout(new QVBoxLayout(this))
    , m_rowLayout(new QHBoxLayout)
    , m_nameLabel(new VQLabel(QStringLiteral("RecommendItem_Lbl"), this))
    , m_numberLabel(new VQLabel(QStringLiteral("RecommendItem_Lbl"), this))
    , m_line(new KXLine(QFrame::HLine, this))
    , m_data(data)
{
    m_mainLayout->setContentsMargins(0, 0, 0, 0);
    m_mainLayout->setSpacing(3);
    m_rowLayout->setContentsMargins(5, 5, 5, 5);

    // A project's name, shown as text, never as markup.
    m_nameLabel->setTextFormat(Qt::PlainText);
    m_nameLabel->setText(text);
    m_nameLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_numberLabel->setText(countText(number));
    m_numberLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Queued, so clicked() is emitted only after the label's own event handling has returned.
    m_nameLabel->connectClicked(this, SLOT(onLabelClicked()), Qt::QueuedConnection);
    m_numberLabel->connectClicked(this, SLOT(onLabelClicked()), Qt::QueuedConnection);

    m_rowLayout->addWidget(m_nameLabel);
    m_rowLayout->addStretch();
    m_rowLayout->addWidget(m_numberLabel);
    m_mainLayout->addLayout(m_rowLayout);
    m_mainLayout->addWidget(m_line);

    setMinimumHeight(35);
    // Rows keep a fixed height of at least 35 instead of stretching to fill the parent's layout.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void RecommendItem::onLabelClicked()
{
    emit clicked(m_data);
}

void RecommendItem::mousePressEvent(QMouseEvent* event)
{
    m_pressedHere = true;
    KXFrame::mousePressEvent(event);
}

void RecommendItem::mouseReleaseEvent(QMouseEvent* event)
{
    KXFrame::mouseReleaseEvent(event);
    // A release that comes up from a label follows a press the label has
    // already reported.
    if (!m_pressedHere)
        return;
    // Cleared before emitting, so each press on the frame yields at most one clicked() from here.
    m_pressedHere = false;
    emit clicked(m_data);
}
