#include "details/OToolTip.h"

#include "details/LoginText.h"

#include <QBoxLayout>
#include <QFontMetrics>
#include <QLabel>
#include <QTimer>

namespace {

constexpr int kShownMs = 2000;

QString tipStyle()
{
    return localText("QLabel{font:12px \"微软雅黑\";color: #ff8000;}");
}

} // namespace

OToolTip::OToolTip(QObject* parent)
    : QObject(parent)
    , m_tipLayout(new QHBoxLayout)
    , m_label(new QLabel)
    , m_hideTimer(new QTimer(this))
{
    m_tipLayout->setContentsMargins(0, 0, 30, 0);
    m_tipLayout->addStretch(); // the label goes after it while a tip shows
    m_label->setObjectName(QStringLiteral("OToolTip_m_label"));
    // Tips carry the account server's messages: shown as text, never as markup.
    m_label->setTextFormat(Qt::PlainText);
    m_label->setWordWrap(true);
    m_label->setContentsMargins(0, 0, 0, 0);
    m_label->hide();
    m_hideTimer->setSingleShot(true);
    connect(m_hideTimer, &QTimer::timeout, this, &OToolTip::hideTooTip);
}

OToolTip::~OToolTip()
{
    // The label and the layout may sit in a field by now; they go with the
    // tip (a layout removes itself from its field when deleted).
    delete m_label;
    delete m_tipLayout;
}

void OToolTip::showTip(const QString& text, QWidget* widget)
{
    if (!m_label || !m_tipLayout || !widget)
        return;
    m_target = widget;
    const int textWidth = m_label->fontMetrics().horizontalAdvance(text);
    const int width = qMin(textWidth, int(0.45 * widget->width()));
    m_label->setMinimumWidth(width);
    m_label->setMaximumWidth(width);
    m_label->setMinimumHeight(widget->height());
    hideTooTip();
    // Placed before it is shown: a label shown without a parent would become
    // a window of its own.
    m_tipLayout->insertWidget(1, m_label);
    m_holder = m_tipLayout;
    if (!widget->layout())
        widget->setLayout(m_tipLayout); // takes it over from the field it was in
    showText(text);
    m_tipLayout->activate();
}

void OToolTip::showTipInLayout(const QString& text, QBoxLayout* layout, int index)
{
    if (!m_label || !layout)
        return;
    hideTooTip();
    m_label->setMinimumHeight(layout->sizeHint().height());
    // The width of an earlier field tip does not bind a tip in a layout.
    m_label->setMinimumWidth(0);
    m_label->setMaximumWidth(QWIDGETSIZE_MAX);
    layout->insertWidget(index, m_label);
    m_holder = layout;
    showText(text);
}

void OToolTip::showText(const QString& text)
{
    m_label->setStyleSheet(tipStyle());
    m_hideTimer->start(kShownMs);
    m_label->setText(text);
    m_label->show();
}

void OToolTip::hideTooTip()
{
    if (m_label)
        m_label->hide();
    if (m_target)
        setStyleProperty(m_target, "error", 0);
    m_hideTimer->stop();
    detachLabel();
}

void OToolTip::detachLabel()
{
    if (m_holder && m_label)
        m_holder->removeWidget(m_label);
    m_holder = nullptr;
}
