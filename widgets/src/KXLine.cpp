/*
 * A frame drawn as a plain separator line. The shape number is cast to QFrame::Shape, and
 * horizontal or vertical lines are limited to 1 pixel thick; other shapes get no limit. The second
 * constructor uses the object name "KXLine".
 */
#include "KXLine.h"

KXLine::KXLine(const QString& objectName, int shape, QWidget* parent)
    : KXFrame(objectName, parent)
{
    setFrameShadow(QFrame::Plain);
    setFrameShape(static_cast<QFrame::Shape>(shape));
    if (shape == QFrame::HLine)
        setMaximumHeight(1);
    else if (shape == QFrame::VLine)
        setMaximumWidth(1);
}

KXLine::KXLine(int shape, QWidget* parent)
    : KXLine(QStringLiteral("KXLine"), shape, parent)
{
}
