// SPDX-License-Identifier: GPL-3.0-or-later
// A window's control by the object name it is known by, for the tests and
// the picture tool. A missing one ends the run at once, naming both: every
// check after it would fail less clearly.
#pragma once

#include <QObject>
#include <QString>
#include <QWidget>
#include <QtGlobal>

template <typename T = QWidget>
T* child(const QObject& window, const QString& name)
{
    T* found = window.findChild<T*>(name);
    if (!found)
        qFatal("%s has no control %s", qPrintable(window.objectName()), qPrintable(name));
    return found;
}
