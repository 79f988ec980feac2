// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/menukeys.h"

#include <QAction>
#include <QMenuBar>
#include <QShortcut>

namespace toolkit {

QShortcut* openMenuBarWithF10(QMenuBar* bar)
{
    // The window is looked up once, here, so the bar must already be inside it.
    auto* key = new QShortcut(QKeySequence(Qt::Key_F10), bar->window());
    key->setObjectName(QStringLiteral("MenuBarKey"));
    key->setContext(Qt::WindowShortcut);
    // With the bar as context, the connection ends when the bar is destroyed, and the captured
    // pointer is not used after that.
    QObject::connect(key, &QShortcut::activated, bar, [bar] {
        for (QAction* menu : bar->actions())
            if (menu->isVisible() && menu->isEnabled() && !menu->isSeparator()) {
                bar->setActiveAction(menu);  // opens it
                return;
            }
    });
    return key;
}

}  // namespace toolkit
