#pragma once

#include "KXUIUtilityGlobal.h"

#include <QFrame>

#include <memory>

class QRadioButton;

// A form row: a label showing the value on the left, a radio button at the
// right end. A press anywhere on the row checks the button and emits
// radioClicked(), as a click on the button does.
class KXUI_EXPORT RadioBtnFrm : public QFrame
{
    Q_OBJECT
public:
    RadioBtnFrm(const QString& text, QWidget* parent);
    ~RadioBtnFrm() override;

    // The row keeps no key: only the value and the label change.
    void setKeyValue(const QString& key, const QString& value);
    QString value() const;
    QRadioButton* editor() const;
    void setChecked(bool checked);
    bool isChecked() const;

signals:
    void radioClicked();

protected:
    bool event(QEvent* event) override;

private:
    struct Parts;
    std::unique_ptr<Parts> d;
};
