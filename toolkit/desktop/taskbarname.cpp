// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/desktop/taskbarname.h"

#include <QGuiApplication>
#include <QWidget>

#if defined(TEAMPICKER_HAVE_XCB) && QT_CONFIG(xcb)
#include <xcb/xcb.h>

#include <cstdint>
#endif

namespace toolkit {

void setTaskBarName(QWidget& window, const QString& name)
{
    window.setWindowIconText(name);
#if defined(TEAMPICKER_HAVE_XCB) && QT_CONFIG(xcb)
    // Null on any platform but X11, Wayland for one, where the icon text set above is all that
    // happens.
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection() || !window.isWindow())
        return;
    // WM_ICON_NAME is Latin-1 (type STRING); what it cannot hold is left out.
    const QByteArray latin1 = name.toLatin1();
    // winId() creates the native window if there is none yet; format 8 makes the length a count of
    // bytes.
    xcb_change_property(x11->connection(), XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window.winId()),
                        XCB_ATOM_WM_ICON_NAME, XCB_ATOM_STRING, 8, static_cast<std::uint32_t>(latin1.size()),
                        latin1.constData());
    // xcb only queues the request; unflushed, it could wait in the buffer until something else
    // sends it.
    xcb_flush(x11->connection());
#endif
}

}  // namespace toolkit
