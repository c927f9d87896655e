/*
 * A label that can act as a button: connecting a slot or function switches clicks on, and a left
 * press or an activation key then emits either the plain clicked signal or clickedData with the
 * value set by setData. Its type sets a style property that the style sheet colours by.
 */
#include "VQLabel.h"

#include "ActivationKey.h"

#include <QMouseEvent>
#include <QStyle>

namespace {

const char* labelStyleName(VQLabel::LabelType type)
{
    // The type's value indexes this table, so each type's position must match its name here.
    static const char* const names[] = {"label_black"};
    return names[type];
}

} // namespace

VQLabel::VQLabel(QWidget* parent)
    : VQLabel(QStringLiteral("VQLabel"), parent)
{
}

VQLabel::VQLabel(const QString& objectName, QWidget* parent)
    : QLabel(parent)
{
    setObjectName(objectName);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void VQLabel::connectClicked(const QObject* receiver, const char* member, Qt::ConnectionType type)
{
    connect(this, SIGNAL(clicked()), receiver, member, type);
    // The last connect decides the mode: after connectClickedData, a click sends only clickedData
    // even if clicked has receivers.
    m_clickMode = PlainClick;
}

void VQLabel::connectClicked(const QObject* context, std::function<void()> function,
                             Qt::ConnectionType type)
{
    connect(this, &VQLabel::clicked, context, std::move(function), type);
    m_clickMode = PlainClick;
}

void VQLabel::connectClickedData(const QObject* receiver, const char* member, Qt::ConnectionType type)
{
    connect(this, SIGNAL(clickedData(const QVariant&)), receiver, member, type);
    m_clickMode = ClickWithValue;
}

void VQLabel::setData(const QVariant& value)
{
    m_value = value;
}

void VQLabel::disableClick()
{
    m_clickMode = NoClick;
}

void VQLabel::resetDefaultObjectName()
{
    setObjectName(QStringLiteral("VQLabel"));
}

void VQLabel::setType(LabelType type)
{
    setTypeProperty(type);
    // Setting the style anew makes the style sheet read the changed property; without it the old
    // colour stays.
    setStyle(style());
}

void VQLabel::setTypeProperty(LabelType type)
{
    setProperty("color", QString::fromLatin1(labelStyleName(type)));
}

bool VQLabel::emitClick()
{
    if (m_clickMode == ClickWithValue) {
        emit clickedData(m_value);
        return true;
    }
    if (m_clickMode == PlainClick) {
        emit clicked();
        return true;
    }
    return false;
}

void VQLabel::mousePressEvent(QMouseEvent* event)
{
    // A handled left press is swallowed; other buttons, or a label whose clicks are off, go on to
    // QLabel.
    if (event->button() == Qt::LeftButton && emitClick())
        return;
    QLabel::mousePressEvent(event);
}

void VQLabel::keyPressEvent(QKeyEvent* event)
{
    // Other keys, and any key while clicks are off, go to QLabel; an activation key on a clickable
    // label stops here.
    if (!isActivationKey(event) || m_clickMode == NoClick) {
        QLabel::keyPressEvent(event);
        return;
    }
    // A held key clicks once; its repeats go nowhere else either.
    if (!event->isAutoRepeat())
        emitClick();
}
