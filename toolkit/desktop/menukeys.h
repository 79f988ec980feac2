// SPDX-License-Identifier: GPL-3.0-or-later
// A window's menu bar from the keyboard: F10 opens its first menu, as in GTK
// and KDE programs, and once Alt has put the bar in keyboard mode the menu
// the arrows stand on is framed, so the user sees that Alt did something.
// Alt and the "&" letters work as before. Menus must be added first: a menu
// opened by Right or Left is told to assistive technology.
#pragma once

class QMenuBar;

namespace toolkit {

void addMenuBarKeys(QMenuBar* bar);

}  // namespace toolkit
