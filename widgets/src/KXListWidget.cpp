#include "KXListWidget.h"

#include "VQLabel.h"
#include "details/NoFocusFrameDelegate.h"
#include "details/NoFocusRectangleStyle.h"

#include <QEvent>

KXListWidget::KXListWidget(QWidget* parent, bool noFocusStyle)
    : QListWidget(parent)
{
    setObjectName(QStringLiteral("KXListWidget"));
    if (noFocusStyle) {
        auto* style = new NoFocusRectangleStyle;
        style->setParent(this);
        setStyle(style);
    } else {
        setItemDelegate(new NoFocusFrameDelegate(this));
    }
}

void KXListWidget::add(const QString& text, const QVariant& data)
{
    QListWidgetItem* item = createItem(data);
    item->setData(Qt::DisplayRole, text);
    setItemWidget(item, createWidget());
}

void KXListWidget::addHtmlText(const QString& html, const QVariant& data)
{
    QListWidgetItem* item = createItem(data);
    VQLabel* label = createWidget();
    label->connectClickedData(this, SIGNAL(clickedItem_s(QVariant)), Qt::QueuedConnection);
    label->setData(data);
    // Markup by contract, also when it holds no tag (escaped server text).
    label->setTextFormat(Qt::RichText);
    label->setText(html);
    setItemWidget(item, label);
}

void KXListWidget::setItemClickedSlot(QObject* receiver, const char* member)
{
    connect(this, SIGNAL(clickedItem_s(QVariant)), receiver, member);
}

bool KXListWidget::event(QEvent* event)
{
    // Popup lists on other systems get a drop shadow from their window class,
    // taken off once per process when the first list gets its native window.
    // X11 windows have no such class style, so there is nothing to take off.
    static bool shadowRemoved = false;
    if (event->type() == QEvent::WinIdChange && !shadowRemoved)
        shadowRemoved = true;
    return QListWidget::event(event);
}

QListWidgetItem* KXListWidget::createItem(const QVariant& data)
{
    auto* item = new QListWidgetItem(this, 0);
    item->setData(Qt::UserRole, data);
    return item;
}

VQLabel* KXListWidget::createWidget()
{
    return new VQLabel(QStringLiteral("KXListWidget"), this);
}
