/*
 * A line edit that shows the focus style sheet while focused. On losing focus it goes back to the
 * normal sheet only if it is empty, so a filled field keeps the focus look. Neither sheet is
 * applied until focus changes or applyNormalStyleSheet() is called.
 */
#include "FocusLineedit.h"

FocusLineedit::FocusLineedit(QWidget* parent)
    : QLineEdit(parent)
{
}

void FocusLineedit::setFocusStyleSheet(const QString& sheet)
{
    m_focusStyleSheet = sheet;
}

void FocusLineedit::setNormalStyleSheet(const QString& sheet)
{
    m_normalStyleSheet = sheet;
}

void FocusLineedit::applyNormalStyleSheet()
{
    setStyleSheet(m_normalStyleSheet);
}

void FocusLineedit::focusInEvent(QFocusEvent* event)
{
    setStyleSheet(m_focusStyleSheet);
    QLineEdit::focusInEvent(event);
}

void FocusLineedit::focusOutEvent(QFocusEvent* event)
{
    setStyleSheet(text().isEmpty() ? m_normalStyleSheet : m_focusStyleSheet);
    QLineEdit::focusOutEvent(event);
}
