#pragma once

#include "KXUIUtilityGlobal.h"

#include <QFrame>
#include <QVariant>

class DynamicComboxItemValueWidget;
class QHBoxLayout;
class VQLabel;

// A form row: a label on the left and a drop-down filling the rest. The
// caller fills the drop-down with add() and reads it back here. The row hands
// its focus to the drop-down, so a dialog orders the rows for Tab.
class KXUI_EXPORT ComboBoxFrm : public QFrame
{
    Q_OBJECT
public:
    ComboBoxFrm(const QString& text, QWidget* parent);
    ~ComboBoxFrm() override;

    DynamicComboxItemValueWidget* combobox() const;
    QString currentText() const;
    int currentIndex() const;
    QVariant itemData(int index, int role = Qt::UserRole) const;

private:
    QHBoxLayout* m_layout;
    VQLabel* m_label;
    DynamicComboxItemValueWidget* m_comboBox;
};
