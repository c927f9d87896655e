#pragma once

#include "ItemValue.h"
#include "KXUIUtilityGlobal.h"

#include <QComboBox>

class KXListWidget;

// A drop-down field: a combo box whose value is the chosen entry's data
// (Qt::UserRole). It can show a placeholder entry, which stands in the closed
// box but is never offered in the open list. The style sheet selects on the
// dynamic properties "isPlaceHolder" and "no_padding".
class KXUI_EXPORT ComboxItemValueWidgetBase : public QComboBox, public ItemValue
{
    Q_OBJECT
public:
    ~ComboxItemValueWidgetBase() override;

    // The current entry's data; invalid on the placeholder or with no entry.
    QVariant value() const override;

    // Inserts a row with the text and no value at the top. Calling it again
    // inserts another row.
    void setPlaceHolder(const QString& text);
    void add(const QString& text, const QVariant& value);
    // true keeps the text's left inner margin, false drops it.
    void setPaddingLeft(bool on);

    // Hides the placeholder rows, then opens the list.
    void showPopup() override;

protected:
    explicit ComboxItemValueWidgetBase(QWidget* parent);
    ComboxItemValueWidgetBase(const QString& name, const QVariant& defaultValue, QWidget* parent);

    // Writes an integer style property and applies the style again.
    void setStyleProperty(const char* name, int value);
    QString placeHolder() const { return m_placeHolder; }

private slots:
    void currentIndexChanged(int index);

private:
    void setUp();

    KXListWidget* m_list = nullptr;
    QString m_placeHolder;
};
