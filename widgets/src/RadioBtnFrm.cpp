/*
 * Pairs a text label with a radio button on one form row, and reports a click on the button or on
 * the frame itself as radioClicked().
 */
#include "RadioBtnFrm.h"

#include "VQLabel.h"
#include "details/FormRowLayout.h"

#include <QEvent>
#include <QRadioButton>

struct RadioBtnFrm::Parts {
    QString value;
    QHBoxLayout* layout;
    VQLabel* label;
    QRadioButton* radioButton;
};

RadioBtnFrm::RadioBtnFrm(const QString& text, QWidget* parent)
    : QFrame(parent)
    , d(new Parts)
{
    d->value = text;
    d->label = new VQLabel(QStringLiteral("RadioBtnFrm_Lbl"), this);
    d->label->setText(text);
    d->radioButton = new QRadioButton(this);
    d->radioButton->setObjectName(QStringLiteral("RadioBtnFrm_Edit"));
    connect(d->radioButton, SIGNAL(clicked()), this, SIGNAL(radioClicked()));
    d->layout = newFormRowLayout(this);
    d->layout->addWidget(d->label);
    d->layout->addStretch();
    d->layout->addWidget(d->radioButton);
}

RadioBtnFrm::~RadioBtnFrm() = default;

// The key is ignored; the value becomes both what value() returns and the shown text.
void RadioBtnFrm::setKeyValue(const QString&, const QString& value)
{
    d->value = value;
    d->label->setText(value);
}

QString RadioBtnFrm::value() const
{
    return d->value;
}

QRadioButton* RadioBtnFrm::editor() const
{
    return d->radioButton;
}

void RadioBtnFrm::setChecked(bool checked)
{
    d->radioButton->setChecked(checked);
}

bool RadioBtnFrm::isChecked() const
{
    return d->radioButton->isChecked();
}

bool RadioBtnFrm::event(QEvent* event)
{
    // A press on the frame itself checks the button and emits radioClicked(), then the event is
    // handled as usual.
    if (event->type() == QEvent::MouseButtonPress) {
        d->radioButton->setChecked(true);
        emit radioClicked();
    }
    return QFrame::event(event);
}
