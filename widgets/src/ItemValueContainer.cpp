/*
 * Collects form fields and moves their values between widgets and storage through two bound
 * callbacks. Each add method creates a typed widget, parented to the container's parent widget,
 * and registers it. initializeItemValues() loads each field through the get action, passing its
 * default. collectItemValues() checks each field in order and writes it through the set action.
 * Copies share one Form, so a field added through any copy is seen by all of them.
 */
#include "ItemValueContainer.h"

#include "CheckBoxItemValueWidget.h"
#include "ComboxItemValueWidget.h"
#include "DatetimeItemValueWidget.h"
#include "LineEditItemValueWidget.h"
#include "TextEditItemValueWidget.h"

#include <QPointer>
#include <QVector>

// Shared state behind d. Fields keep insertion order, which is also the order for loading,
// checking and writing.
struct ItemValueContainer::Form {
    struct Field {
        ItemValue* item;
        // The field's widget, when it is an object: a field whose widget was
        // destroyed is left out instead of being read.
        QPointer<QObject> widget;
        // True only when the item is a QObject. Items that are not QObjects are always treated as
        // alive.
        bool guarded;

        bool alive() const { return !guarded || widget; }
    };

    QWidget* parent = nullptr;
    QVector<Field> fields;
    // Both actions must be bound before initializeItemValues() or collectItemValues() run; calling
    // an empty std::function throws std::bad_function_call.
    SetAction setAction;
    GetAction getAction;
};

ItemValueContainer::ItemValueContainer(QWidget* parent)
    : d(std::make_shared<Form>())
{
    d->parent = parent;
}

ItemValueContainer::~ItemValueContainer() = default;
ItemValueContainer::ItemValueContainer(const ItemValueContainer& other) = default;
ItemValueContainer& ItemValueContainer::operator=(const ItemValueContainer& other) = default;

void ItemValueContainer::bindSetAction(SetAction action)
{
    d->setAction = std::move(action);
}

void ItemValueContainer::bindGetAction(GetAction action)
{
    d->getAction = std::move(action);
}

CheckBoxItemValueWidget* ItemValueContainer::addCheckBoxItemValue(const QString& name,
                                                                  const QVariant& defaultValue)
{
    // The widget is parented to the form's widget, so Qt deletes it with that widget. The field
    // only watches it through a QPointer.
    auto* widget = new CheckBoxItemValueWidget(name, defaultValue, d->parent);
    append(widget);
    return widget;
}

ComboxItemValueWidget* ItemValueContainer::addComboxItemValue(const QString& name, const QVariant& defaultValue)
{
    auto* widget = new ComboxItemValueWidget(name, defaultValue, d->parent);
    append(widget);
    return widget;
}

LineEditItemValueWidget* ItemValueContainer::addLineEditItemValue(const QString& name,
                                                                  const QVariant& defaultValue)
{
    auto* widget = new LineEditItemValueWidget(name, defaultValue, d->parent);
    append(widget);
    return widget;
}

TextEditItemValueWidget* ItemValueContainer::addTextEditItemValue(const QString& name,
                                                                  const QVariant& defaultValue)
{
    auto* widget = new TextEditItemValueWidget(name, defaultValue, d->parent);
    append(widget);
    return widget;
}

DatetimeItemValueWidget* ItemValueContainer::addDatetimeItemValue(const QString& name,
                                                                  const QVariant& defaultValue)
{
    auto* widget = new DatetimeItemValueWidget(name, defaultValue, d->parent);
    append(widget);
    return widget;
}

void ItemValueContainer::_addItemValue(ItemValue* item, const QString& name, const QVariant& defaultValue)
{
    // Registers an item the caller made; a null item is ignored.
    if (!item)
        return;
    append(item);
    item->setNameAndDefaultValue(name, defaultValue);
}

void ItemValueContainer::append(ItemValue* item)
{
    // Finds the QObject base of a widget-backed item. For a plain item this is null and the field
    // is left unguarded.
    QObject* object = dynamic_cast<QObject*>(item);
    d->fields.append({item, QPointer<QObject>(object), object != nullptr});
}

void ItemValueContainer::initializeItemValues()
{
    // Loops over a copy, so a callback that adds fields does not disturb the loop.
    const QVector<Form::Field> fields = d->fields;
    for (const Form::Field& field : fields) {
        if (!field.alive())
            continue;
        field.item->setValue(d->getAction(field.item->name(), field.item->defaultValue()));
    }
}

bool ItemValueContainer::collectItemValues()
{
    const QVector<Form::Field> fields = d->fields;
    for (const Form::Field& field : fields) {
        if (!field.alive())
            continue;
        // Stops at the first invalid field. Fields before it have already been written and later
        // ones are not.
        if (!field.item->isVaild())
            return false;
        const QVariant value = field.item->value();
        // For an invalid QVariant, such as nothing selected, the set action is not called.
        if (value.isValid())
            d->setAction(field.item->name(), value);
    }
    return true;
}
