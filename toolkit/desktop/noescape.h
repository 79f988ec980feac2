// SPDX-License-Identifier: GPL-3.0-or-later
// Escape does nothing in a window that closes only by its Close button and
// its close control. A dialog would take Escape as "reject" and close; this
// filter eats the key once it reaches the window, so a control that uses
// Escape itself (an open list, a menu) still gets it first.
#pragma once

#include <QDialog>
#include <QEvent>
#include <QKeyEvent>
#include <QObject>

namespace toolkit {

class NoEscape : public QObject {
public:
    // Owned by `window`; watches its key presses for as long as it lives.
    explicit NoEscape(QDialog* window) : QObject(window) { window->installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == parent() && event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->matches(QKeySequence::Cancel)) {
            event->accept();
            return true;
        }
        return false;
    }
};

}  // namespace toolkit
