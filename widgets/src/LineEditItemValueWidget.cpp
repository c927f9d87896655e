/*
 * Makes a frameless line edit that also serves as an ItemValue, so its value is read and written
 * as text. Both constructors end in setUp.
 */
#include "LineEditItemValueWidget.h"

LineEditItemValueWidget::LineEditItemValueWidget(QWidget* parent)
    : VQLineEdit(parent)
{
    setUp();
}

LineEditItemValueWidget::LineEditItemValueWidget(const QString& name, const QVariant& defaultValue,
                                                 QWidget* parent)
    : VQLineEdit(parent)
    , ItemValue(name, defaultValue)
{
    setUp();
}

LineEditItemValueWidget::~LineEditItemValueWidget() = default;

void LineEditItemValueWidget::setUp()
{
    setObjectName(QStringLiteral("LineEditItemValueWidget"));
    setWindowFlags(Qt::FramelessWindowHint);
    setWidget(this);
}

void LineEditItemValueWidget::setValue(const QVariant& value)
{
    setText(value.toString());
}

QVariant LineEditItemValueWidget::value() const
{
    const QString current = text();
    // An empty edit reads as an invalid QVariant, not as an empty string.
    return current.isEmpty() ? QVariant() : QVariant(current);
}

void LineEditItemValueWidget::focusOutEvent(QFocusEvent* event)
{
    VQLineEdit::focusOutEvent(event);
    // Leading and trailing spaces are dropped when focus leaves. setText runs only when the text
    // actually changes.
    const QString trimmed = text().trimmed();
    if (trimmed != text())
        setText(trimmed);
}
