/*
 * A form row with a label on the left showing the value text and a check box pushed to the right
 * by a stretch. The key is stored and returned but never shown, and the check state lives only in
 * the check box.
 */
#include "CheckBoxFrm.h"

#include "VQLabel.h"
#include "details/FormRowLayout.h"

#include <QCheckBox>

struct CheckBoxFrm::Parts {
    QString key;
    QString value;
    QHBoxLayout* layout;
    VQLabel* label;
    QCheckBox* checkBox;
};

CheckBoxFrm::CheckBoxFrm(const QString& key, const QString& value, QWidget* parent)
    : QFrame(parent)
    , d(new Parts)
{
    d->label = new VQLabel(QStringLiteral("CheckBoxFrm_Lbl"), this);
    d->checkBox = new QCheckBox(this);
    d->checkBox->setObjectName(QStringLiteral("CheckBoxFrm_Edit"));
    // Needs only the label, so it can run before the layout is built.
    setKeyValue(key, value);
    d->layout = newFormRowLayout(this);
    d->layout->addWidget(d->label);
    d->layout->addStretch();
    d->layout->addWidget(d->checkBox);
}

CheckBoxFrm::~CheckBoxFrm() = default;

void CheckBoxFrm::setKeyValue(const QString& key, const QString& value)
{
    d->key = key;
    d->value = value;
    d->label->setText(value);
}

QString CheckBoxFrm::key() const
{
    return d->key;
}

QString CheckBoxFrm::value() const
{
    return d->value;
}

QCheckBox* CheckBoxFrm::editor() const
{
    return d->checkBox;
}

void CheckBoxFrm::setChecked(Qt::CheckState state)
{
    // Any Qt::CheckState is passed through, including partially checked.
    d->checkBox->setCheckState(state);
}

bool CheckBoxFrm::isChecked() const
{
    return d->checkBox->isChecked();
}
