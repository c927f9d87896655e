#include "details/TruePosition.h"
#include "details/ServerPixels.h"

#include <QEvent>
#include <QMetaObject>
#include <QScreen>
#include <QVector>
#include <QWidget>
#include <QWindow>
#include <QX11Info>

#include <xcb/xcb.h>

#include <cstdlib>
#include <optional>

namespace {

ScaledScreen scaled(const QScreen* screen)
{
    return {screen->geometry(), screen->devicePixelRatio()};
}

// A window's corner on the X server's screen in Qt's pixels, converted as Qt
// converts it back when the window is moved there (by the screen under its
// centre): not from the screen Qt believes the window is on, since that belief
// may be the very thing that is wrong.
QPoint inQtPixels(const QWidget* window, const QPoint& serverCorner)
{
    const QWindow* handle = window->windowHandle();
    const QScreen* believed = handle ? handle->screen() : nullptr;
    if (!believed)
        return serverCorner;
    QVector<ScaledScreen> screens;
    for (const QScreen* screen : believed->virtualSiblings())
        screens.append(scaled(screen));
    return ::inQtPixels(serverCorner, window->size(), screens, scaled(believed));
}

// Where the window's top left corner is on the screen, as the X server says,
// in Qt's pixels.
std::optional<QPoint> serverPosition(const QWidget* window)
{
    if (!QX11Info::isPlatformX11() || !window->testAttribute(Qt::WA_WState_Created))
        return std::nullopt;
    xcb_connection_t* connection = QX11Info::connection();
    const xcb_translate_coordinates_cookie_t cookie = xcb_translate_coordinates(
        connection, xcb_window_t(window->winId()), xcb_window_t(QX11Info::appRootWindow()), 0, 0);
    xcb_translate_coordinates_reply_t* reply = xcb_translate_coordinates_reply(connection, cookie, nullptr);
    if (!reply)
        return std::nullopt;
    const QPoint position(reply->dst_x, reply->dst_y);
    std::free(reply);
    return inQtPixels(window, position);
}

// Waits for the first painting after each showing of its window, then sets
// Qt right about the window's position.
class TruePosition : public QObject
{
public:
    explicit TruePosition(QWidget* window)
        : QObject(window)
        , m_window(window)
    {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_window)
            return false;
        if (event->type() == QEvent::Show) {
            m_shown = true;
        } else if (event->type() == QEvent::Paint && m_shown) {
            m_shown = false;
            // Not while painting: a move repaints.
            QMetaObject::invokeMethod(this, [this] { correct(); }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    void correct()
    {
        if (!m_window->isVisible())
            return;
        const std::optional<QPoint> onScreen = serverPosition(m_window);
        const QPoint believed = m_window->geometry().topLeft();
        if (!onScreen || *onScreen == believed)
            return;
        // move() places the frame; the window's own corner lies inside it.
        // Not a position the program chose: a dialog shown again is centred
        // on its owner as before.
        const bool chosen = m_window->testAttribute(Qt::WA_Moved);
        m_window->move(*onScreen - (believed - m_window->pos()));
        m_window->setAttribute(Qt::WA_Moved, chosen);
    }

    QWidget* const m_window;
    bool m_shown = false;
};

} // namespace

void keepTruePosition(QWidget* window)
{
    new TruePosition(window);
}
