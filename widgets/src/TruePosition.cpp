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
// in Qt's pixels; nothing while the window is not viewable (it or a window
// holding it, the manager's frame, is unmapped), when the manager may not
// have placed it yet and the server's answer is no place the user will see.
std::optional<QPoint> serverPosition(const QWidget* window)
{
    if (!QX11Info::isPlatformX11() || !window->testAttribute(Qt::WA_WState_Created))
        return std::nullopt;
    xcb_connection_t* connection = QX11Info::connection();
    const xcb_window_t id = xcb_window_t(window->winId());
    const xcb_get_window_attributes_cookie_t attributesCookie = xcb_get_window_attributes(connection, id);
    const xcb_translate_coordinates_cookie_t cookie =
        xcb_translate_coordinates(connection, id, xcb_window_t(QX11Info::appRootWindow()), 0, 0);
    xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(connection, attributesCookie, nullptr);
    const bool viewable = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(attributes);
    xcb_translate_coordinates_reply_t* reply = xcb_translate_coordinates_reply(connection, cookie, nullptr);
    if (!reply || !viewable) {
        std::free(reply);
        return std::nullopt;
    }
    const QPoint position(reply->dst_x, reply->dst_y);
    std::free(reply);
    return inQtPixels(window, position);
}

// Sets Qt right about its window's position whenever Qt may have learnt a
// wrong one: after each showing, at the first painting or exposure that finds
// the window viewable (the manager has placed it by then), and after each move Qt learns
// from the window system, since the manager's word can come late and tell of
// a place the window has already left. A move the program makes itself (placing the window, a drag by
// its title) stands: until Qt and the server agree again, a late word sets Qt
// back to where the program put the window, not to where the server still
// shows it before the manager has carried the move out.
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
        if (watched != m_window) {
            // The window's own: it becomes viewable once the manager has
            // placed and mapped its frame, maybe after the first painting.
            if (event->type() == QEvent::Expose && m_shown)
                correctLater();
            return false;
        }
        switch (event->type()) {
        case QEvent::Show:
            m_shown = true;
            m_asked.reset();
            if (QWindow* handle = m_window->windowHandle())
                handle->installEventFilter(this);
            break;
        case QEvent::Paint:
            if (m_shown)
                correctLater();
            break;
        case QEvent::Move:
            if (m_correcting || !m_window->isVisible())
                break;
            if (event->spontaneous())
                correctLater();
            else
                m_asked = m_window->geometry().topLeft();
            break;
        default:
            break;
        }
        return false;
    }

private:
    // Not inside the event: a move repaints and sends events of its own.
    void correctLater()
    {
        if (m_correctionQueued)
            return;
        m_correctionQueued = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_correctionQueued = false;
                correct();
            },
            Qt::QueuedConnection);
    }

    void correct()
    {
        if (!m_window->isVisible())
            return;
        const std::optional<QPoint> onScreen = serverPosition(m_window);
        if (!onScreen)
            return;
        // Placed: from now on only a move Qt learns calls for a check.
        m_shown = false;
        const QPoint believed = m_window->geometry().topLeft();
        if (*onScreen == believed) {
            // Settled: what the program asked for is carried out or refused.
            m_asked.reset();
            return;
        }
        const QPoint target = m_asked.value_or(*onScreen);
        if (target == believed)
            return;
        // move() places the frame; the window's own corner lies inside it.
        // Not a position the program chose: a dialog shown again is centred
        // on its owner as before.
        const bool chosen = m_window->testAttribute(Qt::WA_Moved);
        m_correcting = true;
        m_window->move(target - (believed - m_window->pos()));
        m_correcting = false;
        m_window->setAttribute(Qt::WA_Moved, chosen);
    }

    QWidget* const m_window;
    // Shown and not yet found placed.
    bool m_shown = false;
    bool m_correctionQueued = false;
    bool m_correcting = false;
    // Where the program last moved the shown window, until Qt and the server
    // agree.
    std::optional<QPoint> m_asked;
};

} // namespace

void keepTruePosition(QWidget* window)
{
    new TruePosition(window);
}
