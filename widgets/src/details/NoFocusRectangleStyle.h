#pragma once

#include <QCommonStyle>

// A style that draws everything but focus rectangles.
class NoFocusRectangleStyle : public QCommonStyle
{
public:
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
};
