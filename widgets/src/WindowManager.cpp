#include "WindowManager.h"

#include <QX11Info>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace {

template <typename Reply>
using XcbReply = std::unique_ptr<Reply, decltype(&std::free)>;

xcb_window_t checkWindow(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property)
{
    XcbReply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(connection, xcb_get_property(connection, 0, window, property, XCB_ATOM_WINDOW, 0, 1),
                               nullptr),
        &std::free);
    if (!reply || reply->type != XCB_ATOM_WINDOW || xcb_get_property_value_length(reply.get()) < 4)
        return XCB_WINDOW_NONE;
    return *static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
}

// A window manager that follows the desktop standard names a check window of
// its own in this property of the root window, and the check window names
// itself the same way as long as the manager runs (a manager that ended may
// leave the root's property behind).
bool managerNamesItself()
{
    xcb_connection_t* connection = QX11Info::connection();
    static const char kName[] = "_NET_SUPPORTING_WM_CHECK";
    XcbReply<xcb_intern_atom_reply_t> atom(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 1, sizeof kName - 1, kName), nullptr),
        &std::free);
    if (!atom || atom->atom == XCB_ATOM_NONE)
        return false;
    const xcb_window_t check = checkWindow(connection, xcb_window_t(QX11Info::appRootWindow()), atom->atom);
    return check != XCB_WINDOW_NONE && checkWindow(connection, check, atom->atom) == check;
}

} // namespace

bool windowManagerMaximises()
{
    if (!QX11Info::isPlatformX11())
        return true;
    return managerNamesItself();
}
