#pragma once

#include "VQDialog.h"

class ComboBoxFrm;
class LineEditFrm;

// Picks a province and one of its cities from the program's reference lists,
// and a street address. Stores nothing: the caller sets the current values,
// runs the dialog and reads them back when it was accepted.
class LocationDlg : public VQDialog
{
    Q_OBJECT
public:
    explicit LocationDlg(QWidget* parent);

    // An empty province or city leaves that box as it is; the address is
    // always set.
    void setLocation(const QString& province, const QString& city, const QString& address);
    void getLocation(QString& province, QString& city, QString& address) const;
    void setAddressVisible(bool visible);

private slots:
    void onOkClicked();
    void onProvinceChanged(const QString& text);

private:
    ComboBoxFrm* m_province;
    ComboBoxFrm* m_city;
    LineEditFrm* m_address;
};
