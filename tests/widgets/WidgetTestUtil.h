#pragma once

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

// Mouse events sent straight to a widget, with the buttons held during a move
// (QTest's moves cannot hold a button in Qt 5).
namespace WidgetTestUtil {

inline void sendMouse(QWidget* widget, QEvent::Type type, const QPoint& globalPos,
                      Qt::MouseButton button, Qt::MouseButtons held)
{
    QMouseEvent event(type, widget->mapFromGlobal(globalPos), globalPos, button, held, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

inline void hover(QWidget* widget, const QPoint& globalPos)
{
    sendMouse(widget, QEvent::MouseMove, globalPos, Qt::NoButton, Qt::NoButton);
}

inline void press(QWidget* widget, const QPoint& globalPos, Qt::MouseButton button = Qt::LeftButton)
{
    sendMouse(widget, QEvent::MouseButtonPress, globalPos, button, button);
}

inline void dragTo(QWidget* widget, const QPoint& globalPos)
{
    sendMouse(widget, QEvent::MouseMove, globalPos, Qt::NoButton, Qt::LeftButton);
}

inline void release(QWidget* widget, const QPoint& globalPos, Qt::MouseButton button = Qt::LeftButton)
{
    sendMouse(widget, QEvent::MouseButtonRelease, globalPos, button, Qt::NoButton);
}

} // namespace WidgetTestUtil
