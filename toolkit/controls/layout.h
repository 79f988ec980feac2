// SPDX-License-Identifier: GPL-3.0-or-later
// How our windows are laid out: by hand, every control at the place its
// window gives it and every menu item under the name it is known by; the
// fixed-size dialogs framed alike.
#pragma once

#include <QRect>
#include <QString>
#include <Qt>

class QAction;
class QMenu;
class QMenuBar;

namespace toolkit {

// Names a control made for a window and puts it at `geometry`.
template <typename W>
W* placed(W* control, const QString& name, const QRect& geometry)
{
    control->setObjectName(name);
    control->setGeometry(geometry);
    return control;
}

// A menu of a menu bar, and an item of a menu, under the names they are
// known by; the menu's own action goes by its name too.
QMenu* addMenu(QMenuBar* bar, const QString& name, const QString& text);
QAction* addItem(QMenu* menu, const QString& name, const QString& text);

// A fixed-size dialog: a title, the system menu and the close control;
// nothing to resize, minimise or maximise it with.
inline constexpr Qt::WindowFlags kFixedDialogFlags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                                     Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                                                     Qt::MSWindowsFixedSizeDialogHint;

}  // namespace toolkit
