// SPDX-License-Identifier: GPL-3.0-or-later
// A key on whatever has the focus, as the keyboard would deliver it: the
// open popup menu first, then the focused control, then the active window.
#pragma once

#include <QApplication>
#include <QWidget>
#include <QtTest>

inline void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget* target = QApplication::activePopupWidget();
    if (!target)
        target = QApplication::focusWidget();
    if (!target)
        target = QApplication::activeWindow();
    QVERIFY2(target, "nothing to type into");
    QTest::keyClick(target, key, modifiers);
}
