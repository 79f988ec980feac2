/*
 * Runs the main window TMain through its real controls and compares what a user would see:
 * geometry, lists, counts, drawn clubs, menus, clipboard and dialogs. Most tests write a league
 * file into a new folder, make the window, act on it, and read the labels and lists back. They
 * share three things: the folder, a scripted asker that answers dialogs and records the requests,
 * and a fixed clock whose time decides the draw. The league has to be written before the window is
 * made, because the window loads it at once. Likewise, answers are queued and the clock set before
 * the action that uses them.
 */
#include "forms/change.h"
#include "forms/helppas.h"
#include "forms/hoofd.h"
#include "forms/info.h"
#include "support/filedrag.h"
#include "support/ink.h"
#include "support/scriptedasker.h"
#include "support/workfolder.h"
#include "toolkit/guard.h"
#include "toolkit/listbox.h"
#include "toolkit/qtasker.h"
#include "toolkit/statusbar.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QStatusBar>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <memory>
#include <set>

namespace {

// The league that the window looks for at start. When the file is absent the window asks for
// another one, so a test that writes no such file must queue a file answer first.
const QString kDefaultLeague = QStringLiteral("belgium first division.lea");

// The eighteen clubs of a first division, in file order, and as the lists must show them.
const QByteArrayList kBelgianFile{
    "Zulte Waregem", "club brugge", "KRC Genk", "Anderlecht", "Standard Luik", "KAA Gent",
    "Sporting Charleroi", "Antwerp", "Oud-Heverlee Leuven", "kv mechelen", "Cercle Brugge",
    "Sint-Truiden", "KV Kortrijk", "Eupen", "OH Leuven B", "Westerlo", "beerschot", "Union SG",
};
// The order ignores case, so "beerschot" stands between "Antwerp" and "Cercle Brugge". Row numbers
// given to selectRows and chooseTeams count from 0 in this order, not in file order: rows 1, 6 and
// 12 are Antwerp, KAA Gent and Sint-Truiden.
const QStringList kBelgianSorted{
    "Anderlecht", "Antwerp", "beerschot", "Cercle Brugge", "club brugge", "Eupen",
    "KAA Gent", "KRC Genk", "KV Kortrijk", "kv mechelen", "OH Leuven B", "Oud-Heverlee Leuven",
    "Sint-Truiden", "Sporting Charleroi", "Standard Luik", "Union SG", "Westerlo", "Zulte Waregem",
};

// Shown sorted, these are Aalst, Anderlecht, Antwerp, Beveren, Brugge, Charleroi, Genk, Gent,
// Lokeren, Mechelen. The expected clubs of the draw at midnight rest on that order, so adding or
// renaming a club changes them.
const QByteArrayList kTen{"Mechelen", "Genk", "Aalst", "Lokeren", "Gent",
                          "Brugge", "Anderlecht", "Charleroi", "Beveren", "Antwerp"};

// The top of each result row in client coordinates. The index counts from 0 and players from 1, so
// player k stands at kRowTops[k - 1].
constexpr const auto& kRowTops = TMain::kRowTops;

// Milliseconds since midnight, as the clock takes them: 20:15:03.250 gives 72,903 seconds and so
// 72,903,250. Nothing is checked, so the caller keeps to real times of day; the last one,
// 23:59:59.999, is 86,399,999.
std::uint32_t msOfDay(int h, int m, int s, int ms) { return ((h * 60u + m) * 60u + s) * 1000u + ms; }

// Reads the rows through the model, so rows that are scrolled out of view are included and the
// window need not be shown.
QStringList rowsOf(const toolkit::ListBox* list)
{
    QStringList rows;
    const QAbstractItemModel* model = list->model();
    for (int r = 0; r < model->rowCount(); ++r)
        rows << model->index(r, 0).data().toString();
    return rows;
}

// Returns a button's text raw, with its shortcut mark, as in "&Close". Lists, frames and the
// slider give a null string, which compares equal to the empty text in the layout table.
QString textOf(const QWidget* widget)
{
    if (auto* label = qobject_cast<const QLabel*>(widget))
        return label->text();
    if (auto* button = qobject_cast<const QAbstractButton*>(widget))
        return button->text();
    return {};
}

}  // namespace

// The private members are helpers; the private slots are what Qt Test calls. It runs init before
// and cleanup after every test row, and takes a slot ending in _data as the table for its
// namesake. A helper declared among the slots would be run as a test.
class HoofdTest : public QObject {
    Q_OBJECT

private:
    // Held by pointer so that init can give every test a new folder and cleanup can let go of the
    // old one.
    std::unique_ptr<WorkFolder> dir_;
    // Answers are used in the order queued, and what the window asked is kept in fileRequests,
    // textRequests and boxRequests. Windows made by makeMain use this very object, since tests go
    // on queuing answers after the window exists.
    ScriptedAsker asker_;
    // Stands in for the time of day, in milliseconds. The window reads it when a draw is made, so
    // the same value with the same teams and players gives the same clubs, and the value also
    // appears in the draw's note.
    draw::FixedClock clock_{0};

    QString path(const QString& name) const { return dir_->filePath(name); }

    // Writes the bytes as given, one name per line, so a test can choose the encoding itself. The
    // file is closed when the function returns, before a window reads it. A failed QVERIFY leaves
    // this helper, not the calling test.
    void writeLeague(const QString& name, const QByteArrayList& names) const
    {
        QFile file(path(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        for (const QByteArray& n : names)
            file.write(n + "\r\n");
    }

    // The main window as the program makes it, in the test's folder.
    std::unique_ptr<TMain> makeMain() { return std::make_unique<TMain>(asker_, clock_); }

    // Finds a control by object name and by class: asking for a QSlider finds nothing if the
    // control of that name is something else. On a miss it prints the name and returns null, so
    // the log tells which control was wanted.
    template <typename T = QWidget>
    static T* child(const TMain& main, const char* name)
    {
        T* widget = main.findChild<T*>(QString::fromLatin1(name));
        if (!widget)
            qWarning("no child %s", name);
        return widget;
    }

    // The texts of the 16 rows. Players count from 1 and the list from 0, so player k is at index
    // k - 1. A row without a club holds one blank, not an empty string, which is why tests compare
    // with " ".
    static QStringList results(const TMain& main)
    {
        QStringList texts;
        for (int k = 1; k <= TMain::kPlayerRows; ++k)
            texts << main.keuze(k)->text();
        return texts;
    }

    // Adds the rows to the selection without clearing it first, so rows from an earlier call stay
    // selected.
    static void selectRows(const TMain& main, const QList<int>& rows)
    {
        auto* list = child<toolkit::ListBox>(main, "AvailableList");
        for (int r : rows)
            list->selectionModel()->select(list->model()->index(r, 0), QItemSelectionModel::Select);
    }

    // Replaces the selected teams by the rows marked in AvailableList. With an empty list and
    // nothing marked before, it empties SelectedList and so disables Pick.
    static void chooseTeams(const TMain& main, const QList<int>& rows)
    {
        selectRows(main, rows);
        child<QPushButton>(main, "Select")->click();
    }

    // Draws for the given players at the given time. The clock is set before the click because the
    // draw takes its time then. With fewer teams than players the window lowers the bar, and while
    // Pick is disabled the click does nothing.
    void pick(const TMain& main, int players, std::uint32_t at)
    {
        child<QSlider>(main, "Playersbar")->setValue(players);
        clock_.set(at);
        child<QPushButton>(main, "Pick")->click();
    }

    // A right click at a point of the client area, delivered to the control
    // that lies on top there, as the mouse would. Returns the results menu.
    static QMenu* rightClick(const TMain& main, QPoint at)
    {
        QWidget* client = main.centralWidget();
        QWidget* target = client->childAt(at);
        // Where no control lies, childAt returns null and the click belongs to the client area
        // itself.
        if (!target)
            target = client;
        const QPoint local = target->mapFrom(client, at);
        QContextMenuEvent event(QContextMenuEvent::Mouse, local, target->mapToGlobal(local));
        // The event is handled before sendEvent returns, so the caller can look at the menu at
        // once. A control that ignores it passes it on to its parent, as Qt does with context menu
        // events.
        QCoreApplication::sendEvent(target, &event);
        // The menu is returned whether or not it opened, so a test that cares has to look at
        // isVisible().
        return main.findChild<QMenu*>(QStringLiteral("PopupMenu1"));
    }
    // The names start at x 36 and are 13 pixels high, so this point lies just inside the name's
    // left edge, near the middle of the line.
    static QPoint onRow(int k) { return {40, kRowTops[k - 1] + 6}; }
    static QAction* action(const TMain& main, const char* name) { return child<QAction>(main, name); }

    // Draws player k again through the results menu; false when the item was disabled.
    static bool reroll(const TMain& main, int k)
    {
        QMenu* menu = rightClick(main, onRow(k));
        QAction* item = action(main, "Reroll1");
        // QCOMPARE leaves its function with a plain return when it fails, which does not compile
        // in a function returning bool. The lambda, called on the spot, gives it a void function
        // to leave.
        [&] { QCOMPARE(item->text(), QString("Draw again for player %1").arg(k)); }();
        // Read before the trigger, because drawing again may change the item's state. Triggering a
        // disabled action does nothing, so the call below needs no condition.
        const bool enabled = item->isEnabled();
        item->trigger();
        menu->hide();
        return enabled;
    }

    // The draw's note as the results menu shows it in its first, disabled
    // lines; screen readers get the same as the results column's description.
    static QString note(const TMain& main)
    {
        // Gathers the visible note lines. Before the first draw neither shows and the result is
        // empty; after a draw there is one line, and after a reroll a second one, joined by a line
        // break.
        QStringList lines;
        for (const char* name : {"DrawNote1", "DrawNote2"}) {
            const QAction* line = action(main, name);
            [&] { QVERIFY(!line->isEnabled()); }();
            if (line->isVisible())
                lines << line->text();
        }
        const QString shown = lines.join(QLatin1Char('\n'));
        // Checked whenever a test reads the note, so the menu and the description for screen
        // readers cannot drift apart unnoticed.
        [&] { QCOMPARE(child(main, "Bevel1")->accessibleDescription(), shown); }();
        [&] { QVERIFY(child(main, "Bevel1")->toolTip().isEmpty()); }();
        return shown;
    }

    // Puts a known text on the clipboard first. If that text comes back, the key press copied
    // nothing; any other result was put there by the window. The window must be active, so tests
    // call showActive before this.
    static QString clipboardAfterCtrlC(QWidget* focus)
    {
        QGuiApplication::clipboard()->setText(QStringLiteral("left by the user"));
        focus->setFocus();
        QTest::keyClick(focus, Qt::Key_C, Qt::ControlModifier);
        return QGuiApplication::clipboard()->text();
    }

    // Setting the focus and sending shortcuts work reliably in an active window, so this waits
    // until the window system has made it so.
    void showActive(TMain& main)
    {
        main.show();
        main.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&main));
    }

    // Turns names in the test's folder into the data of a file drag. The files need not exist,
    // which lets a test drop a missing one. The qualified call is needed because this member hides
    // the function of the same name.
    std::unique_ptr<QMimeData> filesMime(const QStringList& names) const
    {
        QStringList fullNames;
        for (const QString& name : names)
            fullNames << path(name);
        return filedrag::filesMime(fullNames);
    }

private slots:
    // Set once, before any window is made. The box for an unhandled error uses this title as its
    // caption.
    void initTestCase() { toolkit::setApplicationTitle(QStringLiteral("Veldor Team Picker")); }

    void init()
    {
        dir_ = std::make_unique<WorkFolder>();
        QVERIFY(dir_->isValid());
        // A new asker also forgets the recorded requests, so the counts that tests compare start
        // from zero.
        asker_ = ScriptedAsker();
        clock_.set(0);
    }

    // Runs after every test, also after a failed one. A dialog that no answer was queued for, or
    // an answer that no dialog took, fails the test here, so tests need not count dialogs that
    // they do not expect.
    void cleanup()
    {
        QCOMPARE(asker_.unanswered, 0);
        QVERIFY(asker_.allAnswersUsed());
        dir_.reset();
    }

    // ---- layout -------------------------------------------------------

    void controlsStandWhereTheLayoutPutsThem_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind");
        // Width -1: as wide as its text. Labels size themselves to their text, which
        // in the layout's own font gives Label1 77, Label2 78, Label19 77, the
        // counts 12 and Label20 6 pixels.
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QString>("text");

        const auto& tops = TMain::kRowTops;
        // Uses the control's name twice: as the tag of the row, so that a failure names the
        // control, and as the name to look up.
        auto row = [](const QString& name, const char* kind, QRect geometry, const QString& text) {
            QTest::newRow(qPrintable(name)) << name << QString::fromLatin1(kind) << geometry << text;
        };
        row("Label1", "QLabel", {384, 144, -1, 13}, "Selected Teams");
        row("Label2", "QLabel", {592, 144, -1, 13}, "Available Teams");
        for (int k = 1; k <= 16; ++k)
            row(QString("Keuze%1").arg(k), "QLabel", {36, tops[k - 1], -1, 13}, " ");
        // The league of this test has ten teams and all of them start out selected, so both counts
        // read 10.
        row("SeAantal", "QLabel", {368, 144, -1, 13}, "10");
        row("AvAantal", "QLabel", {576, 144, -1, 13}, "10");
        // Label1 and Label2 are the headings, so the player numbers begin at Label3: player 1 has
        // Label3 with "1:" and player 16 has Label18 with "16:".
        for (int k = 1; k <= 16; ++k)
            row(QString("Label%1").arg(k + 2), "QLabel", {12, tops[k - 1], -1, 13}, QString("%1:").arg(k));
        row("Bevel1", "QFrame", {8, 136, 241, 313}, "");
        row("Bevel2", "QFrame", {304, 136, 449, 313}, "");
        row("Label19", "QLabel", {312, 56, -1, 13}, "Players selected");
        row("Label20", "QLabel", {296, 56, -1, 13}, "1");
        row("Playersbar", "QSlider", {23, 72, 680, 33}, "");
        row("Panel1", "QLabel", {31, 0, 680, 49}, "Veldor Teampicker");
        row("StatusBar1", "toolkit::StatusBar", {0, 506, 778, 19}, "");
        row("SelectedList", "toolkit::ListBox", {344, 163, 150, 280}, "");
        row("AvailableList", "toolkit::ListBox", {568, 163, 150, 280}, "");
        row("Select", "toolkit::PushButton", {512, 224, 33, 33}, "<--");
        row("Helpbut", "toolkit::PictureButton", {72, 464, 97, 33}, "Help");
        row("Infobut", "toolkit::PictureButton", {186, 464, 97, 33}, "Info");
        row("Pick", "toolkit::PictureButton", {300, 464, 97, 33}, "Pick");
        row("LoadBut", "toolkit::PictureButton", {414, 464, 97, 33}, "Load League");
        row("BitBtn2", "toolkit::PictureButton", {528, 464, 97, 33}, "&Close");
    }
    void controlsStandWhereTheLayoutPutsThem()
    {
        QFETCH(QString, name);
        QFETCH(QString, kind);
        QFETCH(QRect, geometry);
        QFETCH(QString, text);
        writeLeague(kDefaultLeague, kTen);
        auto main = makeMain();
        auto* widget = child(*main, qPrintable(name));
        QVERIFY(widget);
        // The table's coordinates belong to the client area, so every control has to be its direct
        // child; inside another parent the same geometry would mean another place.
        QCOMPARE(widget->parentWidget(), main->centralWidget());
        QCOMPARE(QString::fromLatin1(widget->metaObject()->className()), kind);
        QCOMPARE(textOf(widget), text);
        // For a label the width is measured with the font in use, so the check does not depend on
        // the fonts installed.
        if (geometry.width() < 0)
            geometry.setWidth(widget->fontMetrics().horizontalAdvance(text));
        QCOMPARE(widget->geometry(), geometry);
    }

    // Short counts stand where the layout puts them; longer ones grow to the
    // left into the free space and never reach their headings.
    void countsNeverRunIntoTheirHeadings_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("atItsPlace");
        QTest::newRow("9") << 9 << true;
        QTest::newRow("10") << 10 << true;
        QTest::newRow("150") << 150 << false;
        QTest::newRow("1000000") << 1000000 << false;
    }
    void countsNeverRunIntoTheirHeadings()
    {
        QFETCH(int, count);
        QFETCH(bool, atItsPlace);
        {
            // Empty names: a million of them load quickly.
            QFile file(path(kDefaultLeague));
            QVERIFY(file.open(QIODevice::WriteOnly));
            // One line feed makes one empty name, so the number of bytes is the number of teams.
            // The block around this closes the file before the window reads it.
            QCOMPARE(file.write(QByteArray(count, '\n')), qint64(count));
        }
        auto main = makeMain();
        // Asks the list for its count instead of collecting the rows with rowsOf, which would
        // build a million strings in the largest case.
        QCOMPARE(child<toolkit::ListBox>(*main, "AvailableList")->list().count(), std::size_t(count));
        struct Count {
            const char* name;
            const char* heading;
            int left;
            int limit;  // what lies to its left on the same line ends before this
        };
        // SeAantal may grow left as far as the edge of Bevel2, which begins at 304. AvAantal has
        // Label1 on its left, which starts at 384 and takes up to 78 pixels, so it must stay
        // beyond 462.
        const Count counts[] = {{"SeAantal", "Label1", 368, 305}, {"AvAantal", "Label2", 576, 384 + 78}};
        for (const Count& c : counts) {
            auto* label = child<QLabel>(*main, c.name);
            const QRect heading = child(*main, c.heading)->geometry();
            QCOMPARE(label->text(), QString::number(count));
            QCOMPARE(label->width(), label->fontMetrics().horizontalAdvance(label->text()));
            QCOMPARE(label->y(), 144);
            QVERIFY2(label->geometry().right() < heading.left(),
                     qPrintable(QString("%1 ends at %2, its heading starts at %3")
                                    .arg(c.name).arg(label->geometry().right()).arg(heading.left())));
            // One and two digits fit at the fixed place. A longer number moves the label's left
            // edge away from it, but not past the limit.
            if (atItsPlace)
                QCOMPARE(label->x(), c.left);
            else
                QVERIFY(label->x() < c.left && label->x() > c.limit);
        }

        // A count that shrinks again goes back to its place.
        child<QPushButton>(*main, "Select")->click();
        // Nothing was marked in AvailableList, so the click above emptied SelectedList. The short
        // "0" must not stay where the long number had pushed the label.
        QCOMPARE(child<QLabel>(*main, "SeAantal")->text(), QString("0"));
        QCOMPARE(child<QLabel>(*main, "SeAantal")->x(), 368);
    }

    void laterControlsLieOnTopWindowedOnesAboveLabels()
    {
        writeLeague(kDefaultLeague, kTen);
        auto main = makeMain();
        QStringList order;
        // Qt keeps a parent's children in stacking order, the last one on top, so comparing their
        // order checks which control covers which. Children that are not widgets are left out
        // because they have no place on screen.
        for (QObject* o : main->centralWidget()->children())
            if (o->isWidgetType())
                order << o->objectName();
        QStringList expected{"Label1", "Label2"};
        for (int k = 1; k <= 16; ++k)
            expected << QString("Keuze%1").arg(k);
        expected << "SeAantal" << "AvAantal";
        for (int k = 3; k <= 18; ++k)
            expected << QString("Label%1").arg(k);
        expected << "Bevel1" << "Bevel2" << "Label19" << "Label20" << "Playersbar" << "Panel1" << "StatusBar1"
                 << "SelectedList" << "AvailableList" << "Select" << "Helpbut" << "Infobut" << "Pick" << "LoadBut"
                 << "BitBtn2";
        QCOMPARE(order, expected);
    }

    void windowHasAFixedClientAreaBelowTheMenuBar()
    {
        writeLeague(kDefaultLeague, kTen);
        auto main = makeMain();
        // Where the program puts it; the offscreen screen clamps it once shown.
        QCOMPARE(main->pos(), QPoint(-2, 25));
        main->show();
        QVERIFY(QTest::qWaitForWindowExposed(main.get()));
        QCOMPARE(main->windowTitle(), QString("Veldor Team  Picker v2.0"));
        const QWidget* client = main->centralWidget();
        // The height of the menu bar depends on style and font, so it is measured, and the window
        // must be that much higher than the client area of 525.
        const int menuHeight = main->menuBar()->height();
        QVERIFY(menuHeight > 0);
        QCOMPARE(main->menuBar()->geometry(), QRect(0, 0, 778, menuHeight));
        QCOMPARE(client->geometry(), QRect(0, menuHeight, 778, 525));
        QCOMPARE(main->size(), QSize(778, menuHeight + 525));
        // Not resizable by dragging: another size in the normal state is undone.
        const QSize normal(778, menuHeight + 525);
        QCOMPARE(main->minimumSize(), normal);
        main->resize(900, 700);
        // The old size comes back through later events and not within resize(), so the check has
        // to wait for it.
        QTRY_COMPARE(main->size(), normal);
        // Yet it maximises (a window manager offers that only when the
        // maximum size is larger), and the controls keep their places.
        QVERIFY(main->maximumSize().width() > 778 && main->maximumSize().height() > normal.height());
        const QRect close = child<QWidget>(*main, "BitBtn2")->geometry();
        main->showMaximized();
        QTRY_VERIFY(main->isMaximized());
        QTRY_VERIFY(main->width() > 778);
        // The additional space of a maximised window stays empty: the client area keeps its size
        // and its place below the menu bar.
        QCOMPARE(client->geometry(), QRect(0, menuHeight, 778, 525));
        QCOMPARE(child<QWidget>(*main, "BitBtn2")->geometry(), close);
        main->showNormal();
        QTRY_COMPARE(main->size(), normal);
        const Qt::WindowFlags flags = main->windowFlags();
        QVERIFY(flags.testFlag(Qt::WindowSystemMenuHint));
        QVERIFY(flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(flags.testFlag(Qt::WindowMaximizeButtonHint));
        QCOMPARE(main->findChild<QStatusBar*>(), nullptr);  // the status bar is ours, inside the client area
    }

    void menuBarHoldsTheLeagueAndInfoMenus()
    {
        writeLeague(kDefaultLeague, kTen);
        auto main = makeMain();
        QCOMPARE(main->menuBar()->objectName(), QString("MainMenu1"));
        QStringList seen;
        // Flattens the menus into lines, with the items indented below their menu, so that one
        // comparison covers names, texts and order. It takes the menu of every entry in the bar,
        // so an entry without one would need its own branch here.
        for (QAction* top : main->menuBar()->actions()) {
            seen << QString("%1 \"%2\"").arg(top->menu()->objectName(), top->text());
            for (QAction* item : top->menu()->actions())
                seen << QString("  %1 \"%2\"").arg(item->objectName(), item->text());
        }
        QCOMPARE(seen, (QStringList{"File1 \"League\"", "  Open1 \"Load\"", "  ChangeCreate1 \"Change/Create\"",
                                    "Info1 \"Info\"", "  Help1 \"Help\"", "  ComingSoon1 \"Coming Soon\"",
                                    "  About1 \"About ...\""}));
    }

    void tabMovesThroughTheControlsInOrder()
    {
        writeLeague(kDefaultLeague, kTen);
        auto main = makeMain();
        main->show();
        QVERIFY(QTest::qWaitForWindowExposed(main.get()));
        QCOMPARE(main->focusWidget(), child(*main, "SelectedList"));
        QStringList order;
        QWidget* w = main->focusWidget();
        // The focus chain is a ring through all widgets of the window, labels included, so the
        // loop ends when it is back at its start. What Tab would pass over is filtered out:
        // widgets without tab focus, and disabled or hidden ones. The window must be shown for
        // isVisible() to hold.
        do {
            if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisible())
                order << w->objectName();
            w = w->nextInFocusChain();
        } while (w != main->focusWidget());
        QCOMPARE(order, (QStringList{"SelectedList", "AvailableList", "Playersbar", "Select", "Helpbut", "Infobut",
                                     "Pick", "LoadBut", "BitBtn2"}));
    }

    void controlSettings()
    {
        writeLeague(kDefaultLeague, kTen);
        auto main = makeMain();
        auto* bar = child<QSlider>(*main, "Playersbar");
        QCOMPARE(bar->orientation(), Qt::Horizontal);
        QCOMPARE(bar->minimum(), 1);
        QCOMPARE(bar->maximum(), 16);
        QCOMPARE(bar->value(), 1);
        QCOMPARE(bar->tickPosition(), QSlider::TicksBelow);
        QCOMPARE(bar->tickInterval(), 1);
        QCOMPARE(bar->singleStep(), 1);
        // This step decides how far Page Up, Page Down and a click beside the thumb move the bar.
        QCOMPARE(bar->pageStep(), 2);

        auto* selected = child<toolkit::ListBox>(*main, "SelectedList");
        auto* available = child<toolkit::ListBox>(*main, "AvailableList");
        QCOMPARE(selected->selectionMode(), QAbstractItemView::SingleSelection);
        QCOMPARE(available->selectionMode(), QAbstractItemView::ExtendedSelection);
        QCOMPARE(selected->sizeHintForRow(0), 13);
        QCOMPARE(available->sizeHintForRow(0), 13);

        // Searches the whole window, so a tooltip added to any other widget makes this fail.
        QStringList tipped;
        for (QWidget* w : main->findChildren<QWidget*>())
            if (!w->toolTip().isEmpty())
                tipped << w->objectName();
        QCOMPARE(tipped, QStringList{"AvailableList"});
        QCOMPARE(available->toolTip(), QString("use CTRL and SHIFT to multiselect"));

        auto* panel = child<QLabel>(*main, "Panel1");
        QCOMPARE(panel->alignment(), Qt::AlignCenter);
        QCOMPARE(panel->font().pixelSize(), 35);
        QVERIFY(panel->font().weight() >= QFont::Bold);
        const QImage painted = panel->grab().toImage();
        // This point is inside the border, which is two pixels deep, so it shows the panel's
        // background and not an edge.
        QCOMPARE(QColor(painted.pixel(5, 5)), QColor(0, 106, 0));
        QCOMPARE(panel->palette().color(QPalette::WindowText), QColor(Qt::yellow));
        // Raised twice: light edges top-left, dark bottom-right, two pixels deep.
        for (int i : {0, 1}) {
            // For i = 0 and 1 this looks at the two topmost pixel rows, a little right of the
            // corner. The next line looks at the two rightmost columns at a height of 20.
            QCOMPARE(QColor(painted.pixel(i + 3, i)), QColor(Qt::white));
            QCOMPARE(QColor(painted.pixel(panel->width() - 1 - i, 20)), QColor(128, 128, 128));
        }

        auto* bevel1 = child<QFrame>(*main, "Bevel1");
        auto* bevel2 = child<QFrame>(*main, "Bevel2");
        QCOMPARE(bevel1->frameShadow(), QFrame::Sunken);
        QCOMPARE(bevel2->frameShadow(), QFrame::Raised);

        for (const char* name : {"Helpbut", "Infobut", "Pick", "LoadBut", "BitBtn2"}) {
            auto* button = child<QPushButton>(*main, name);
            QVERIFY2(!button->icon().isNull(), name);
            const QImage picture = button->icon().pixmap(16, 16).toImage();
            QCOMPARE(picture.size(), QSize(16, 16));
            QVERIFY2(qAlpha(picture.pixel(0, 15)) == 0, name);  // the key colour is transparent
        }
    }

    void statusBarPanels_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("right");  // the panel's slot ends here, gap included
        QTest::addColumn<int>("shadow");
        QTest::addColumn<int>("alignment");
        QTest::addColumn<QString>("text");
        // The slots follow each other with one pixel step: the first ends at 100, the second runs
        // from 101 to 250, and the third from 251 to the client width of 778.
        QTest::newRow("credit") << 0 << 0 << 100 << int(QFrame::Sunken) << int(Qt::AlignLeft)
                                << "Veldor Team Picker";
        QTest::newRow("home") << 1 << 101 << 250 << int(QFrame::Raised) << int(Qt::AlignLeft)
                              << "www.example.org/teampicker";
        QTest::newRow("clubs") << 2 << 251 << 778 << int(QFrame::Sunken) << int(Qt::AlignHCenter)
                               << "Are u looking for an url of a soccerteam ? --> www.example.org/clubs";
    }
    void statusBarPanels()
    {
        QFETCH(int, index);
        QFETCH(int, left);
        QFETCH(int, right);
        QFETCH(int, shadow);
        QFETCH(int, alignment);
        QFETCH(QString, text);
        writeLeague(kDefaultLeague, kTen);
        auto main = makeMain();
        main->show();
        QVERIFY(QTest::qWaitForWindowExposed(main.get()));
        auto* bar = child<toolkit::StatusBar>(*main, "StatusBar1");
        QCOMPARE(bar->panelCount(), 3);
        QLabel* panel = bar->panel(index);
        QCOMPARE(panel->text(), text);
        QCOMPARE(int(panel->frameShadow()), shadow);
        QCOMPARE(int(panel->alignment() & Qt::AlignHorizontal_Mask), alignment);
        QCOMPARE(panel->x(), left);
        QVERIFY(panel->geometry().right() < right);
        // Together with the check above, the panel has to end one to three pixels before its slot
        // does; for the slot ending at 100 that is 97 to 99.
        QVERIFY(panel->geometry().right() >= right - 3);
        // A text wider than this would be cut off. The test for ink below is stricter, since it
        // looks at the pixels drawn and not at the measured width.
        QVERIFY(panel->fontMetrics().horizontalAdvance(text) <= panel->contentsRect().width());
        // Drawn with a blank column between the text and the bevel on either
        // side: the credit is as wide as its panel and must not touch its edge.
        const InkSpan ink = inkColumns(panel, panel->frameWidth());
        QVERIFY(ink.first > panel->frameWidth());
        QVERIFY2(ink.last < panel->width() - 1 - panel->frameWidth(),
                 qPrintable(QString("ink up to column %1 of %2").arg(ink.last).arg(panel->width())));
    }

    // ---- players control ---------------------------------------------

    void playersbarFollowsKeysAndClicks_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("key");  // 0: a click on the groove, right of the thumb
        QTest::addColumn<int>("expected");
        QTest::newRow("right arrow") << 1 << int(Qt::Key_Right) << 2;
        QTest::newRow("left arrow") << 5 << int(Qt::Key_Left) << 4;
        // Page Up raises the value although the bar is horizontal, and does so by the page step of
        // 2, from 1 to 3. Page Down goes the other way, from 6 to 4.
        QTest::newRow("page up") << 1 << int(Qt::Key_PageUp) << 3;
        QTest::newRow("page down") << 6 << int(Qt::Key_PageDown) << 4;
        QTest::newRow("end") << 1 << int(Qt::Key_End) << 16;
        // The click lands near the right end, yet the bar moves one page step from 1 to 3 and does
        // not jump to the place clicked.
        QTest::newRow("click beside the thumb") << 1 << 0 << 3;
    }
    void playersbarFollowsKeysAndClicks()
    {
        QFETCH(int, start);
        QFETCH(int, key);
        QFETCH(int, expected);
        writeLeague(kDefaultLeague, kTen);
        auto main = makeMain();
        main->show();
        QVERIFY(QTest::qWaitForWindowExposed(main.get()));
        auto* bar = child<QSlider>(*main, "Playersbar");
        bar->setValue(start);
        QCOMPARE(child<QLabel>(*main, "Label20")->text(), QString::number(start));
        if (key)
            QTest::keyClick(bar, Qt::Key(key));
        else
            QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() - 20, 12));
        QCOMPARE(bar->value(), expected);
        QCOMPARE(child<QLabel>(*main, "Label20")->text(), QString::number(expected));
    }

    // ---- loading -------------------------------------------------------

    void defaultLeagueFillsBothListsSorted()
    {
        writeLeague(kDefaultLeague, kBelgianFile);
        auto main = makeMain();
        // The league was found, so the window did not have to ask for a file.
        QVERIFY(asker_.fileRequests.empty());
        QCOMPARE(rowsOf(child<toolkit::ListBox>(*main, "AvailableList")), kBelgianSorted);
        QCOMPARE(rowsOf(child<toolkit::ListBox>(*main, "SelectedList")), kBelgianSorted);
        QCOMPARE(child<QLabel>(*main, "SeAantal")->text(), QString("18"));
        QCOMPARE(child<QLabel>(*main, "AvAantal")->text(), QString("18"));
        QVERIFY(!child<toolkit::ListBox>(*main, "AvailableList")->selectionModel()->hasSelection());
        // Every team starts out selected, so a draw is possible without choosing first.
        QVERIFY(child<QPushButton>(*main, "Pick")->isEnabled());
    }

    void missingDefaultLeagueAndDialogCancelled()
    {
        // The window asks while it is being made, so the answer has to be queued before makeMain.
        // The null answer stands for Cancel.
        asker_.answerFile(std::nullopt);
        auto main = makeMain();
        QCOMPARE(asker_.fileRequests.size(), std::size_t(1));
        const toolkit::FileRequest& asked = asker_.fileRequests[0];
        QCOMPARE(asked.mode, toolkit::FileRequest::Mode::Open);
        QCOMPARE(asked.title, QString("Open a League file"));
        QCOMPARE(asked.filter, QString("Veldor Picker League files|*.lea"));
        QVERIFY(asked.mustExist);
        QVERIFY(asker_.boxRequests.empty());

        QCOMPARE(rowsOf(child<toolkit::ListBox>(*main, "AvailableList")), QStringList());
        QCOMPARE(rowsOf(child<toolkit::ListBox>(*main, "SelectedList")), QStringList());
        QCOMPARE(child<QLabel>(*main, "SeAantal")->text(), QString("0"));
        QCOMPARE(child<QLabel>(*main, "AvAantal")->text(), QString("0"));
        auto* pick = child<QPushButton>(*main, "Pick");
        QVERIFY(pick->isEnabled());

        child<QSlider>(*main, "Playersbar")->setValue(5);
        pick->click();
        QCOMPARE(results(*main), QStringList(16, " "));
        // With no teams the number of players falls from 5 to 1 and not to 0, because 1 is the
        // least that the bar can show.
        QCOMPARE(child<QSlider>(*main, "Playersbar")->value(), 1);
        QCOMPARE(child<QLabel>(*main, "Label20")->text(), QString("1"));
    }

    void missingDefaultLeagueAndAnotherChosen()
    {
        writeLeague("other.lea", {"b", "a"});
        // Both lists and both counts must be filled from this file exactly as they would be from
        // the default league.
        asker_.answerFile(path("other.lea"));
        auto main = makeMain();
        QCOMPARE(rowsOf(child<toolkit::ListBox>(*main, "AvailableList")), (QStringList{"a", "b"}));
        QCOMPARE(rowsOf(child<toolkit::ListBox>(*main, "SelectedList")), (QStringList{"a", "b"}));
        QCOMPARE(child<QLabel>(*main, "SeAantal")->text(), QString("2"));
        QCOMPARE(child<QLabel>(*main, "AvAantal")->text(), QString("2"));
    }

    void failingChosenFileAtStartReachesTheUnhandledBox_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::newRow("missing file") << "gone.lea";
        QTest::newRow("a folder") << "folder.lea";
    }
    // A file chosen at start that cannot be opened leads to an error box, but the window is still
    // made. A load later on that fails shows no box at all.
    void failingChosenFileAtStartReachesTheUnhandledBox()
    {
        QFETCH(QString, chosen);
        // A folder with the league ending passes for a league file by name but cannot be opened as
        // one.
        QVERIFY(QDir(dir_->path()).mkdir("folder.lea"));
        asker_.answerFile(path(chosen));
        asker_.answerBox(toolkit::BoxAnswer::Ok);
        auto main = makeMain();
        QCOMPARE(asker_.boxRequests.size(), std::size_t(1));
        const toolkit::BoxRequest& box = asker_.boxRequests[0];
        QCOMPARE(box.kind, toolkit::BoxKind::Error);
        QCOMPARE(box.caption, QString("Veldor Team Picker"));
        QCOMPARE(box.text, "Cannot open file " + path(chosen) + ".");
        QCOMPARE(box.buttons, toolkit::BoxButtons(toolkit::Ok));
        // No teams were loaded, so this 10 is not a count: the labels still hold the text they
        // were made with, because the failure came before the counts were written.
        QCOMPARE(child<QLabel>(*main, "SeAantal")->text(), QString("10"));
        QCOMPARE(child<QLabel>(*main, "AvAantal")->text(), QString("10"));
        QCOMPARE(rowsOf(child<toolkit::ListBox>(*main, "AvailableList")), QStringList());
    }

    void loadReplacesBothListsAndRemembersTheFile_data()
    {
        QTest::addColumn<QString>("control");
        QTest::newRow("LoadBut") << "LoadBut";
        QTest::newRow("League > Load") << "Open1";
    }
    void loadReplacesBothListsAndRemembersTheFile()
    {
        QFETCH(QString, control);
        writeLeague(kDefaultLeague, kTen);
        writeLeague("second.lea", {"Twee", "een", "Drie"});
        auto main = makeMain();
        auto load = [&] {
            // The control's name belongs either to a menu item or to a button. Items are looked up
            // first, and a button is clicked when no item has that name.
            if (auto* action = main->findChild<QAction*>(control))
                action->trigger();
            else
                child<QPushButton>(*main, qPrintable(control))->click();
        };
        // The answer is a bare file name here. The second request must nevertheless offer the full
        // path, so the window cannot simply keep what it was given.
        asker_.answerFile(QString("second.lea"));
        load();
        QCOMPARE(rowsOf(child<toolkit::ListBox>(*main, "AvailableList")), (QStringList{"Drie", "een", "Twee"}));
        QCOMPARE(rowsOf(child<toolkit::ListBox>(*main, "SelectedList")), (QStringList{"Drie", "een", "Twee"}));
        QCOMPARE(child<QLabel>(*main, "SeAantal")->text(), QString("3"));
        QCOMPARE(child<QLabel>(*main, "AvAantal")->text(), QString("3"));

        // Cancelling a load leaves the lists as they are, while the dialog still offers the file
        // chosen before.
        asker_.answerFile(std::nullopt);
        load();
        QCOMPARE(asker_.fileRequests.size(), std::size_t(2));
        QCOMPARE(asker_.fileRequests[0].fileName, QString());
        QCOMPARE(asker_.fileRequests[1].fileName, path("second.lea"));
        QCOMPARE(asker_.fileRequests[1].title, QString("Open a League file"));
        QCOMPARE(child<QLabel>(*main, "AvAantal")->text(), QString("3"));
    }

    void loadFailureIsSilent()
    {
        writeLeague(kDefaultLeague, kTen);
        QVERIFY(QDir(dir_->path()).mkdir("folder.lea"));
        auto main = makeMain();
        // Selecting one of the ten teams makes the two lists differ, so a failed load that touched
        // either of them would show.
        chooseTeams(*main, {0});
        for (const char* chosen : {"gone.lea", "folder.lea"}) {
            asker_.answerFile(path(chosen));
            child<QPushButton>(*main, "LoadBut")->click();
        }
        QVERIFY(asker_.boxRequests.empty());
        QCOMPARE(rowsOf(child<toolkit::ListBox>(*main, "AvailableList")).size(), 10);
        QCOMPARE(rowsOf(child<toolkit::ListBox>(*main, "SelectedList")), QStringList{"Aalst"});
        QCOMPARE(child<QLabel>(*main, "SeAantal")->text(), QString("1"));
        QCOMPARE(child<QLabel>(*main, "AvAantal")->text(), QString("10"));
    }

    // The draw works on entries and not on names: three players and three entries use each entry
    // once, so Genk appears twice.
    void aNameTwiceIsShownTwiceAndCanBeDrawnTwice()
    {
        writeLeague(kDefaultLeague, {"Genk", "Gent", "Genk"});
        auto main = makeMain();
        QCOMPARE(rowsOf(child<toolkit::ListBox>(*main, "AvailableList")), (QStringList{"Genk", "Genk", "Gent"}));
        QCOMPARE(rowsOf(child<toolkit::ListBox>(*main, "SelectedList")), (QStringList{"Genk", "Genk", "Gent"}));
        QCOMPARE(child<QLabel>(*main, "AvAantal")->text(), QString("3"));
        child<QSlider>(*main, "Playersbar")->setValue(3);
        child<QPushButton>(*main, "Pick")->click();
        QStringList firstThree = results(*main).mid(0, 3);
        firstThree.sort();
        QCOMPARE(firstThree, (QStringList{"Genk", "Genk", "Gent"}));
    }

    // ---- choosing teams ------------------------------------------------

    void selectMovesTheSelectedRowsOnly()
    {
        writeLeague(kDefaultLeague, kBelgianFile);
        auto main = makeMain();
        // The rows are given out of order on purpose of the check: the selected teams must appear
        // in the order of the list, 0, 4, 17, and not in the order of marking.
        selectRows(*main, {17, 0, 4});
        // The second pass shows that Select replaces the chosen teams and does not add to them;
        // otherwise the list would grow to six.
        for (int pass = 0; pass < 2; ++pass) {
            child<QPushButton>(*main, "Select")->click();
            QCOMPARE(rowsOf(child<toolkit::ListBox>(*main, "SelectedList")),
                     (QStringList{"Anderlecht", "club brugge", "Zulte Waregem"}));
            QCOMPARE(child<QLabel>(*main, "SeAantal")->text(), QString("3"));
        }
        QCOMPARE(child<QLabel>(*main, "AvAantal")->text(), QString("18"));
        // The teams are copied, not moved: the rows stay in AvailableList and stay marked.
        QCOMPARE(child<toolkit::ListBox>(*main, "AvailableList")->selectedRows(), (std::vector<std::size_t>{0, 4, 17}));
        QVERIFY(child<QPushButton>(*main, "Pick")->isEnabled());
    }

    // Pick is switched by the Select button and not by the contents of the list. The load fills
    // SelectedList with 18 teams again, and yet Pick stays disabled until a team is chosen with
    // Select.
    void selectWithNothingChosenDisablesPickUntilATransfer()
    {
        writeLeague(kDefaultLeague, kBelgianFile);
        auto main = makeMain();
        auto* pick = child<QPushButton>(*main, "Pick");
        child<QPushButton>(*main, "Select")->click();
        QCOMPARE(rowsOf(child<toolkit::ListBox>(*main, "SelectedList")), QStringList());
        QCOMPARE(child<QLabel>(*main, "SeAantal")->text(), QString("0"));
        QCOMPARE(child<QLabel>(*main, "AvAantal")->text(), QString("18"));
        QVERIFY(!pick->isEnabled());

        asker_.answerFile(path(kDefaultLeague));
        child<QPushButton>(*main, "LoadBut")->click();
        QCOMPARE(child<QLabel>(*main, "SeAantal")->text(), QString("18"));
        QVERIFY(!pick->isEnabled());

        chooseTeams(*main, {3});
        QVERIFY(pick->isEnabled());
    }

    // ---- the draw ------------------------------------------------------

    void fewerTeamsThanPlayersLowersThePlayers()
    {
        writeLeague(kDefaultLeague, kBelgianFile);
        auto main = makeMain();
        chooseTeams(*main, {1, 6, 12});
        auto* bar = child<QSlider>(*main, "Playersbar");
        bar->setValue(5);
        QCOMPARE(child<QLabel>(*main, "Label20")->text(), QString("5"));
        child<QPushButton>(*main, "Pick")->click();
        QCOMPARE(bar->value(), 3);
        QCOMPARE(child<QLabel>(*main, "Label20")->text(), QString("3"));
        const QStringList shown = results(*main);
        QStringList drawn = shown.mid(0, 3);
        // Which player gets which club depends on the clock; that these three clubs are drawn does
        // not, so they are compared sorted.
        drawn.sort(Qt::CaseInsensitive);
        QCOMPARE(drawn, (QStringList{"Antwerp", "KAA Gent", "Sint-Truiden"}));
        QCOMPARE(shown.mid(3), QStringList(13, " "));
    }

    // Seed 0, ten teams: the generator gives 0, 0, 8, 2, 2, 6, so players 1 to 4
    // get positions 1, 9 (1 was taken), 3 and 7 (3 was taken).
    void drawAtMidnightGivesKnownClubs()
    {
        writeLeague(kDefaultLeague, kTen);
        clock_.set(0);
        auto main = makeMain();
        child<QSlider>(*main, "Playersbar")->setValue(4);
        child<QPushButton>(*main, "Pick")->click();
        // In the sorted list of ten, position 1 is Aalst, 9 is Lokeren, 3 is Antwerp and 7 is
        // Genk. The remaining 12 rows are blank.
        QStringList expected{"Aalst", "Lokeren", "Antwerp", "Genk"};
        expected << QStringList(12, " ");
        QCOMPARE(results(*main), expected);
        QCOMPARE(child<QSlider>(*main, "Playersbar")->value(), 4);
        // Each result label is as wide as its text.
        for (int k = 1; k <= 16; ++k)
            QCOMPARE(main->keuze(k)->width(), main->keuze(k)->fontMetrics().horizontalAdvance(expected[k - 1]));
    }

    // A draw is a record of what happened, so loading another league leaves the rows and the
    // players alone, even though the clubs shown are not in the new lists.
    void resultsStayAcrossALoad()
    {
        writeLeague(kDefaultLeague, kTen);
        writeLeague("second.lea", {"x"});
        auto main = makeMain();
        chooseTeams(*main, {0, 1, 2});
        child<QSlider>(*main, "Playersbar")->setValue(2);
        child<QPushButton>(*main, "Pick")->click();
        const QStringList before = results(*main);
        asker_.answerFile(path("second.lea"));
        child<QPushButton>(*main, "LoadBut")->click();
        QCOMPARE(child<QLabel>(*main, "AvAantal")->text(), QString("1"));
        QCOMPARE(results(*main), before);
        QCOMPARE(child<QSlider>(*main, "Playersbar")->value(), 2);
        QVERIFY(child<QPushButton>(*main, "Pick")->isEnabled());
    }

    // A name is shown as the characters it holds, never as markup or a shortcut.
    void resultShowsTheNameLiterally_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("shown");
        QTest::newRow("bold markup") << QByteArray("<b>Club</b>") << "<b>Club</b>";
        QTest::newRow("image markup") << QByteArray("<img src=x>") << "<img src=x>";
        QTest::newRow("ampersand") << QByteArray("R&D Brussel") << "R&D Brussel";
        QTest::newRow("double ampersand") << QByteArray("A&&B") << "A&&B";
        QTest::newRow("utf-8") << QByteArray("Standard Li\xc3\xa8ge") << QString::fromUtf8("Standard Li\xc3\xa8ge");
        // The single byte E8 cannot stand alone in UTF-8, so this name is read as Windows-1252.
        // Both this row and the one before it must show the same letter.
        QTest::newRow("windows-1252") << QByteArray("Standard Li\xe8ge") << QString::fromUtf8("Standard Li\xc3\xa8ge");
    }
    void resultShowsTheNameLiterally()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, shown);
        writeLeague(kDefaultLeague, {bytes});
        auto main = makeMain();
        // One team and one player, so the draw has a single outcome whatever the clock says.
        child<QPushButton>(*main, "Pick")->click();
        QLabel* label = main->keuze(1);
        QCOMPARE(label->text(), shown);
        QCOMPARE(label->width(), label->fontMetrics().horizontalAdvance(shown));

        // Drawn exactly as the plain characters are.
        QImage reference(label->size(), QImage::Format_ARGB32_Premultiplied);
        reference.fill(label->palette().color(QPalette::Window));
        {
            // The inner block ends the painter before the image is compared.
            QPainter painter(&reference);
            painter.setFont(label->font());
            painter.setPen(label->palette().color(QPalette::WindowText));
            painter.drawText(QRect(QPoint(0, 0), label->size()), Qt::AlignLeft | Qt::AlignVCenter, shown);
        }
        // Both images must have the same pixel format to be comparable, and a grabbed one may come
        // in another.
        QCOMPARE(label->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied), reference);
    }

    // ---- the results column: replay, draw again, copy ------------------

    void replayFromTheShownInstantGivesTheSameClubs_data()
    {
        QTest::addColumn<QString>("typed");  // %1: the instant as the window shows it
        QTest::newRow("as shown") << "%1";
        // The time may come with blanks around it and UTC behind it, so that part of the copied
        // last line can be pasted as it is.
        QTest::newRow("pasted from the copy") << "  %1 UTC ";
    }
    void replayFromTheShownInstantGivesTheSameClubs()
    {
        QFETCH(QString, typed);
        writeLeague(kDefaultLeague, kBelgianFile);
        auto main = makeMain();
        QCOMPARE(note(*main), QString());
        // These rows are Anderlecht, Antwerp, Cercle Brugge, club brugge, KRC Genk, KV Kortrijk,
        // Sporting Charleroi, Westerlo and Zulte Waregem: nine teams, three more than the players
        // need.
        chooseTeams(*main, {0, 1, 3, 4, 7, 8, 13, 16, 17});
        pick(*main, 6, msOfDay(20, 15, 3, 250));
        const QStringList drawn = results(*main);
        QCOMPARE(note(*main), QString("Drawn at 20:15:03.250 UTC"));
        QVERIFY(main->keuze(6)->toolTip().isEmpty());  // the window's only tooltip is AvailableList's
        QMenu* menu = rightClick(*main, onRow(2));
        QCOMPARE(menu->actions().front(), action(*main, "DrawNote1"));  // the menu's first line
        menu->hide();
        pick(*main, 6, msOfDay(7, 0, 0, 1));  // another draw in between
        // Makes sure that the window now shows something else, so the comparison after the replay
        // can fail.
        QVERIFY(results(*main) != drawn);

        // Field 2 of "Drawn at 07:00:00.001 UTC", counting from 0, is the time of the later draw.
        // It is kept here because the replay overwrites the note.
        const QString instant = note(*main).section(' ', 2, 2);
        asker_.answerText(typed.arg("20:15:03.250"));
        rightClick(*main, onRow(3))->hide();
        action(*main, "Replay1")->trigger();
        QCOMPARE(results(*main), drawn);
        QCOMPARE(note(*main), QString("Replay of the draw at 20:15:03.250 UTC"));
        QCOMPARE(asker_.textRequests.size(), std::size_t(1));
        const toolkit::TextRequest& asked = asker_.textRequests[0];
        QCOMPARE(asked.caption, QString("Replay a draw"));
        QCOMPARE(asked.label, QString("Time of day the draw started, in UTC (hh:mm:ss.zzz):"));
        QCOMPARE(asked.text, instant);  // it offers the last draw's own instant
        QVERIFY(asker_.boxRequests.empty());
    }

    // Replays without a draw before it. Three teams for five players lower the bar to 3, just as
    // the Pick button does, and the typed 12:34:56.789 serves as the clock's time would.
    void replayLowersThePlayersAsPickDoes()
    {
        writeLeague(kDefaultLeague, kBelgianFile);
        auto main = makeMain();
        chooseTeams(*main, {1, 6, 12});
        auto* bar = child<QSlider>(*main, "Playersbar");
        bar->setValue(5);
        asker_.answerText(QString("12:34:56.789"));
        action(*main, "Replay1")->trigger();
        QCOMPARE(bar->value(), 3);
        QCOMPARE(child<QLabel>(*main, "Label20")->text(), QString("3"));
        QStringList drawn = results(*main).mid(0, 3);
        drawn.sort(Qt::CaseInsensitive);
        QCOMPARE(drawn, (QStringList{"Antwerp", "KAA Gent", "Sint-Truiden"}));
        QCOMPARE(results(*main).mid(3), QStringList(13, " "));
        QCOMPARE(asker_.textRequests.at(0).text, QString());  // no draw yet, no instant to offer
    }

    // One row for each way to miss the form hh:mm:ss.zzz. An empty answer counts as a wrong time
    // and not as Cancel, and a zone other than UTC is refused instead of being converted.
    void badReplayInputShowsAnErrorAndChangesNothing_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("empty") << "";
        QTest::newRow("hour 24") << "24:00:00.000";
        QTest::newRow("no milliseconds") << "20:15:03";
        QTest::newRow("one digit hour") << "8:15:03.250";
        QTest::newRow("comma") << "20:15:03,250";
        QTest::newRow("another zone") << "20:15:03.250 CET";
        QTest::newRow("words") << "yesterday evening";
    }
    void badReplayInputShowsAnErrorAndChangesNothing()
    {
        QFETCH(QString, typed);
        writeLeague(kDefaultLeague, kTen);
        auto main = makeMain();
        pick(*main, 4, 0);
        const QStringList drawn = results(*main);
        // One text and one box are queued, so after the error the replay has to end. If the window
        // asked for the time again, cleanup would find a dialog without an answer.
        asker_.answerText(typed);
        asker_.answerBox(toolkit::BoxAnswer::Ok);
        // Set to a value other than the 4 players drawn, so that a refused replay that still moved
        // the bar would be seen.
        child<QSlider>(*main, "Playersbar")->setValue(7);
        action(*main, "Replay1")->trigger();
        QCOMPARE(asker_.boxRequests.size(), std::size_t(1));
        const toolkit::BoxRequest& box = asker_.boxRequests[0];
        QCOMPARE(box.kind, toolkit::BoxKind::Error);
        QCOMPARE(box.caption, QString("Error"));
        QCOMPARE(box.text, QString("This is not a time of day. Type the time the draw started as hh:mm:ss.zzz in "
                                   "UTC, for example 20:15:03.250."));
        QCOMPARE(box.buttons, toolkit::BoxButtons(toolkit::Ok));
        QCOMPARE(results(*main), drawn);
        QCOMPARE(note(*main), QString("Drawn at 00:00:00.000 UTC"));
        QCOMPARE(child<QSlider>(*main, "Playersbar")->value(), 7);
    }

    void cancelledReplayChangesNothing()
    {
        writeLeague(kDefaultLeague, kTen);
        auto main = makeMain();
        // The null answer is Cancel: neither a draw nor an error box may follow.
        asker_.answerText(std::nullopt);
        action(*main, "Replay1")->trigger();
        QCOMPARE(results(*main), QStringList(16, " "));
        QCOMPARE(note(*main), QString());
        QVERIFY(asker_.boxRequests.empty());
    }

    // With the program's own dialog: type the instant, press OK.
    void replayThroughTheRealDialog()
    {
        writeLeague(kDefaultLeague, kTen);
        toolkit::QtAsker realAsker;
        // Made by hand and not by makeMain, because it needs the asker that opens real dialogs.
        TMain main(realAsker, clock_);
        pick(main, 5, msOfDay(9, 30, 0, 125));
        const QStringList drawn = results(main);
        pick(main, 5, msOfDay(9, 31, 0, 0));
        showActive(main);
        bool seen = false;
        // Started before the action, since the action blocks in the dialog. The lambda runs inside
        // the dialog's event loop, waits for the dialog to become the active modal widget, and
        // ends it with Return.
        QTimer::singleShot(0, [&] {
            QTRY_VERIFY(qobject_cast<QInputDialog*>(QApplication::activeModalWidget()));
            auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
            QCOMPARE(dialog->windowTitle(), QString("Replay a draw"));
            QCOMPARE(dialog->textValue(), QString("09:31:00.000"));
            auto* edit = dialog->findChild<QLineEdit*>();
            edit->selectAll();
            QTest::keyClicks(edit, QStringLiteral("09:30:00.125"));
            QTest::keyClick(edit, Qt::Key_Return);
            seen = true;
        });
        action(main, "Replay1")->trigger();
        // A check that fails in the lambda returns from the lambda alone, so the flag is what
        // tells the test that the dialog was gone through to its end.
        QVERIFY(seen);
        QCOMPARE(results(main), drawn);
    }

    void menuOpensOnTheResultsColumnOnly_data()
    {
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<int>("row");  // 0: no menu
        QTest::newRow("on a club") << onRow(1) << 1;
        QTest::newRow("on a player number") << QPoint(14, kRowTops[9] + 2) << 10;
        // A name is 13 pixels high, so 15 below its top is already the gap, which still counts as
        // row 4. The next point, 2 pixels above row 5, counts as row 5: the gap is shared between
        // its neighbours.
        QTest::newRow("in the gap below row 4") << QPoint(100, kRowTops[3] + 15) << 4;
        QTest::newRow("just above row 5") << QPoint(100, kRowTops[4] - 2) << 5;
        // The bevel runs from (8, 136) to (248, 448), so this point and the next lie just inside
        // its top and bottom. Clicks above the first name or below the last one go to the nearest
        // row.
        QTest::newRow("top edge of the bevel") << QPoint(9, 137) << 1;
        QTest::newRow("below the last row") << QPoint(120, 446) << 16;
        QTest::newRow("a long name past the bevel") << QPoint(300, kRowTops[0] + 6) << 1;
        QTest::newRow("beside the bevel") << QPoint(270, kRowTops[2] + 6) << 0;
        QTest::newRow("the players bar") << QPoint(300, 80) << 0;
        QTest::newRow("the selected list") << QPoint(400, 200) << 0;
        QTest::newRow("the Pick button") << QPoint(340, 480) << 0;
    }
    void menuOpensOnTheResultsColumnOnly()
    {
        QFETCH(QPoint, at);
        QFETCH(int, row);
        writeLeague(kDefaultLeague, {"Koninklijke Sportvereniging Oostende-Middelkerke Noordzee"});
        auto main = makeMain();
        pick(*main, 1, 0);
        // Guards the row with the long name: only if the label reaches beyond x 300 does the click
        // there hit it.
        QVERIFY(main->keuze(1)->geometry().right() > 300);
        main->show();
        QMenu* menu = rightClick(*main, at);
        QCOMPARE(menu->isVisible(), row != 0);
        if (row) {
            QCOMPARE(action(*main, "Reroll1")->text(), QString("Draw again for player %1").arg(row));
            // Collects what the user sees, with "--" for a separator. The second note line is
            // hidden because no one was drawn again, so it must not appear.
            QStringList items;
            for (QAction* item : menu->actions())
                if (item->isVisible())
                    items << (item->isSeparator() ? QString("--") : item->text());
            const QString copyKey = QKeySequence(QKeySequence::Copy).toString(QKeySequence::NativeText);
            QCOMPARE(items, (QStringList{"Drawn at 00:00:00.000 UTC", "--", QString("Draw again for player %1").arg(row),
                                         "Copy results\t" + copyKey, "--", "Replay a draw..."}));
        }
        menu->hide();
    }

    void drawAgainGivesASpareClubAndKeepsTheOthers()
    {
        writeLeague(kDefaultLeague, kBelgianFile);
        auto main = makeMain();
        chooseTeams(*main, {0, 1, 2, 3, 4, 5, 6, 7, 8});
        const QStringList selected = rowsOf(child<toolkit::ListBox>(*main, "SelectedList"));
        // The 37 instants from 0 to 84,444,408 ms spread over the day. Nine teams and six players
        // leave three spare clubs at every draw.
        for (std::uint32_t at = 0; at < 86'400'000u; at += 2'345'678u) {
            pick(*main, 6, at);
            for (int k : {1, 4, 6, 4}) {
                const QStringList before = results(*main);
                QVERIFY(reroll(*main, k));
                QStringList after = results(*main);
                QVERIFY2(after[k - 1] != before[k - 1], qPrintable(QString("at %1, player %2").arg(at).arg(k)));
                QVERIFY(selected.contains(after[k - 1]));
                // All six clubs but player k's own. For k = 1 the first part is empty, for k = 6
                // the second.
                const QStringList others = QStringList(after.mid(0, k - 1)) + after.mid(k, 6 - k);
                QVERIFY2(!others.contains(after[k - 1]), qPrintable(after.join(", ")));
                after[k - 1] = before[k - 1];
                QCOMPARE(after, before);
            }
            const QStringList shown = results(*main);
            // A set drops doubles, so six names in it mean that no two players hold the same club.
            // The nine teams all have different names, which this relies on.
            QCOMPARE(std::set<QString>(shown.begin(), shown.begin() + 6).size(), std::size_t(6));
        }
        QCOMPARE(child<QSlider>(*main, "Playersbar")->value(), 6);
        // The note belongs to the last instant alone, since every new draw clears the list of
        // rerolls. A player drawn again twice is named twice, in the order in which it happened.
        QCOMPARE(note(*main).section('\n', 1), QString("Drawn again afterwards for player 1, then 4, then 6, then 4"));
    }

    void drawAgainIsDisabledOnABlankRowAndWithNoSpareClub_data()
    {
        QTest::addColumn<int>("teams");    // the first rows of the league chosen; -1: no draw at all
        QTest::addColumn<int>("players");
        QTest::addColumn<int>("row");
        QTest::newRow("before any draw") << -1 << 1 << 1;
        QTest::newRow("row past the players") << 10 << 2 << 3;
        QTest::newRow("last row of two players") << 10 << 2 << 16;
        QTest::newRow("no teams selected") << 0 << 3 << 1;
        QTest::newRow("every club held") << 3 << 3 << 2;
        QTest::newRow("every club held, more players asked") << 3 << 8 << 1;
    }
    void drawAgainIsDisabledOnABlankRowAndWithNoSpareClub()
    {
        QFETCH(int, teams);
        QFETCH(int, players);
        QFETCH(int, row);
        writeLeague(kDefaultLeague, kTen);
        auto main = makeMain();
        // With -1 no draw is made. With 0 the empty choice disables Pick, so the click in pick
        // changes nothing and the rows stay blank.
        if (teams >= 0) {
            QList<int> rows;
            for (int r = 0; r < teams; ++r)
                rows << r;
            chooseTeams(*main, rows);
            pick(*main, players, 777);
        }
        const QStringList before = results(*main);
        const QString noteBefore = note(*main);
        QVERIFY(!reroll(*main, row));
        // Calls the handler itself, past the disabled menu item. It takes no row, so it works on
        // the one that the right click in reroll() pointed at, and it must refuse there too.
        main->Reroll1Click();  // even if asked directly
        QCOMPARE(results(*main), before);
        QCOMPARE(note(*main), noteBefore);
    }

    void clipboardHoldsThePlayersUsedAndTheInstant_data()
    {
        QTest::addColumn<QByteArrayList>("league");
        QTest::addColumn<int>("players");
        QTest::addColumn<uint>("at");
        QTest::addColumn<QString>("expected");
        QTest::newRow("four players at midnight")
            << kTen << 4 << 0u << "1: Aalst\n2: Lokeren\n3: Antwerp\n4: Genk\nDrawn at 00:00:00.000 UTC";
        // Five players were asked for but two clubs exist, so two lines are copied: blank rows are
        // left out.
        QTest::newRow("fewer clubs than players") << QByteArrayList{"Genk", "Aalst"} << 5 << msOfDay(23, 59, 59, 999)
                                                  << "1: Genk\n2: Aalst\nDrawn at 23:59:59.999 UTC";
        QTest::newRow("names as they are") << QByteArrayList{"R&D <b>Brussel</b>", "Li\xe8ge"} << 2
                                           << msOfDay(8, 5, 0, 40)
                                           << QString::fromUtf8("1: Li\xc3\xa8ge\n2: R&D <b>Brussel</b>\n"
                                                                "Drawn at 08:05:00.040 UTC");
        QTest::newRow("no clubs at all") << QByteArrayList{} << 3 << msOfDay(12, 0, 0, 0)
                                         << "1:\nDrawn at 12:00:00.000 UTC";
        // A club named with one blank looks like an empty row on screen. The copy tells them
        // apart: two blanks follow the colon here, the separator and the name, while the case
        // without clubs has a bare "1:".
        QTest::newRow("a club named one blank") << QByteArrayList{" "} << 2 << msOfDay(12, 0, 0, 0)
                                                << "1:  \nDrawn at 12:00:00.000 UTC";
    }
    void clipboardHoldsThePlayersUsedAndTheInstant()
    {
        QFETCH(QByteArrayList, league);
        QFETCH(int, players);
        QFETCH(uint, at);
        QFETCH(QString, expected);
        writeLeague(kDefaultLeague, league);
        auto main = makeMain();
        // The shortcut needs keyboard focus, and the focus needs an active window.
        showActive(*main);
        pick(*main, players, at);
        QCOMPARE(clipboardAfterCtrlC(child(*main, "SelectedList")), expected);
    }

    void everyWayToCopyGivesTheSameText()
    {
        writeLeague(kDefaultLeague, kTen);
        auto main = makeMain();
        showActive(*main);
        const QString expected("1: Aalst\n2: Lokeren\n3: Antwerp\n4: Genk\nDrawn at 00:00:00.000 UTC");
        // Before any draw there is nothing to copy, and the user's clipboard stays.
        QVERIFY(!action(*main, "CopyResults1")->isEnabled());
        // Ctrl+C must do nothing yet from any of these, so the text that was put on the clipboard
        // first has to come back.
        for (const char* name : {"SelectedList", "Playersbar", "Pick"})
            QVERIFY2(clipboardAfterCtrlC(child(*main, name)) == "left by the user", name);
        pick(*main, 4, 0);
        for (const char* name : {"SelectedList", "AvailableList", "Playersbar", "Pick", "BitBtn2"})
            QVERIFY2(clipboardAfterCtrlC(child(*main, name)) == expected, name);
        // Clears away the result that the loop left behind, so that the menu's copy has to put it
        // there anew.
        QGuiApplication::clipboard()->setText(QStringLiteral("left by the user"));
        QMenu* menu = rightClick(*main, onRow(9));
        action(*main, "CopyResults1")->trigger();
        menu->hide();
        QCOMPARE(QGuiApplication::clipboard()->text(), expected);
    }

    void copiedTextSaysWhatHappenedAfterTheDraw()
    {
        writeLeague(kDefaultLeague, kTen);
        auto main = makeMain();
        showActive(*main);
        pick(*main, 3, msOfDay(20, 15, 3, 250));
        QVERIFY(reroll(*main, 2));
        QVERIFY(reroll(*main, 3));
        // Read after the two rerolls, so the copy is compared with the rows on screen.
        const QString rows = QString("1: %1\n2: %2\n3: %3\n").arg(main->keuze(1)->text(), main->keuze(2)->text(),
                                                                  main->keuze(3)->text());
        QCOMPARE(clipboardAfterCtrlC(child(*main, "SelectedList")),
                 rows + "Drawn at 20:15:03.250 UTC\nDrawn again afterwards for player 2, then 3");
        QCOMPARE(note(*main), "Drawn at 20:15:03.250 UTC\nDrawn again afterwards for player 2, then 3");

        // A replay followed by the same rerolls, in the same order, gives the same rows.
        const QStringList rerolled = results(*main);
        asker_.answerText(QString("20:15:03.250"));
        action(*main, "Replay1")->trigger();
        QCOMPARE(note(*main), QString("Replay of the draw at 20:15:03.250 UTC"));
        // Shows that a replay repeats the draw and not the rerolls that followed it. If it kept
        // them, the steps below would prove nothing.
        QVERIFY(results(*main) != rerolled);
        QVERIFY(reroll(*main, 2));
        QVERIFY(reroll(*main, 3));
        QCOMPARE(results(*main), rerolled);
        QCOMPARE(clipboardAfterCtrlC(child(*main, "SelectedList")),
                 rows + "Replay of the draw at 20:15:03.250 UTC\nDrawn again afterwards for player 2, then 3");

        // A new draw starts afresh.
        pick(*main, 3, 0);
        QCOMPARE(note(*main), QString("Drawn at 00:00:00.000 UTC"));
    }

    // ---- dropping a league file ---------------------------------------

    void droppedLeagueLoadsAsLoadDoes_data()
    {
        // "Main" stands for the window itself, which is not among its own children and so is
        // treated apart below.
        QTest::addColumn<QString>("target");
        QTest::newRow("the window") << "Main";
        QTest::newRow("the results column") << "Bevel1";
        QTest::newRow("the selected list") << "SelectedList";
        QTest::newRow("the available list") << "AvailableList";
        QTest::newRow("the Pick button") << "Pick";
    }
    void droppedLeagueLoadsAsLoadDoes()
    {
        QFETCH(QString, target);
        writeLeague(kDefaultLeague, kTen);
        writeLeague("opened.lea", {"x", "y"});
        // The ending is in capitals, so a drop must accept it whatever its case.
        writeLeague("Dropped.LEA", {"Twee", "een", "Drie"});
        auto main = makeMain();
        asker_.answerFile(path("opened.lea"));
        child<QPushButton>(*main, "LoadBut")->click();
        pick(*main, 2, 5);
        const QStringList drawn = results(*main);
        // Marks nothing and presses Select, which disables Pick. The drop must leave it disabled,
        // although it fills the selected list again.
        chooseTeams(*main, {});

        QWidget* receiver = target == "Main" ? main.get() : child(*main, qPrintable(target));
        // A scroll area receives its drag events in its viewport, so for the two lists the drop
        // has to be sent there.
        if (auto* view = qobject_cast<QAbstractScrollArea*>(receiver))
            receiver = view->viewport();
        QCOMPARE(filedrag::dragAndDrop(receiver, *filesMime({"Dropped.LEA"})), Qt::CopyAction);
        QCOMPARE(rowsOf(child<toolkit::ListBox>(*main, "AvailableList")), (QStringList{"Drie", "een", "Twee"}));
        QCOMPARE(rowsOf(child<toolkit::ListBox>(*main, "SelectedList")), (QStringList{"Drie", "een", "Twee"}));
        QCOMPARE(child<QLabel>(*main, "SeAantal")->text(), QString("3"));
        QCOMPARE(child<QLabel>(*main, "AvAantal")->text(), QString("3"));
        // Like a load, it leaves the results, the players and Pick alone.
        QCOMPARE(results(*main), drawn);
        QVERIFY(!child<QPushButton>(*main, "Pick")->isEnabled());
        QCOMPARE(child<QSlider>(*main, "Playersbar")->value(), 2);
        // The open dialog still opens with the file last chosen in it.
        asker_.answerFile(std::nullopt);
        // A file was loaded by dialog before the drop for this check: the dialog must offer that
        // one and not the file dropped later.
        child<QPushButton>(*main, "LoadBut")->click();
        QCOMPARE(asker_.fileRequests.back().fileName, path("opened.lea"));
        QVERIFY(asker_.boxRequests.empty());
    }

    void droppedLeagueThatCannotBeLoadedIsSilent()
    {
        writeLeague(kDefaultLeague, kTen);
        QVERIFY(QDir(dir_->path()).mkdir("folder.lea"));
        QFile tooLong(path("long.lea"));
        QVERIFY(tooLong.open(QIODevice::WriteOnly));
        // The first line is a good name and the second has 5,000 characters. The load must refuse
        // the file as a whole: if it kept what came before the long line, the list would hold Genk
        // alone.
        tooLong.write("Genk\r\n" + QByteArray(5000, 'x') + "\r\n");
        tooLong.close();
        auto main = makeMain();
        chooseTeams(*main, {0});
        // The drop itself is accepted, because a drag is judged by the file's name; that the file
        // is missing, a folder or malformed comes out on loading.
        for (const char* name : {"missing.lea", "folder.lea", "long.lea"})
            QCOMPARE(filedrag::dragAndDrop(main.get(), *filesMime({name})), Qt::CopyAction);
        QVERIFY(asker_.boxRequests.empty());
        QCOMPARE(rowsOf(child<toolkit::ListBox>(*main, "AvailableList")).size(), 10);
        QCOMPARE(rowsOf(child<toolkit::ListBox>(*main, "SelectedList")), QStringList{"Aalst"});
        QCOMPARE(child<QLabel>(*main, "SeAantal")->text(), QString("1"));
    }

    void dragThatIsNotOneLeagueFileIsRefused_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("url");  // instead of files, when set
        QTest::addColumn<int>("actions");
        // Copy is among the actions offered in these rows, so a refusal must come from the files
        // and not from the action. The last row turns this round: one proper file, but no copy
        // offered.
        const int any = Qt::CopyAction | Qt::MoveAction;
        QTest::newRow("two league files") << QStringList{"a.lea", "b.lea"} << "" << any;
        QTest::newRow("a text file") << QStringList{"a.txt"} << "" << any;
        QTest::newRow("extension only inside") << QStringList{"a.lea.txt"} << "" << any;
        QTest::newRow("no file at all") << QStringList{} << "" << any;
        QTest::newRow("a web address") << QStringList{} << "https://example.org/a.lea" << any;
        QTest::newRow("only a move offered") << QStringList{"a.lea"} << "" << int(Qt::MoveAction);
    }
    void dragThatIsNotOneLeagueFileIsRefused()
    {
        QFETCH(QStringList, files);
        QFETCH(QString, url);
        QFETCH(int, actions);
        writeLeague(kDefaultLeague, kTen);
        // The files are real and hold a team, so a drop taken by mistake would change the count of
        // 10 at the end.
        for (const QString& name : files)
            writeLeague(name, {"Dropped"});
        auto mime = filesMime(files);
        if (!url.isEmpty())
            mime->setUrls({QUrl(url)});
        auto main = makeMain();
        QCOMPARE(filedrag::dragAndDrop(main.get(), *mime, Qt::DropActions(actions)), Qt::IgnoreAction);
        // Sends a drop that no drag came before. The refusal on entering does not protect against
        // this, so the drop handler has to check the data itself.
        QDropEvent drop(QPointF(10, 10), Qt::DropActions(actions), mime.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(main.get(), &drop);
        QVERIFY(!drop.isAccepted());
        QCOMPARE(child<QLabel>(*main, "AvAantal")->text(), QString("10"));
    }

    // ---- the other windows --------------------------------------------

    void aboutBoxNamesTheVersion()
    {
        writeLeague(kDefaultLeague, kTen);
        auto main = makeMain();
        // Queued before the trigger because the box is answered while the action runs.
        asker_.answerBox(toolkit::BoxAnswer::Ok);
        main->findChild<QAction*>("About1")->trigger();
        QCOMPARE(asker_.boxRequests.size(), std::size_t(1));
        const toolkit::BoxRequest& box = asker_.boxRequests[0];
        QCOMPARE(box.kind, toolkit::BoxKind::Information);
        QCOMPARE(box.caption, QString("Information"));
        QCOMPARE(box.text, QString("Veldor Teampicker v2.12    Veldor Team Picker"));
        QCOMPARE(box.buttons, toolkit::BoxButtons(toolkit::Ok));
    }

    void buttonsAndMenuItemsOpenTheirWindow_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("window");
        // Where this is true an answer must wait for the question that comes on closing; in the
        // other rows an answer left over would fail cleanup.
        QTest::addColumn<bool>("asksOnClose");  // the editor asks whether to save
        QTest::newRow("Helpbut") << "Helpbut" << "THelp" << false;
        QTest::newRow("Info > Help") << "Help1" << "THelp" << false;
        QTest::newRow("Infobut") << "Infobut" << "TInfoform" << false;
        QTest::newRow("Info > Coming Soon") << "ComingSoon1" << "TInfoform" << false;
        QTest::newRow("League > Change/Create") << "ChangeCreate1" << "Tchangeform" << true;
    }
    void buttonsAndMenuItemsOpenTheirWindow()
    {
        QFETCH(QString, control);
        QFETCH(QString, window);
        QFETCH(bool, asksOnClose);
        writeLeague(kDefaultLeague, kTen);
        QFile readme(path("readme.txt"));
        QVERIFY(readme.open(QIODevice::WriteOnly));
        readme.write("help\r\n");
        readme.close();
        auto main = makeMain();
        auto activate = [&] {
            if (auto* action = main->findChild<QAction*>(control))
                action->trigger();
            else
                child<QPushButton>(*main, qPrintable(control))->click();
        };
        activate();  // nothing attached: nothing opens

        THelp help(asker_);
        TInfoform info;
        Tchangeform change(asker_);
        // From here on the same controls have windows to open. They are handed over as pointers,
        // so they have to live as long as the window may open them.
        main->attach(&help, &info, &change);
        if (asksOnClose)
            asker_.answerBox(toolkit::BoxAnswer::No);
        QString opened;
        // Started before the action, which does not return while the dialog is open. The lambda
        // notes the dialog's class and closes it; if none appears, the name stays empty and the
        // comparison fails.
        QTimer::singleShot(0, [&] {
            QTRY_VERIFY(QApplication::activeModalWidget());
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            opened = QString::fromLatin1(dialog->metaObject()->className());
            dialog->reject();
        });
        activate();
        QCOMPARE(opened, window);
    }

    void closeButtonClosesTheWindow()
    {
        writeLeague(kDefaultLeague, kTen);
        auto main = makeMain();
        main->show();
        QVERIFY(QTest::qWaitForWindowExposed(main.get()));
        child<QPushButton>(*main, "BitBtn2")->click();
        // The window is closed but still exists: the pointer in main owns it, so it can be asked
        // whether it is visible.
        QVERIFY(!main->isVisible());
    }

    // Writes the screenshot for the documentation when asked to:
    // TEAMPICKER_SCREENSHOT=/path/main-window.png
    void screenshot()
    {
        const QString target = qEnvironmentVariable("TEAMPICKER_SCREENSHOT");
        if (target.isEmpty())
            QSKIP("TEAMPICKER_SCREENSHOT not set");
        writeLeague(kDefaultLeague, kBelgianFile);
        auto main = makeMain();
        main->show();
        QVERIFY(QTest::qWaitForWindowExposed(main.get()));
        selectRows(*main, {0, 1, 3, 4, 7, 8, 13, 16, 17});
        child<QPushButton>(*main, "Select")->click();
        child<QSlider>(*main, "Playersbar")->setValue(6);
        // The time 19:45:12.345, which is 71,112,345 ms. A fixed time gives the same clubs in the
        // picture on every run.
        clock_.set(((19 * 60 + 45) * 60 + 12) * 1000 + 345);
        child<QPushButton>(*main, "Pick")->click();
        // The ending of the path chooses the image format. save() returns false when it cannot
        // write, which fails the test.
        QVERIFY(main->grab().save(target));
    }

    // Writes the window with the results column's menu open, for the
    // documentation, when asked to: TEAMPICKER_MAIN_MENU_SCREENSHOT=/path/x.png
    void contextMenuScreenshot()
    {
        const QString target = qEnvironmentVariable("TEAMPICKER_MAIN_MENU_SCREENSHOT");
        if (target.isEmpty())
            QSKIP("TEAMPICKER_MAIN_MENU_SCREENSHOT not set");
        writeLeague(kDefaultLeague, kBelgianFile);
        auto main = makeMain();
        showActive(*main);
        chooseTeams(*main, {0, 1, 3, 4, 7, 8, 13, 16, 17});
        pick(*main, 6, msOfDay(20, 15, 3, 250));
        // Clicks 30 pixels further right than onRow does, at x 70, so the menu opens from within
        // the club's name.
        QMenu* menu = rightClick(*main, onRow(4) + QPoint(30, 0));
        QVERIFY(menu->isVisible());

        // The menu is a window of its own: paint it over the main window where it stands.
        const QPoint origin = main->mapToGlobal(QPoint(0, 0));
        const QRect mainRect(QPoint(0, 0), main->size());
        // The menu's position is in screen coordinates; taking off the window's origin moves it
        // into those of the picture.
        const QRect menuRect(menu->pos() - origin, menu->size());
        // Large enough for both, since a menu opened low in the column may reach past the window.
        // The painting starts at (0, 0), so the menu must not begin left of the window or above
        // it.
        QImage shot(mainRect.united(menuRect).size(), QImage::Format_ARGB32);
        shot.fill(Qt::white);
        QPainter painter(&shot);
        painter.drawPixmap(0, 0, main->grab());
        painter.drawPixmap(menuRect.topLeft(), menu->grab());
        // The painter has to let go of the image before it is saved.
        painter.end();
        menu->hide();
        QVERIFY(shot.save(target));
    }
};

// Supplies main() with the QApplication that the widgets need. The moc output is included below
// because the class with Q_OBJECT is defined in this source file.
QTEST_MAIN(HoofdTest)
#include "hoofd_test.moc"
