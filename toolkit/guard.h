// SPDX-License-Identifier: GPL-3.0-or-later
// The handler guard: every event handler runs through it, so an error that
// escapes a handler is shown in the unhandled-error box and the program goes
// on. No exception ever crosses Qt's event loop.
#pragma once

#include "toolkit/questions/asker.h"

#include <QObject>
#include <QString>

#include <exception>
#include <utility>

namespace toolkit {

void setApplicationTitle(const QString& title);
QString applicationTitle();

// The error's text as the box shows it: a full stop is added when the last
// character sorts after ".".
QString unhandledText(const QString& message);

// Shows the unhandled-error box: the application title as caption, the error
// icon, one "OK".
void showUnhandled(Asker& asker, const QString& message);
void showUnhandled(Asker& asker, const std::exception& error);

template <typename F>
void runGuarded(Asker& asker, F&& handler) noexcept
{
    try {
        std::forward<F>(handler)();
    } catch (const std::exception& error) {
        showUnhandled(asker, error);
    } catch (...) {
        showUnhandled(asker, QStringLiteral("Unknown error"));
    }
}

// connect(sender, signal) to a handler method of a form, through the guard.
// Signal arguments are dropped: handlers read the controls themselves.
template <typename Sender, typename Signal, typename Form>
QMetaObject::Connection onEvent(Sender* sender, Signal signal, Form* form, Asker& asker, void (Form::*handler)())
{
    return QObject::connect(sender, signal, form,
                            [form, &asker, handler] { runGuarded(asker, [form, handler] { (form->*handler)(); }); });
}

}  // namespace toolkit
