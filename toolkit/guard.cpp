// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/guard.h"

#include "toolkit/textcodec.h"

#include <QCoreApplication>
#include <new>

namespace toolkit {

// Kept once, as Qt's application name. Not the display name: Qt would append
// that to every window caption.
void setApplicationTitle(const QString& title)
{
    QCoreApplication::setApplicationName(title);
}

QString applicationTitle()
{
    return QCoreApplication::applicationName();
}

QString unhandledText(const QString& message)
{
    if (!message.isEmpty() && message.back() > QLatin1Char('.'))
        return message + QLatin1Char('.');
    return message;
}

void showUnhandled(Asker& asker, const QString& message)
{
    try {
        asker.askBox(BoxRequest{BoxKind::Error, applicationTitle(), unhandledText(message), BoxButton::Ok});
    } catch (...) {
        // Nothing sensible is left to do if the box itself fails.
    }
}

void showUnhandled(Asker& asker, const std::exception& error)
{
    // The library's own text for it means nothing to a user.
    if (dynamic_cast<const std::bad_alloc*>(&error))
        showUnhandled(asker, QStringLiteral("Not enough memory to finish this action"));
    else
        showUnhandled(asker, decodeText(error.what()));
}

}  // namespace toolkit
