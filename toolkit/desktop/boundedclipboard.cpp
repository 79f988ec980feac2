// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/desktop/boundedclipboard.h"

#include <QClipboard>
#include <QGuiApplication>

#if defined(TEAMPICKER_HAVE_XCB) && QT_CONFIG(xcb)
#include <xcb/xcb.h>

#include <poll.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#endif

namespace toolkit {

namespace {

// Qt's own fetch, whole; only its size is then checked.
std::optional<QString> qtTextUpTo(std::size_t maxBytes)
{
    QString text = QGuiApplication::clipboard()->text();
    if (static_cast<std::size_t>(text.toUtf8().size()) > maxBytes)
        return std::nullopt;
    return text;
}

#if defined(TEAMPICKER_HAVE_XCB) && QT_CONFIG(xcb)

// How long the clipboard's owner may take to answer.
constexpr std::chrono::milliseconds kOwnerWait{500};
// How long the rest of a text sent in parts is taken and dropped.
constexpr std::chrono::milliseconds kDropTime{1000};

xcb_atom_t atom(xcb_connection_t* c, const char* name)
{
    const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(c, cookie, nullptr);
    const xcb_atom_t a = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return a;
}

// The first event `wanted` accepts, or none once the wait is over.
template <typename Wanted>
bool awaitEvent(xcb_connection_t* c, Wanted wanted)
{
    const auto deadline = std::chrono::steady_clock::now() + kOwnerWait;
    for (;;) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(c)) {
            const bool found = wanted(event);
            std::free(event);
            if (found)
                return true;
        }
        if (xcb_connection_has_error(c))
            return false;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                                std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        pollfd fd{xcb_get_file_descriptor(c), POLLIN, 0};
        ::poll(&fd, 1, static_cast<int>(left.count()));
    }
}

// The text an owner sends in parts, each put into the property once the
// last was taken. Past `maxBytes` it is given up; its remaining parts are
// still taken, and dropped, for a while, as some owners quit when a reader
// leaves half-way.
std::optional<QString> incrementalText(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property, xcb_atom_t incr,
                                       std::size_t maxBytes)
{
    QByteArray bytes;
    bool over = false;
    std::chrono::steady_clock::time_point dropUntil;
    xcb_delete_property(c, window, property);  // asks for the first part
    xcb_flush(c);
    for (;;) {
        const bool sent = awaitEvent(c, [&](xcb_generic_event_t* event) {
            const auto* notify = reinterpret_cast<xcb_property_notify_event_t*>(event);
            return (event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY && notify->window == window &&
                   notify->atom == property && notify->state == XCB_PROPERTY_NEW_VALUE;
        });
        const std::optional<QString> broken = over ? std::nullopt : std::optional<QString>(QString());
        if (!sent)
            return broken;
        // At most one byte more than still wanted, in 32-bit units.
        const std::size_t wanted = over ? maxBytes : maxBytes - static_cast<std::size_t>(bytes.size());
        const auto units = static_cast<std::uint32_t>((wanted + 1 + 3) / 4);
        // Taken with deletion, which asks for the next part.
        xcb_get_property_reply_t* reply =
            xcb_get_property_reply(c, xcb_get_property(c, 1, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, units),
                                   nullptr);
        if (!reply || reply->type == incr) {
            std::free(reply);
            return broken;
        }
        const auto length = static_cast<std::size_t>(xcb_get_property_value_length(reply));
        const bool last = length == 0 && reply->bytes_after == 0;
        if (!over && (reply->bytes_after > 0 || length > wanted)) {
            over = true;
            bytes = QByteArray();
            dropUntil = std::chrono::steady_clock::now() + kDropTime;
        }
        if (!over)
            bytes.append(static_cast<const char*>(xcb_get_property_value(reply)), static_cast<qsizetype>(length));
        // A part read only in part is not deleted by reading it.
        if (reply->bytes_after > 0)
            xcb_delete_property(c, window, property);
        std::free(reply);
        xcb_flush(c);
        if (last)
            return over ? std::nullopt : std::optional<QString>(QString::fromUtf8(bytes));
        if (over && std::chrono::steady_clock::now() > dropUntil)
            return std::nullopt;
    }
}

// Asks the owner, on a connection of our own, to put the text as UTF-8 into
// a property of a hidden window, and reads at most one byte more than
// wanted of it: the X server holds the rest, and tells how much there is.
std::optional<QString> x11TextUpTo(std::size_t maxBytes)
{
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return qtTextUpTo(maxBytes);
    }
    struct Closing {
        xcb_connection_t* c;
        ~Closing() { xcb_disconnect(c); }
    } closing{c};

    const xcb_atom_t clipboard = atom(c, "CLIPBOARD");
    const xcb_atom_t utf8 = atom(c, "UTF8_STRING");
    const xcb_atom_t incr = atom(c, "INCR");
    const xcb_atom_t into = atom(c, "TEAMPICKER_CLIPBOARD");
    xcb_get_selection_owner_reply_t* owner = xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, clipboard),
                                                                           nullptr);
    const bool owned = owner && owner->owner != XCB_WINDOW_NONE;
    std::free(owner);
    if (!owned)
        return QString();

    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_window_t window = xcb_generate_id(c);
    // Told of its property's changes, for a text sent in parts.
    const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
    xcb_convert_selection(c, window, clipboard, utf8, into, XCB_CURRENT_TIME);
    xcb_flush(c);

    std::optional<QString> text = QString();
    xcb_atom_t property = XCB_ATOM_NONE;
    // An owner that does not answer, or has no UTF-8 text, offers nothing.
    const bool answered = awaitEvent(c, [&](xcb_generic_event_t* event) {
        const auto* notify = reinterpret_cast<xcb_selection_notify_event_t*>(event);
        if ((event->response_type & 0x7f) != XCB_SELECTION_NOTIFY || notify->requestor != window)
            return false;
        property = notify->property;
        return true;
    });
    if (answered && property != XCB_ATOM_NONE) {
        // In 32-bit units; one byte more than wanted shows a longer text.
        const auto units = static_cast<std::uint32_t>((maxBytes + 1 + 3) / 4);
        xcb_get_property_reply_t* reply =
            xcb_get_property_reply(c, xcb_get_property(c, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, units),
                                   nullptr);
        if (reply && reply->type == incr) {
            // Sent in parts: a text announced as larger is not asked for;
            // one of no announced size is read up to the bound.
            const bool fits = xcb_get_property_value_length(reply) < 4 ||
                              *static_cast<const std::uint32_t*>(xcb_get_property_value(reply)) <= maxBytes;
            std::free(reply);
            reply = nullptr;
            text = fits ? incrementalText(c, window, property, incr, maxBytes) : std::nullopt;
        } else if (reply && reply->format == 8) {
            const auto length = static_cast<std::size_t>(xcb_get_property_value_length(reply));
            if (reply->bytes_after > 0 || length > maxBytes)
                text = std::nullopt;
            else
                text = QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(reply)),
                                         static_cast<qsizetype>(length));
        }
        std::free(reply);
        xcb_delete_property(c, window, property);
    }
    xcb_destroy_window(c, window);
    xcb_flush(c);
    return text;
}

#endif

}  // namespace

std::optional<QString> clipboardTextUpTo(std::size_t maxBytes)
{
#if defined(TEAMPICKER_HAVE_XCB) && QT_CONFIG(xcb)
    // Text the program copied itself is already here, and cheap.
    if (qGuiApp && qGuiApp->nativeInterface<QNativeInterface::QX11Application>() &&
        !QGuiApplication::clipboard()->ownsClipboard())
        return x11TextUpTo(maxBytes);
#endif
    return qtTextUpTo(maxBytes);
}

}  // namespace toolkit
