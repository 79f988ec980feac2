// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/controls/layout.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace toolkit {

// Menus and items are made by the bar or menu they belong to, which owns them, and then named;
// callers get pointers to use, not delete.
QMenu* addMenu(QMenuBar* bar, const QString& name, const QString& text)
{
    QMenu* menu = bar->addMenu(text);
    menu->setObjectName(name);
    menu->menuAction()->setObjectName(name);
    return menu;
}

QAction* addItem(QMenu* menu, const QString& name, const QString& text)
{
    QAction* item = menu->addAction(text);
    item->setObjectName(name);
    return item;
}

}  // namespace toolkit
