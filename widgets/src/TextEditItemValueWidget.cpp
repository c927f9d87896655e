/*
 * A plain-text editor serves as an ItemValue. The value is set and read as text, empty text reads
 * back as an invalid QVariant, and surrounding whitespace is trimmed when focus leaves.
 */
#include "TextEditItemValueWidget.h"

TextEditItemValueWidget::TextEditItemValueWidget(QWidget* parent)
    : KXPlainTextEdit(parent)
{
    setUp();
}

TextEditItemValueWidget::TextEditItemValueWidget(const QString& name, const QVariant& defaultValue,
                                                 QWidget* parent)
    : KXPlainTextEdit(parent)
    , ItemValue(name, defaultValue)
{
    setUp();
}

TextEditItemValueWidget::~TextEditItemValueWidget() = default;

void TextEditItemValueWidget::setUp()
{
    reInitObjectName();
    setWindowFlags(Qt::FramelessWindowHint);
    // No context menu is shown, and the request is not passed on to the parent.
    setContextMenuPolicy(Qt::PreventContextMenu);
    setWidget(this);
}

void TextEditItemValueWidget::reInitObjectName()
{
    setObjectName(QStringLiteral("TextEditItemValueWidget"));
}

void TextEditItemValueWidget::setValue(const QVariant& value)
{
    // A value that has no string form shows as an empty editor.
    setPlainText(value.toString());
}

QVariant TextEditItemValueWidget::value() const
{
    const QString current = toPlainText();
    // Callers can tell an empty editor from text by the invalid QVariant.
    return current.isEmpty() ? QVariant() : QVariant(current);
}

void TextEditItemValueWidget::focusOutEvent(QFocusEvent* event)
{
    KXPlainTextEdit::focusOutEvent(event);
    const QString current = toPlainText();
    const QString trimmed = current.trimmed();
    // The text is only rewritten when trimming changed it, since setPlainText also clears the undo
    // history.
    if (trimmed != current)
        setPlainText(trimmed);
}
