/*
 * Ties the search field and its result list together by focus: Down in the field moves focus to
 * the list, and Return in the list hands the current item to the owner. Each hides the list when
 * focus leaves for anything but the other.
 */
#include "details/SearchPopupParts.h"

#include "SearchWdt.h"

#include <QKeyEvent>
#include <QStyle>

KXLineEdit::KXLineEdit(QWidget* parent)
    : FocusLineedit(parent)
{
}

void KXLineEdit::keyPressEvent(QKeyEvent* event)
{
    FocusLineedit::keyPressEvent(event);
    if (event->key() == Qt::Key_Down && m_popup)
        m_popup->setFocus();
}

void KXLineEdit::focusOutEvent(QFocusEvent* event)
{
    // Focus moving from the field into the list keeps the list shown.
    if (m_popup && !m_popup->hasFocus())
        m_popup->hide();
    FocusLineedit::focusOutEvent(event);
}

PrjKXListWidget::PrjKXListWidget(QWidget* parent)
    : KXListWidget(parent, true)
{
    setMinimumHeight(327);
    setProperty("type", QStringLiteral("searchProject"));
    setStyle(style());
}

void PrjKXListWidget::keyPressEvent(QKeyEvent* event)
{
    KXListWidget::keyPressEvent(event);
    if (event->key() == Qt::Key_Return && m_owner)
        m_owner->itemClicked(currentItem());
}

void PrjKXListWidget::focusOutEvent(QFocusEvent* event)
{
    if (m_lineEdit && !m_lineEdit->hasFocus())
        hide();
    KXListWidget::focusOutEvent(event);
}
