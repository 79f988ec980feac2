// SPDX-License-Identifier: GPL-3.0-or-later
// The name a task bar or an iconified window shows, apart from the caption.
#pragma once

#include <QString>

class QWidget;

namespace toolkit {

// Qt gives X11 only _NET_WM_ICON_NAME; older window managers and task bars
// read WM_ICON_NAME, which is set here as well (once the window exists).
void setTaskBarName(QWidget& window, const QString& name);

}  // namespace toolkit
