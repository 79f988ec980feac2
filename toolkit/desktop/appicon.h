// SPDX-License-Identifier: GPL-3.0-or-later
// The application's icon, at every size the desktop may ask for.
#pragma once

#include <QIcon>

namespace toolkit {

inline constexpr int kAppIconSizes[] = {16, 32, 48, 64, 128, 256};

// Made from pixels the build decoded: Qt's X11 platform converts every size
// of the icon when the first window is made, so decoding them lazily would
// still decode them all before the main window shows.
QIcon applicationIcon();

}  // namespace toolkit
