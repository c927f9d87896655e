/*
 * A form row pairing a fixed-size label with a DynamicComboxItemValueWidget. The frame hands its
 * focus on to the combo box, and its getters read straight from it.
 */
#include "ComboBoxFrm.h"

#include "DynamicComboxItemValueWidget.h"
#include "VQLabel.h"
#include "details/FormRowLayout.h"

ComboBoxFrm::ComboBoxFrm(const QString& text, QWidget* parent)
    : QFrame(parent)
{
    setFocusPolicy(Qt::TabFocus);
    m_label = new VQLabel(QStringLiteral("ComboBoxFrm_Lbl"), this);
    // A fixed label keeps its own width, so the combo box takes the rest of the row.
    m_label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_label->setText(text);
    // The label never takes focus, so Tab goes from row to row through the combo boxes only.
    m_label->setFocusPolicy(Qt::NoFocus);
    m_comboBox = new DynamicComboxItemValueWidget(this);
    m_comboBox->setProperty("no_frame", 1);
    // Reached by Tab through the row; a click opens its list without moving
    // the focus.
    m_comboBox->setFocusPolicy(Qt::TabFocus);
    // Tabbing onto the frame lands on the combo box instead of the frame itself.
    setFocusProxy(m_comboBox);
    m_layout = newFormRowLayout(this);
    m_layout->addWidget(m_label);
    m_layout->addWidget(m_comboBox);
}

ComboBoxFrm::~ComboBoxFrm() = default;

DynamicComboxItemValueWidget* ComboBoxFrm::combobox() const
{
    return m_comboBox;
}

QString ComboBoxFrm::currentText() const
{
    return m_comboBox->currentText();
}

int ComboBoxFrm::currentIndex() const
{
    return m_comboBox->currentIndex();
}

QVariant ComboBoxFrm::itemData(int index, int role) const
{
    return m_comboBox->itemData(index, role);
}
