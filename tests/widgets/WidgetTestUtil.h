#pragma once

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <QTimer>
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

// What is wrong with the layout of a shown self-closing notice (empty when
// nothing): its picture and its text must lie inside the white panel, clear
// of the glow around it, the picture at its full size and every line of the
// text inside its label.
inline QStringList noticeFitProblems(QWidget* notice)
{
    QStringList problems;
    const QRect panel = notice->rect().adjusted(15, 15, -15, -15);
    auto* picture = notice->findChild<QLabel*>(QStringLiteral("InformMsgBox_picLabel"));
    auto* text = notice->findChild<QLabel*>(QStringLiteral("InformMsgBox_textLabel"));
    if (!picture || !text)
        return {QStringLiteral("picture or text missing")};
    const auto describe = [](const QRect& r) {
        return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    };
    if (!panel.contains(picture->geometry()))
        problems << QStringLiteral("picture %1 outside the panel %2").arg(describe(picture->geometry()), describe(panel));
    if (picture->width() < picture->pixmap(Qt::ReturnByValue).width()
        || picture->height() < picture->pixmap(Qt::ReturnByValue).height())
        problems << QStringLiteral("picture squashed to %1").arg(describe(picture->geometry()));
    if (!panel.contains(text->geometry()))
        problems << QStringLiteral("text %1 outside the panel %2").arg(describe(text->geometry()), describe(panel));
    if (text->heightForWidth(text->width()) > text->height())
        problems << QStringLiteral("text needs %1 pixels of height, has %2")
                        .arg(text->heightForWidth(text->width()))
                        .arg(text->height());
    return problems;
}

// Runs a box and answers it by keyboard: once something in it has the
// focus, the keys are pressed there. The result of the run and the text of
// the button that had the focus when the box came up (empty when nothing in
// the box had it); a box the keys leave open ends with -1.
struct KeyboardAnswer {
    int result;
    QString focusedButton;
};
inline KeyboardAnswer answerByKeys(QDialog* box, const QList<Qt::Key>& keys)
{
    QString focused;
    QTimer::singleShot(0, box, [box, keys, &focused] {
        if (!QTest::qWaitFor([box] { return box->isAncestorOf(QApplication::focusWidget()); })) {
            box->done(-1);
            return;
        }
        if (auto* button = qobject_cast<QPushButton*>(QApplication::focusWidget()))
            focused = button->text();
        for (const Qt::Key key : keys)
            QTest::keyClick(QApplication::focusWidget(), key);
        if (box->isVisible())
            box->done(-1);
    });
    const int result = box->exec();
    return {result, focused};
}

} // namespace WidgetTestUtil
