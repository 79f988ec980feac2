// SPDX-License-Identifier: GPL-3.0-or-later
// Every window of the program under a real Wayland compositor (run by
// wayland_test.sh under weston): the windows of fixed size say so
// (minimum = maximum), every other window belongs to the main window
// (its transient parent), a maximise request as Qt's own title bar sends
// it leaves the program running, and the reveal window covers the screen.
// Each window prints "window NAME<tab>TITLE" on stderr, so that the script
// can find its requests in the protocol log.
#include "forms/hoofd_fixture.h"
#include "forms/reveal.h"

#include <QScreen>
#include <QWindow>

#include <cstdio>
#include <functional>

namespace {

// What the compositor told a window: the sizes it gave it, in order.
class GivenSizes : public QObject {
public:
    explicit GivenSizes(QWidget* window) : QObject(window) { window->installEventFilter(this); }
    bool eventFilter(QObject* /*watched*/, QEvent* event) override
    {
        if (event->type() == QEvent::Resize && event->spontaneous())
            sizes << static_cast<QResizeEvent*>(event)->size();
        return false;
    }
    QList<QSize> sizes;
};

// For the script, which finds the window's requests by its title.
void announce(const QWidget& window)
{
    std::fprintf(stderr, "window %s\t%s\n", qPrintable(window.objectName()), qPrintable(window.windowTitle()));
    std::fflush(stderr);
}

}  // namespace

class WaylandTest : public HoofdFixture {
    Q_OBJECT

    toolkit::QtAsker realAsker_;

    // Maximised as Qt's title bar maximises (QWindow::setWindowStates, then
    // the compositor's answer). A window of fixed size comes back at its size;
    // any other is restored by hand. Either way the compositor has answered
    // a request sent after the maximised window was drawn, so it has seen
    // that drawing, and the program is still here.
    void maximiseAndBack(QWidget* window, bool fixed)
    {
        auto* given = new GivenSizes(window);
        const QSize normal = window->size();
        window->windowHandle()->setWindowStates(Qt::WindowMaximized);
        QTRY_VERIFY_WITH_TIMEOUT(!given->sizes.isEmpty() && given->sizes.first().width() > normal.width(), 10000);
        if (!fixed)
            window->windowHandle()->setWindowStates(Qt::WindowNoState);
        QTRY_VERIFY_WITH_TIMEOUT(given->sizes.size() >= 2 && given->sizes.last() == normal, 10000);
        QVERIFY(!(window->windowState() & Qt::WindowMaximized));
        if (fixed)
            QCOMPARE(window->windowHandle()->maximumSize(), window->windowHandle()->minimumSize());
        delete given;
    }

    void writeFiles()
    {
        writeLeague(kDefaultLeague, kTen);
        QVERIFY(dir_->write("readme.txt", "Help text\r\n"));
    }

    static void windows()
    {
        QTest::addColumn<QString>("name");    // objectName of the window that opens
        QTest::addColumn<QString>("opener");  // what opens it: a button, a menu item, a results menu item
        QTest::addColumn<bool>("fixed");
        QTest::newRow("help") << "Help"
                              << "Helpbut" << false;
        QTest::newRow("coming soon") << "Infoform"
                                     << "Infobut" << false;
        QTest::newRow("editor") << "changeform"
                                << "ChangeCreate1" << true;
        QTest::newRow("About box") << "MessageBox"
                                   << "About1" << true;
        QTest::newRow("check a draw") << "TextDialog"
                                      << "checkDrawItem" << false;
        QTest::newRow("reveal") << "RevealWindow"
                                << "revealItem" << false;
    }

    // The program's windows after a draw; the row's window opened as the
    // user opens it, `check` run on it, and the window closed again.
    void withWindowOpen(const std::function<void(TMain&, QWidget*)>& check)
    {
        QFETCH(QString, name);
        QFETCH(QString, opener);
        writeFiles();
        TMain main(realAsker_, clock_);
        THelp help(realAsker_);
        TInfoform info;
        Tchangeform change(asker_);  // its closing question answered by the script
        main.attach(&help, &info, &change);
        announce(main);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        pick(main, 3, 1000);
        if (name == "changeform")
            asker_.answerBox(toolkit::BoxAnswer::No);  // not saved

        bool checked = false;
        QTimer::singleShot(0, &main, [&] {
            auto done = qScopeGuard([&] {
                checked = true;
                if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != &main)
                    modal->close();
            });
            QWidget* window = nullptr;
            QTRY_VERIFY_WITH_TIMEOUT((window = QApplication::activeModalWidget()) != nullptr, 10000);
            QCOMPARE(window->objectName(), name);
            QVERIFY(QTest::qWaitForWindowExposed(window));
            announce(*window);
            check(main, window);
        });
        if (opener == "checkDrawItem" || opener == "revealItem") {
            // From the results menu, as a right click opens it.
            QMenu* menu = rightClick(main, onRow(1));
            action(main, qPrintable(opener))->trigger();
            menu->hide();
        } else if (QAction* item = main.findChild<QAction*>(opener)) {
            item->trigger();
        } else {
            child<QPushButton>(main, qPrintable(opener))->click();
        }
        QTRY_VERIFY_WITH_TIMEOUT(checked, 30000);
    }

private slots:
    // Fixed while normal, as large as the compositor makes it when maximised.
    void mainWindowIsFixedAndMaximises()
    {
        writeFiles();
        TMain main(realAsker_, clock_);
        announce(main);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        QCOMPARE(main.windowHandle()->minimumSize(), main.windowHandle()->maximumSize());
        maximiseAndBack(&main, false);
        QCOMPARE(main.windowHandle()->minimumSize(), main.windowHandle()->maximumSize());
    }

    void secondaryWindowsBelongToTheMainWindow_data() { windows(); }
    void secondaryWindowsBelongToTheMainWindow()
    {
        QFETCH(QString, name);
        QFETCH(bool, fixed);
        withWindowOpen([&](TMain& main, QWidget* window) {
            QCOMPARE(window->windowHandle()->transientParent(), main.windowHandle());
            if (fixed)
                QCOMPARE(window->windowHandle()->minimumSize(), window->windowHandle()->maximumSize());
            if (name == "RevealWindow") {
                // The whole screen, not a maximised window under a panel.
                QTRY_VERIFY(window->windowState() & Qt::WindowFullScreen);
                QTRY_COMPARE_WITH_TIMEOUT(window->geometry(), window->screen()->geometry(), 10000);
            }
        });
    }

    void maximisingLeavesTheProgramRunning_data() { windows(); }
    void maximisingLeavesTheProgramRunning()
    {
        QFETCH(bool, fixed);
        withWindowOpen([&](TMain& /*main*/, QWidget* window) {
            if (!(window->windowState() & Qt::WindowFullScreen))  // the reveal window has nothing to gain
                maximiseAndBack(window, fixed);
        });
    }

    // Whatever the compositor had to say about the requests so far, it has
    // said it once a new window is shown.
    void cleanupTestCase()
    {
        QWidget probe;
        probe.show();
        QVERIFY(QTest::qWaitForWindowExposed(&probe));
    }
};

QTEST_MAIN(WaylandTest)
#include "wayland_test.moc"
