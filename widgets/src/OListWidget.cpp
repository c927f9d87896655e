/*
 * A list widget with two view presets: large icons on a grid, or small icons in a list.
 */
#include "OListWidget.h"

OListWidget::OListWidget(QWidget* parent)
    : QListWidget(parent)
{
}

void OListWidget::onChangeViewLarger()
{
    setIconSize(QSize(90, 90));
    setGridSize(QSize(140, 140));
    setViewMode(QListView::IconMode);
}

void OListWidget::onChangeViewSmaller()
{
    // Only the small preset sets spacing, so after it the large preset keeps a spacing of 10.
    setSpacing(10);
    setIconSize(QSize(25, 25));
    setGridSize(QSize(30, 30));
    setViewMode(QListView::ListMode);
}
