/*
 * A combo box whose entries come from a PropertyConfig list named by the item. fill loads its
 * value and text pairs, and setValue maps a stored value back to its text and selects that row.
 * When the value has no row, setValue falls back to the first row and marks the box as a
 * placeholder.
 */
#include "ComboxItemValueWidget.h"

#include "KXRightClickMenu.h"
#include "PropertyConfig.h"

#include <QLineEdit>

ComboxItemValueWidget::ComboxItemValueWidget(QWidget* parent)
    : ComboxItemValueWidgetBase(parent)
{
}

ComboxItemValueWidget::ComboxItemValueWidget(const QString& name, const QVariant& defaultValue, QWidget* parent)
    : ComboxItemValueWidgetBase(name, defaultValue, parent)
{
    fill(name);
}

ComboxItemValueWidget::~ComboxItemValueWidget() = default;

void ComboxItemValueWidget::fill(const QString& listName)
{
    // Replacing the config drops the previous one, but entries already in the list stay unless the
    // caller clears them, as reload does.
    m_config = std::make_unique<PropertyConfig>(listName);
    std::list<std::pair<QVariant, QString>> entries;
    m_config->rawData(entries);
    for (const auto& entry : entries)
        add(entry.second, entry.first);
}

void ComboxItemValueWidget::reload(const QString& name)
{
    m_config.reset();
    clear();
    fill(name);
}

void ComboxItemValueWidget::reInitObjectName()
{
    setObjectName(QStringLiteral("ComboxItemValueWidget"));
}

void ComboxItemValueWidget::setValue(const QVariant& value)
{
    // An unknown value is looked up as the default value's text; without a config nothing can
    // match.
    const QString text = m_config ? m_config->getByValue(value, defaultValue()) : QString();
    const int row = m_config ? findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive) : -1;
    if (row >= 0) {
        setCurrentIndex(row);
        return;
    }
    // The index is set before the property. The base's currentIndexChanged slot resets
    // isPlaceHolder to 0, so the reverse order would lose the mark whenever the index actually
    // changes.
    setCurrentIndex(0);
    setStyleProperty("isPlaceHolder", 1);
}

void ComboxItemValueWidget::setNameAndDefaultValue(const QString& name, const QVariant& defaultValue)
{
    ComboxItemValueWidgetBase::setNameAndDefaultValue(name, defaultValue);
    fill(name);
}

void ComboxItemValueWidget::contextMenuEvent(QContextMenuEvent* event)
{
    // Non-editable boxes show no menu, and the event is not passed on to QComboBox.
    if (isEditable())
        KXRightClickMenu::popupRightClickMenu(lineEdit(), event);
}
