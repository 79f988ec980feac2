// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's results menu as a person reaches it, for the tests and
// the picture tool alike.
#pragma once

#include "forms/hoofd.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QMenu>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QWidget>

// A right click at a point of the client area, delivered to the control that
// lies on top there, as the mouse would. Returns the results menu.
inline QMenu* rightClickResults(const TMain& main, QPoint at)
{
    QWidget* client = main.centralWidget();
    QWidget* target = client->childAt(at);
    if (!target)
        target = client;
    const QPoint local = target->mapFrom(client, at);
    QContextMenuEvent event(QContextMenuEvent::Mouse, local, target->mapToGlobal(local));
    QCoreApplication::sendEvent(target, &event);
    return main.findChild<QMenu*>(QStringLiteral("resultsMenu"));
}

// The menu's lines as shown, a separator as "--".
inline QStringList shownItems(const QMenu& menu)
{
    QStringList items;
    for (const QAction* item : menu.actions())
        if (item->isVisible())
            items << (item->isSeparator() ? QStringLiteral("--") : item->text());
    return items;
}
