/*
 * A dialog for picking a province, a city and a free-text address. The province list is filled
 * once from DataDefine when the dialog is built. Each change of province refills the city list
 * from DataDefine::cities, so the city choices always belong to the chosen province. Callers
 * prefill the dialog with setLocation and read the three values back with getLocation once it is
 * accepted.
 */
#include "LocationDlg.h"

#include "ComboBoxFrm.h"
#include "DataDefine.h"
#include "DynamicComboxItemValueWidget.h"
#include "LineEditFrm.h"
#include "VQButton.h"

#include <QVBoxLayout>

LocationDlg::LocationDlg(QWidget* parent)
    : VQDialog(parent)
    , m_province(new ComboBoxFrm(tr("Province"), this))
    , m_city(new ComboBoxFrm(tr("City"), this))
    , m_address(new LineEditFrm(tr("Address"), this))
{
    // The row's own limit would cut long addresses; this field has none.
    m_address->setMaxLength(32767);
    auto* ok = new VQButton(VQButton::DialogBlue, this);
    ok->setText(tr("Ok"));
    connect(ok, &QPushButton::clicked, this, &LocationDlg::onOkClicked);

    auto* layout = new QVBoxLayout;
    layout->setContentsMargins(30, 30, 30, 30);
    layout->setSpacing(15);
    layout->addWidget(m_province);
    layout->addWidget(m_city);
    layout->addWidget(m_address);
    layout->addWidget(ok);
    addSubLayout(layout);

    const QStringList provinces = DataDefine::provinces();
    for (const QString& province : provinces)
        m_province->combobox()->add(province, province);
    connect(m_province->combobox(), &QComboBox::currentTextChanged, this, &LocationDlg::onProvinceChanged);
    // The signal is connected only after the provinces are added, so this direct call loads the
    // cities of the province shown first.
    onProvinceChanged(m_province->currentText());

    setTitleTxt(tr("Location"));
    addBackButton(true);
    setMinimumWidth(400);
    adjustSize();
}

void LocationDlg::setLocation(const QString& province, const QString& city, const QString& address)
{
    // The province is set before the city because changing it refills the city list and would drop
    // a city chosen earlier; an empty argument keeps the current choice.
    if (!province.isEmpty())
        m_province->combobox()->setCurrentText(province);
    if (!city.isEmpty())
        m_city->combobox()->setCurrentText(city);
    m_address->setText(address);
}

void LocationDlg::getLocation(QString& province, QString& city, QString& address) const
{
    province = m_province->currentText();
    city = m_city->currentText();
    address = m_address->text();
}

void LocationDlg::setAddressVisible(bool visible)
{
    m_address->setVisible(visible);
    // Hiding the address shrinks the dialog to 400 by 310; showing the address again does not
    // resize it.
    if (!visible)
        resize(400, 310);
}

void LocationDlg::onOkClicked()
{
    accept();
}

void LocationDlg::onProvinceChanged(const QString& text)
{
    DynamicComboxItemValueWidget* cities = m_city->combobox();
    // Cleared first so that no city of the previous province stays in the list.
    cities->clear();
    const QStringList names = DataDefine::cities(text);
    for (const QString& city : names)
        cities->add(city, city);
}
