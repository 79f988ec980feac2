// SPDX-License-Identifier: GPL-3.0-or-later
// Dragging files onto a window as a file manager does, for the windows that
// take a dropped league file.
#pragma once

#include <QCoreApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QStringList>
#include <QUrl>
#include <QWidget>

#include <memory>

namespace filedrag {

// What a file manager offers for these files, given by full name.
inline std::unique_ptr<QMimeData> filesMime(const QStringList& fullNames)
{
    auto mime = std::make_unique<QMimeData>();
    QList<QUrl> urls;
    for (const QString& name : fullNames)
        urls << QUrl::fromLocalFile(name);
    mime->setUrls(urls);
    return mime;
}

// Drags `mime` over the centre of `target` and drops it there; the drop
// comes only when the drag was taken. Returns the action the window chose,
// or Qt::IgnoreAction when it refused.
inline Qt::DropAction dragAndDrop(QWidget* target, const QMimeData& mime,
                                  Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction,
                                  Qt::KeyboardModifiers keys = Qt::NoModifier)
{
    const QPoint at = target->rect().center();
    QDragEnterEvent enter(at, actions, &mime, Qt::LeftButton, keys);
    QCoreApplication::sendEvent(target, &enter);
    if (!enter.isAccepted())
        return Qt::IgnoreAction;
    QDragMoveEvent move(at, actions, &mime, Qt::LeftButton, keys);
    QCoreApplication::sendEvent(target, &move);
    if (!move.isAccepted())
        return Qt::IgnoreAction;
    QDropEvent drop(at, actions, &mime, Qt::LeftButton, keys);
    QCoreApplication::sendEvent(target, &drop);
    return drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
}

}  // namespace filedrag
