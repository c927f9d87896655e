/*
 * Base of the feed's entry bodies: holds the record's content hash, gives subclasses a vertical
 * layout with 30 by 20 margins to add and remove widgets in, and pins buttons to the lower right.
 */
#include "details/AbsContentWdt.h"

#include <QVBoxLayout>

AbsContentWdt::AbsContentWdt(const QVariantHash& content, QWidget* parent)
    : QFrame(parent)
    , m_content(content)
{
}

// The base widget takes no task notifications and answers false.
bool AbsContentWdt::onTaskNotify(const QVariantHash&)
{
    return false;
}

void AbsContentWdt::initLayout()
{
    m_contentLayout = new QVBoxLayout(this);
    m_contentLayout->setContentsMargins(30, 20, 30, 20);
    m_contentLayout->setSpacing(10);
}

void AbsContentWdt::addContentWidget(QWidget* widget)
{
    m_contentLayout->addWidget(widget);
}

void AbsContentWdt::removeContentWidget(QWidget* widget)
{
    m_contentLayout->removeWidget(widget);
}

// Right edge 399, a child 80 wide and right 20 put the child at x 299.
void AbsContentWdt::placeAtBottomRight(QWidget* child, int right, int bottom)
{
    child->move(rect().right() - child->width() - right, rect().bottom() - child->height() - bottom);
}
