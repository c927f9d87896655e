#pragma once

#include "KXUIUtilityGlobal.h"

#include <QFrame>

#include <memory>

class QCheckBox;

// A form row: a label showing the value on the left, a check box at the right
// end. The row keeps a key beside the shown value.
class KXUI_EXPORT CheckBoxFrm : public QFrame
{
    Q_OBJECT
public:
    CheckBoxFrm(const QString& key, const QString& value, QWidget* parent);
    ~CheckBoxFrm() override;

    void setKeyValue(const QString& key, const QString& value);
    QString key() const;
    QString value() const;
    QCheckBox* editor() const;
    void setChecked(Qt::CheckState state);
    bool isChecked() const;

private:
    struct Parts;
    std::unique_ptr<Parts> d;
};
