#include "details/NoFocusRectangleStyle.h"

void NoFocusRectangleStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                          QPainter* painter, const QWidget* widget) const
{
    if (element == PE_FrameFocusRect)
        return;
    QCommonStyle::drawPrimitive(element, option, painter, widget);
}
