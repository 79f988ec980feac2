// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/desktop/filedrop.h"

#include "toolkit/guard.h"

#include <QByteArray>
#include <QDir>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

namespace toolkit {

std::string draggedLeague(const QMimeData* mime)
{
    if (!mime || !mime->hasUrls())
        return {};
    const QList<QUrl> urls = mime->urls();
    if (urls.size() != 1 || !urls.front().isLocalFile())
        return {};
    const QUrl& url = urls.front();
    if (!url.host().isEmpty() && url.host() != QLatin1String("localhost"))
        return {};
    // The name's own bytes, decoded from the URL once: a name that is not
    // UTF-8 stays the name it has on disk, and the checks see what open
    // would see. A NUL would cut the name short of what was checked.
    const QByteArray bytes = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
    if (!bytes.startsWith('/') || bytes.contains('\0') || bytes.size() < 4 ||
        bytes.right(4).toLower() != QByteArrayLiteral(".lea"))
        return {};
    // Latin-1 carries every byte through unchanged; only '/' and '.' matter here.
    return QDir::cleanPath(QString::fromLatin1(bytes)).toLatin1().toStdString();
}

std::string acceptLeagueDrop(QDropEvent* event)
{
    // Always a copy: a file manager must never take a move as leave to
    // delete the user's file.
    std::string name = draggedLeague(event->mimeData());
    if (name.empty() || !(event->possibleActions() & Qt::CopyAction)) {
        event->ignore();
        return {};
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    return name;
}

LeagueDrop::LeagueDrop(QWidget& window, Asker& asker, Open open)
    : QObject(&window), window_(window), asker_(asker), open_(std::move(open))
{
    window.setAcceptDrops(true);
    window.installEventFilter(this);
}

void LeagueDrop::passOnFrom(QWidget* widget)
{
    widget->installEventFilter(this);
}

bool LeagueDrop::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
        return QObject::eventFilter(watched, event);
    auto* drag = static_cast<QDropEvent*>(event);
    if (watched != &window_ && draggedLeague(drag->mimeData()).empty())
        return false;
    const std::string name = acceptLeagueDrop(drag);
    if (type == QEvent::Drop && !name.empty())
        runGuarded(asker_, [this, &name] { open_(name); });
    return true;
}

}  // namespace toolkit
