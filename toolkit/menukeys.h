// SPDX-License-Identifier: GPL-3.0-or-later
// F10 opens a window's menu bar on its first menu, as in GTK and KDE
// programs; Alt and the "&" letters still work as before.
#pragma once

class QMenuBar;
class QShortcut;

namespace toolkit {

QShortcut* openMenuBarWithF10(QMenuBar* bar);

}  // namespace toolkit
