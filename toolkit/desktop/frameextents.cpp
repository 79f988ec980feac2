// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/desktop/frameextents.h"

#include "toolkit/desktop/windowmanagerwaits.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <utility>

#if defined(TEAMPICKER_HAVE_XCB) && QT_CONFIG(xcb)
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#endif

namespace toolkit {

#if defined(TEAMPICKER_HAVE_XCB) && QT_CONFIG(xcb)

namespace {

xcb_connection_t* x11Connection()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// The atom if some client has named it already, else none.
xcb_atom_t atom(xcb_connection_t* c, const char* name, bool onlyIfExists = true)
{
    const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(c, onlyIfExists ? 1 : 0,
                                                            static_cast<std::uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(c, cookie, nullptr);
    const xcb_atom_t a = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return a;
}

bool hasExtents(xcb_connection_t* c, xcb_window_t window, xcb_atom_t extents)
{
    const xcb_get_property_cookie_t cookie = xcb_get_property(c, 0, window, extents, XCB_ATOM_CARDINAL, 0, 4);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(c, cookie, nullptr);
    const bool has = reply && reply->format == 32 && xcb_get_property_value_length(reply) == 16;
    std::free(reply);
    return has;
}

// Whether the running window manager says it answers the request. Without
// one (a bare X server) nobody answers, and waiting for it would only delay
// the first window.
bool supportedByWindowManager(xcb_connection_t* c, xcb_window_t root, xcb_atom_t request)
{
    const xcb_atom_t supported = atom(c, "_NET_SUPPORTED");
    if (supported == XCB_ATOM_NONE)
        return false;
    const xcb_get_property_cookie_t cookie = xcb_get_property(c, 0, root, supported, XCB_ATOM_ATOM, 0, 4096);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(c, cookie, nullptr);
    bool found = false;
    if (reply && reply->format == 32) {
        const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
        const int count = xcb_get_property_value_length(reply) / 4;
        found = std::find(atoms, atoms + count, request) != atoms + count;
    }
    std::free(reply);
    return found;
}

// Sees the X events Qt reads, before Qt handles them; calls `published`
// for each change of the frame property of one window.
class ExtentsFilter : public QAbstractNativeEventFilter {
public:
    ExtentsFilter(QWidget* window, xcb_atom_t extents, std::function<void()> published)
        : window_(window), extents_(extents), published_(std::move(published))
    {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~ExtentsFilter() override
    {
        if (QCoreApplication::instance())
            QCoreApplication::instance()->removeNativeEventFilter(this);
    }
    ExtentsFilter(const ExtentsFilter&) = delete;
    ExtentsFilter& operator=(const ExtentsFilter&) = delete;

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr* /*result*/) override
    {
        if (type != "xcb_generic_event_t" || !window_)
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
            return false;
        const auto* notify = static_cast<const xcb_property_notify_event_t*>(message);
        if (notify->atom == extents_ && notify->window == window_->internalWinId())
            published_();
        return false;  // Qt reads the frame from it next
    }

private:
    QPointer<QWidget> window_;
    xcb_atom_t extents_;
    std::function<void()> published_;
};

// Owned by a context object, so the filter goes with it.
class ExtentsWatch : public QObject {
public:
    ExtentsWatch(QObject* context, QWidget* window, xcb_atom_t extents, std::function<void()> changed)
        : QObject(context), filter_(window, extents, [this, changed = std::move(changed)] {
              // Queued: by then Qt has read the new frame.
              QMetaObject::invokeMethod(this, changed, Qt::QueuedConnection);
          })
    {
    }

private:
    ExtentsFilter filter_;
};

}  // namespace

bool requestFrameExtents(QWidget* window)
{
    xcb_connection_t* c = x11Connection();
    if (!c || !window->isWindow())
        return false;
    const auto id = static_cast<xcb_window_t>(window->winId());
    const xcb_atom_t request = atom(c, "_NET_REQUEST_FRAME_EXTENTS");
    const xcb_atom_t extents = atom(c, "_NET_FRAME_EXTENTS");
    if (request == XCB_ATOM_NONE || extents == XCB_ATOM_NONE)
        return false;
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    if (!screen || !supportedByWindowManager(c, screen->root, request))
        return false;
    if (!hasExtents(c, id, extents)) {
        // Watched before asking, so that no answer can slip past.
        QEventLoop answer;
        bool answered = false;
        ExtentsFilter filter(window, extents, [&] {
            answered = true;
            // After Qt has handled the notice too.
            QMetaObject::invokeMethod(&answer, &QEventLoop::quit, Qt::QueuedConnection);
        });
        QTimer deadline;
        deadline.setSingleShot(true);
        QObject::connect(&deadline, &QTimer::timeout, &answer, &QEventLoop::quit);
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = id;
        message.type = request;
        xcb_send_event(c, 0, screen->root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&message));
        xcb_flush(c);
        // The answer, or the bound (kFrameAnswerWaitMs says why); timers and
        // posted events run meanwhile, the user's input waits.
        deadline.start(kFrameAnswerWaitMs);
        answer.exec(QEventLoop::ExcludeUserInputEvents);
        if (!answered)
            return false;
    }
    return window->frameGeometry() != window->geometry();
}

void onFrameExtentsPublished(QWidget* window, QObject* context, std::function<void()> changed)
{
    xcb_connection_t* c = x11Connection();
    if (!c)
        return;
    // Made if need be: the window manager names it only when it first frames a window.
    const xcb_atom_t extents = atom(c, "_NET_FRAME_EXTENTS", false);
    if (extents != XCB_ATOM_NONE)
        new ExtentsWatch(context, window, extents, std::move(changed));
}

#else

bool requestFrameExtents(QWidget* /*window*/)
{
    return false;
}

void onFrameExtentsPublished(QWidget* /*window*/, QObject* /*context*/, std::function<void()> /*changed*/) {}

#endif

}  // namespace toolkit
