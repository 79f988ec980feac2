// SPDX-License-Identifier: GPL-3.0-or-later
// Where the status bar's panels stand in the two windows that have one, to
// the pixel: their slots of 100 and 150 pixels, the two-pixel gaps between
// them, the last one taking the rest, two pixels of the bar above them.
#include "forms/change.h"
#include "forms/hoofd.h"
#include "support/fixedclock.h"
#include "support/scriptedasker.h"
#include "support/workfolder.h"
#include "toolkit/controls/statusbar.h"

#include <QLabel>
#include <QtTest>

#include <memory>

class StatusBarTest : public QObject {
    Q_OBJECT

private slots:
    void panelsStandWhereTheFormSaysInEachWindow_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<int>("panel");
        QTest::addColumn<QRect>("geometry");  // in the bar: x, y, width, height
        // clang-format off
        QTest::newRow("main window, credit")   << "main" << 0 << QRect(0,   2, 99,  17);
        QTest::newRow("main window, home")     << "main" << 1 << QRect(101, 2, 148, 17);
        QTest::newRow("main window, clubs")    << "main" << 2 << QRect(251, 2, 527, 17);
        QTest::newRow("editor, credit")        << "editor" << 0 << QRect(0,   2, 99,  17);
        QTest::newRow("editor, home")          << "editor" << 1 << QRect(101, 2, 148, 17);
        QTest::newRow("editor, version")       << "editor" << 2 << QRect(251, 2, 128, 17);
        // clang-format on
    }
    void panelsStandWhereTheFormSaysInEachWindow()
    {
        QFETCH(QString, window);
        QFETCH(int, panel);
        QFETCH(QRect, geometry);
        WorkFolder dir;
        QVERIFY(dir.isValid());
        QVERIFY(dir.write(QStringLiteral("belgium first division.lea"), "Genk\r\nGent\r\n"));
        ScriptedAsker asker;
        FixedClock clock{0};
        std::unique_ptr<QWidget> form;
        if (window == "main")
            form = std::make_unique<TMain>(asker, clock);
        else
            form = std::make_unique<Tchangeform>(asker);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        auto* bar = form->findChild<toolkit::StatusBar*>(QStringLiteral("StatusBar1"));
        QVERIFY(bar);
        QCOMPARE(bar->panelCount(), 3);
        QCOMPARE(bar->panel(panel)->geometry(), geometry);
    }
};

QTEST_MAIN(StatusBarTest)
#include "statusbar_test.moc"
