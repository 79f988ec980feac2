// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/controls/pushbutton.h"

#include <QKeyEvent>

namespace toolkit {

// Plain Enter becomes a click here, while other keys, Space included, go on to QPushButton.
PushButton::PushButton(const QString& caption, QWidget* parent) : QPushButton(caption, parent)
{
    setAutoDefault(false);
}

void PushButton::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Keypad Enter carries KeypadModifier, so that bit is masked off; repeats from a held key skip
    // this click.
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && !event->isAutoRepeat()) {
        click();
        event->accept();
        return;
    }
    QPushButton::keyPressEvent(event);
}

}  // namespace toolkit
