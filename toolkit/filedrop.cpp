// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/filedrop.h"

#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

namespace toolkit {

QString draggedLeague(const QMimeData* mime)
{
    if (!mime || !mime->hasUrls())
        return {};
    const QList<QUrl> urls = mime->urls();
    if (urls.size() != 1 || !urls.front().isLocalFile())
        return {};
    const QString name = urls.front().toLocalFile();
    if (!name.endsWith(QLatin1String(".lea"), Qt::CaseInsensitive))
        return {};
    return QDir::cleanPath(QFileInfo(name).absoluteFilePath());
}

QString acceptLeagueDrop(QDropEvent* event)
{
    // Always a copy: a file manager must never take a move as leave to
    // delete the user's file.
    QString name = draggedLeague(event->mimeData());
    if (name.isEmpty() || !(event->possibleActions() & Qt::CopyAction)) {
        event->ignore();
        return {};
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    return name;
}

}  // namespace toolkit
