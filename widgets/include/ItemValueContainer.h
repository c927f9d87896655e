#pragma once

#include "KXUIUtilityGlobal.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

class CheckBoxItemValueWidget;
class ComboxItemValueWidget;
class DatetimeItemValueWidget;
class ItemValue;
class LineEditItemValueWidget;
class TextEditItemValueWidget;
class QWidget;

// A form of named values. The owner adds the fields in the order they are to
// be checked, binds a read and a write function over its model, fills every
// field with initializeItemValues() and, on each commit, validates and writes
// them back with collectItemValues(). The fields' widgets belong to the parent
// widget; copies of a container share one form.
class KXUI_EXPORT ItemValueContainer
{
public:
    using SetAction = std::function<void(const QString& name, const QVariant& value)>;
    using GetAction = std::function<QVariant(const QString& name, const QVariant& defaultValue)>;

    explicit ItemValueContainer(QWidget* parent = nullptr);
    ~ItemValueContainer();
    ItemValueContainer(const ItemValueContainer& other);
    ItemValueContainer& operator=(const ItemValueContainer& other);

    void bindSetAction(SetAction action);
    void bindGetAction(GetAction action);

    // Each makes a field of that kind as a child of the parent widget, adds it
    // and returns it for the caller to lay out and give rules.
    CheckBoxItemValueWidget* addCheckBoxItemValue(const QString& name, const QVariant& defaultValue);
    ComboxItemValueWidget* addComboxItemValue(const QString& name, const QVariant& defaultValue);
    LineEditItemValueWidget* addLineEditItemValue(const QString& name, const QVariant& defaultValue);
    TextEditItemValueWidget* addTextEditItemValue(const QString& name, const QVariant& defaultValue);
    DatetimeItemValueWidget* addDatetimeItemValue(const QString& name, const QVariant& defaultValue);

    // Adds a field the caller made itself, named after its class for the
    // style sheet.
    template <class Widget>
    void addItemValue(Widget* widget, const QString& name, const QVariant& defaultValue)
    {
        widget->setObjectName(QString::fromLatin1(widget->metaObject()->className()));
        _addItemValue(widget, name, defaultValue);
    }

    // Adds a field made elsewhere (a designed form) and keeps its object name;
    // gives it the name and default value.
    void _addItemValue(ItemValue* item, const QString& name, const QVariant& defaultValue);

    // Sets every field from the read function (name, default value).
    void initializeItemValues();
    // In the order of adding: validates each field and stops with false at
    // the first that fails (fields before it are already written); writes
    // each valid value through the write function. True when all passed.
    bool collectItemValues();

private:
    struct Form;
    void append(ItemValue* item);

    std::shared_ptr<Form> d;
};
