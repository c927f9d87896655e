#include "WindowPlace.h"

#include "WaitUntil.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QScreen>
#include <QWidget>
#include <QX11Info>
#include <QtDebug>

#include <xcb/xcb.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace WindowPlace {
namespace {

// Qt's connection to the X server. Elsewhere (offscreen) there is none, and
// every request would crash inside xcb: a test that reads the server skips
// where it does not run on one.
xcb_connection_t* xServer()
{
    xcb_connection_t* connection = QX11Info::connection();
    if (!connection)
        qFatal("WindowPlace reads the X server, but the platform is %s: the test needs an X server",
               qPrintable(QGuiApplication::platformName()));
    return connection;
}

xcb_atom_t atom(const char* name)
{
    xcb_connection_t* connection = xServer();
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, false, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t found = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return found;
}

// The first 32-bit value of a window's property, if it has one.
bool firstValue(xcb_window_t window, xcb_atom_t property, uint32_t* value)
{
    xcb_connection_t* connection = xServer();
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, false, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1), nullptr);
    const bool has = reply && reply->format == 32 && xcb_get_property_value_length(reply) >= 4;
    if (has)
        *value = *static_cast<const uint32_t*>(xcb_get_property_value(reply));
    std::free(reply);
    return has;
}

// Whether a window manager has taken the screen: it names its check window
// on the root window.
bool managerRuns()
{
    uint32_t check = 0;
    return firstValue(xcb_window_t(QX11Info::appRootWindow()), atom("_NET_SUPPORTING_WM_CHECK"), &check)
        && check != XCB_WINDOW_NONE;
}

// Whether the manager has taken the window on and shows it: it sets the
// window's WM_STATE to Normal (1) once it has framed, placed and mapped it.
bool managedNormal(const QWidget* window)
{
    uint32_t state = 0;
    return firstValue(xcb_window_t(window->winId()), atom("WM_STATE"), &state) && state == 1;
}

// The moves Qt makes or learns of a window while it lives.
class MovesSeen : public QObject
{
public:
    explicit MovesSeen(QWidget* window)
        : m_window(window)
    {
        window->installEventFilter(this);
    }
    ~MovesSeen() override { m_window->removeEventFilter(this); }

    int count() const { return m_count; }

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Move)
            ++m_count;
        return false;
    }

private:
    QWidget* const m_window;
    int m_count = 0;
};

// Watches Qt's X events for the change of one property of one window made
// after a request of Qt's connection: events come in the order the server
// made them, so every event made before the answer has reached Qt with it.
class AnswerWatch : public QAbstractNativeEventFilter
{
public:
    AnswerWatch(xcb_window_t window, xcb_atom_t property)
        : m_window(window)
        , m_property(property)
    {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~AnswerWatch() override { QCoreApplication::instance()->removeNativeEventFilter(this); }

    // The request the answer must come after.
    void after(unsigned int sequence) { m_sequence = uint32_t(sequence); }
    bool came() const { return m_came; }

    bool nativeEventFilter(const QByteArray& type, void* message, long*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
            return false;
        const auto* change = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        // An event carries the number of the last request of ours the server
        // had done when it made the event.
        if (change->window == m_window && change->atom == m_property && int32_t(event->full_sequence - m_sequence) >= 0)
            m_came = true;
        return false;
    }

private:
    const xcb_window_t m_window;
    const xcb_atom_t m_property;
    uint32_t m_sequence = 0;
    bool m_came = false;
};

// A round through whoever places the window, answered in Qt's own event
// stream. The manager is asked to drop a state the window does not have
// (demands attention), which openbox answers by writing the window's
// _NET_WM_STATE anew once it has handled all that came before: the program's
// requests and the manager's own replies to them. The bare server is asked to
// append nothing to a property of the window, which it tells of at once.
bool roundTrip(const QWidget* window, bool managed, int timeoutMs)
{
    xcb_connection_t* connection = xServer();
    const xcb_window_t id = xcb_window_t(window->winId());
    const xcb_atom_t answered = atom(managed ? "_NET_WM_STATE" : "_KX_TEST_ROUND");
    AnswerWatch watch(id, answered);
    if (managed) {
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = id;
        message.type = answered;
        message.data.data32[0] = 0; // remove
        message.data.data32[1] = atom("_NET_WM_STATE_DEMANDS_ATTENTION");
        message.data.data32[3] = 1; // asked by an application
        // A sent event is 32 bytes on the wire.
        char wire[32] = {};
        static_assert(sizeof message <= sizeof wire);
        std::memcpy(wire, &message, sizeof message);
        watch.after(xcb_send_event(connection, false, xcb_window_t(QX11Info::appRootWindow()),
                                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY, wire)
                        .sequence);
    } else {
        watch.after(xcb_change_property(connection, XCB_PROP_MODE_APPEND, id, answered, XCB_ATOM_STRING, 8, 0, nullptr)
                        .sequence);
    }
    xcb_flush(connection);
    return waitUntil([&] { return watch.came(); }, timeoutMs);
}

} // namespace

QPoint serverPosition(const QWidget* window)
{
    xcb_connection_t* connection = xServer();
    xcb_translate_coordinates_reply_t* reply =
        xcb_translate_coordinates_reply(connection,
                                        xcb_translate_coordinates(connection, xcb_window_t(window->winId()),
                                                                  xcb_window_t(QX11Info::appRootWindow()), 0, 0),
                                        nullptr);
    if (!reply)
        return QPoint(INT_MIN, INT_MIN);
    const QPoint server(reply->dst_x, reply->dst_y);
    std::free(reply);
    return server;
}

QRect onScreen(const QWidget* window)
{
    const QPoint server = serverPosition(window);
    const QScreen* on = window->screen();
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect covered(screen->geometry().topLeft(), screen->geometry().size() * screen->devicePixelRatio());
        if (covered.contains(server)) {
            on = screen;
            break;
        }
    }
    const QPoint corner = on->geometry().topLeft();
    const QPointF where = QPointF(corner) + QPointF(server - corner) / on->devicePixelRatio();
    return QRect(where.toPoint(), window->size());
}

bool viewable(const QWidget* window)
{
    xcb_connection_t* connection = xServer();
    xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(
        connection, xcb_get_window_attributes(connection, xcb_window_t(window->winId())), nullptr);
    const bool mapped = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(attributes);
    return mapped;
}

namespace {

// Shows the window and waits until the manager is done with it, and where
// `believed`, until Qt believes it where the server shows it.
bool shownAndLeft(QWidget* window, bool believed, int timeoutMs)
{
    window->show();
    const bool managed = managerRuns();
    const auto shownThere = [window, managed, believed] {
        return window->isVisible() && viewable(window) && (!managed || managedNormal(window))
            && (!believed || window->geometry() == onScreen(window));
    };
    const MovesSeen moves(window);
    // Each round that sees a move starts another; a window that keeps moving
    // is not left alone.
    for (int round = 0; round < 20; ++round) {
        if (!waitUntil(shownThere, timeoutMs)) {
            qWarning().nospace() << "not shown there: Qt believes " << window->geometry() << ", the server shows "
                                 << onScreen(window) << (viewable(window) ? "" : ", not viewable")
                                 << (!managed || managedNormal(window) ? "" : ", not taken on by the manager");
            return false;
        }
        const int movesBefore = moves.count();
        const QPoint serverBefore = serverPosition(window);
        if (!roundTrip(window, managed, timeoutMs)) {
            qWarning() << (managed ? "the window manager did not answer" : "the X server did not answer");
            return false;
        }
        // What came before the answer is in Qt's hands: the geometry changes
        // it hands on, and what the window queues on a move (a correction of
        // its own place), each a pass of the event loop.
        if (!waitUntil(queuedEventsHaveRun(), timeoutMs) || !waitUntil(queuedEventsHaveRun(), timeoutMs))
            return false;
        if (moves.count() == movesBefore && serverPosition(window) == serverBefore && shownThere())
            return true;
    }
    qWarning() << "still moving after 20 rounds through the window manager";
    return false;
}

} // namespace

bool shownAndLeftAlone(QWidget* window, int timeoutMs)
{
    return shownAndLeft(window, false, timeoutMs);
}

bool shownAndPlaced(QWidget* window, int timeoutMs)
{
    return shownAndLeft(window, true, timeoutMs);
}

} // namespace WindowPlace
