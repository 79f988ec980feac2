// SPDX-License-Identifier: GPL-3.0-or-later
// The program from the keyboard: Tab through each window, the "&" shortcuts,
// the message box keys and the league lists' arrows, Shift and Ctrl. Keys go
// in as key events, never as calls to handlers.
#include "forms/change.h"
#include "forms/helppas.h"
#include "forms/hoofd.h"
#include "forms/info.h"
#include "support/fixedclock.h"
#include "support/keys.h"
#include "support/resultsmenu.h"
#include "support/scriptedasker.h"
#include "support/windows.h"
#include "support/workfolder.h"
#include "toolkit/controls/listbox.h"
#include "toolkit/guard.h"
#include "toolkit/questions/messagebox.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QtTest>

#include <memory>

// Drives real windows with synthetic key and mouse events, then reads focus, selections, rows and
// menus back from the widgets to see what the events did. A test builds its window on the shared
// scripted asker, shows and activates it, queues the answers to coming questions, sends its
// strokes and compares. Questions go to the asker, so what a window asked can be checked
// afterwards. Tests of modal windows arm a timer first, because the modal call holds up the test
// until the window closes. Most cases are tables: a "_data" function fills the rows and the test
// of the same name runs once per row.
Q_DECLARE_METATYPE(toolkit::BoxButtons)
Q_DECLARE_METATYPE(toolkit::BoxAnswer)

namespace {

// Stands out of alphabetical order, so a list that merely showed the file's order would not match
// kTenSorted. init() writes these names to the league file.
const QByteArrayList kTen{"Mechelen", "Genk",       "Aalst",     "Lokeren", "Gent",
                          "Brugge",   "Anderlecht", "Charleroi", "Beveren", "Antwerp"};
// kTen as the sorted lists show it.
const QStringList kTenSorted{"Aalst",     "Anderlecht", "Antwerp", "Beveren", "Brugge",
                             "Charleroi", "Genk",       "Gent",    "Lokeren", "Mechelen"};

// The window must be active as well as visible, because QApplication::focusWidget() is null while
// no window of the program has the keyboard. QVERIFY returns only from this helper: on failure the
// test is marked as failed but the caller still runs on.
void showAndActivate(QWidget& window)
{
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
}

QString focusName()
{
    QWidget* focus = QApplication::focusWidget();
    return focus ? focus->objectName() : QStringLiteral("<none>");
}

// Converts the list's std::size_t rows to int so that the result compares directly with the
// QList<int> columns of the tables. The order is the one the list box reports, and the expected
// values are written in ascending order.
QList<int> selectedRows(const toolkit::ListBox* list)
{
    QList<int> rows;
    for (std::size_t r : list->selectedRows())
        rows << static_cast<int>(r);
    return rows;
}

// Reads the text through the model, top row first, so the result covers rows scrolled out of view
// and keeps the order in which the list holds them.
QStringList rowsOf(const toolkit::ListBox* list)
{
    QStringList rows;
    for (int r = 0; r < list->model()->rowCount(); ++r)
        rows << list->model()->index(r, 0).data().toString();
    return rows;
}

// Works a list from a small script: "click 3", "shift+click 5",
// "ctrl+click 1", "down", "shift+down", "ctrl+down", "ctrl+space",
// "shift+end", separated by "; ".
void work(toolkit::ListBox* list, const QString& script)
{
    // Each step is a stroke with an optional number. "shift+click 5" splits into "shift+click" and
    // "5"; the first six characters are cut off, leaving "click" with Shift held, on row 5.
    for (const QString& step : script.split(QStringLiteral("; "), Qt::SkipEmptyParts)) {
        QStringList parts = step.split(QLatin1Char(' '));
        QString stroke = parts.takeFirst();
        Qt::KeyboardModifiers modifiers;
        // A step takes one modifier at most. "ctrl+shift+down" would lose only "ctrl+" and then
        // fail as the unknown step "shift+down".
        if (stroke.startsWith(QLatin1String("shift+"))) {
            modifiers |= Qt::ShiftModifier;
            stroke = stroke.mid(6);
        } else if (stroke.startsWith(QLatin1String("ctrl+"))) {
            modifiers |= Qt::ControlModifier;
            stroke = stroke.mid(5);
        }
        if (stroke == QLatin1String("click")) {
            // Rows count from 0, and a click without a number lands on row 0, since an empty
            // string converts to 0. The event goes to the viewport because visualRect() is in
            // viewport coordinates, so the row must be scrolled into view.
            const QModelIndex index = list->model()->index(parts.value(0).toInt(), 0);
            QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, list->visualRect(index).center());
            continue;
        }
        static const QHash<QString, Qt::Key> keys{{"down", Qt::Key_Down},
                                                  {"up", Qt::Key_Up},
                                                  {"space", Qt::Key_Space},
                                                  {"end", Qt::Key_End},
                                                  {"home", Qt::Key_Home}};
        // Without this check a misspelt step would look up a default key of 0 and send it, and the
        // test would go on with a stroke nobody wrote. The return leaves work() only, with the
        // test already marked as failed.
        QVERIFY2(keys.contains(stroke), qPrintable(QStringLiteral("unknown step ") + step));
        QTest::keyClick(list, keys.value(stroke), modifiers);
    }
}

}  // namespace

// QTest calls init() before and cleanup() after each data row, so the members start afresh for
// every row. Windows are locals of the test functions and are gone before cleanup() drops the
// folder.
class KeyboardTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<WorkFolder> dir_;
    // One object serves all windows of a test. Tests queue answers on it after the window is built
    // and read the recorded requests from it later, so it has to stay the same object for the
    // whole run.
    ScriptedAsker asker_;
    // Stands still at 0, which the results menu shows as 00:00:00.000 UTC. That makes the time of
    // a draw predictable enough to compare and to type in for a replay.
    FixedClock clock_{0};

    // Meant for init(): a failure recorded there keeps QTest from running the test function, so no
    // test starts without its files.
    void writeFile(const QString& name, const QByteArray& bytes) const { QVERIFY(dir_->write(name, bytes)); }

    // The leading :: reaches the free function of the same name; without it the call would find
    // this member, which takes one argument, and would not compile.
    std::unique_ptr<QWidget> makeWindow(const QString& name) { return ::makeWindow(name, asker_, clock_); }

    // Runs `act` once the box is up; returns the box's answer.
    static toolkit::BoxAnswer runBox(toolkit::BoxButtons buttons, const std::function<void(toolkit::MessageBox*)>& act)
    {
        // Built on the stack and run directly, without the scripted asker, so the keys meet the
        // real box and its real buttons.
        toolkit::MessageBox box(toolkit::BoxRequest{toolkit::BoxKind::Confirmation, QStringLiteral("Confirm"),
                                                    QStringLiteral("Do you want to save the current league"), buttons});
        // Tells a box that came up and got its keys from one that ended before the timer's checks
        // passed. The answer alone could not show the difference.
        bool seen = false;
        // Has to be armed before run(), which returns only when the box has closed: the zero timer
        // fires inside the box's own event loop. With the box as context, the call is dropped if
        // the box is gone by then.
        QTimer::singleShot(0, &box, [&] {
            QTRY_VERIFY(box.isVisible());
            box.activateWindow();
            QTRY_VERIFY(box.isActiveWindow());
            seen = true;
            act(&box);
            // A shortcut clicks its button a moment later. Keys that did not
            // answer fail the test instead of leaving it waiting.
            if (!QTest::qWaitFor([&] { return !box.isVisible(); }, 1000))
                box.done(0);
        });
        // Control stays here while the timer's function above activates the box, sends the keys
        // and waits for it to close.
        const toolkit::BoxAnswer answer = box.run();
        // QVERIFY expands to a plain "return;", which a function that returns a BoxAnswer may not
        // contain. The small void lambda gives it a place to return from.
        [&] { QVERIFY(seen); }();
        return answer;
    }

private slots:
    void initTestCase() { toolkit::setApplicationTitle(QStringLiteral("Veldor Team Picker")); }

    void init()
    {
        dir_ = std::make_unique<WorkFolder>();
        QVERIFY(dir_->isValid());
        // Joining puts CRLF between the names and the extra one ends the last line, so all ten
        // names are complete lines.
        writeFile(QStringLiteral("belgium first division.lea"), kTen.join("\r\n") + "\r\n");
        writeFile(QStringLiteral("readme.txt"), "Help text\r\n");
        // Assigning over the member throws away the answers and requests of the row before, so the
        // size checks on requests count from zero.
        asker_ = ScriptedAsker();
    }

    void cleanup()
    {
        // Runs even when the test's own checks passed: a question nobody had prepared for, or a
        // prepared answer that was never asked for, fails the row here. Queue exactly the answers
        // a test needs.
        QCOMPARE(asker_.unanswered, 0);
        QVERIFY(asker_.allAnswersUsed());
        dir_.reset();
    }

    // ---- focus order ----------------------------------------------------

    void tabWalksTheFocusOrder_data()
    {
        // QFETCH finds a column by its name and needs exactly the type declared here, so a column
        // and its QFETCH have to be changed together.
        QTest::addColumn<QString>("window");
        QTest::addColumn<QStringList>("order");  // from the control that has the focus first
        QTest::newRow("main window") << "Main"
                                     << QStringList{"SelectedList", "AvailableList", "Playersbar", "Select", "Helpbut",
                                                    "Infobut",      "Pick",          "LoadBut",    "BitBtn2"};
        QTest::newRow("league editor") << "changeform"
                                       << QStringList{"Nieuwlist", "Edit1", "Add", "Save", "Open", "Empty", "BitBtn1"};
        QTest::newRow("help window") << "Help" << QStringList{"Memo1", "BitBtn1"};
        // With a single control Tab must come back to where it was, so both walks are expected to
        // be Edit1, Edit1.
        QTest::newRow("coming-soon window, one control") << "Infoform" << QStringList{"Edit1"};
    }
    // A ring of n controls takes n strokes to close, giving n + 1 names with the first one at both
    // ends. For the help window that is Memo1, BitBtn1, Memo1. A control missing from the table,
    // or an extra one, shifts the names and fails the comparison.
    void tabWalksTheFocusOrder()
    {
        QFETCH(QString, window);
        QFETCH(QStringList, order);
        auto form = makeWindow(window);
        showAndActivate(*form);
        QCOMPARE(focusName(), order.front());

        QStringList forward{focusName()};
        for (int i = 0; i < order.size(); ++i) {
            press(Qt::Key_Tab);
            forward << focusName();
        }
        QCOMPARE(forward, order + QStringList{order.front()});

        // Starts on the first control again, because the forward walk has just been shown to end
        // there.
        QStringList backward{focusName()};
        for (int i = 0; i < order.size(); ++i) {
            press(Qt::Key_Tab, Qt::ShiftModifier);
            backward << focusName();
        }
        // Shift+Tab from the first control wraps to the last, so the expected list is the first
        // name followed by the whole order reversed. For the editor: Nieuwlist, BitBtn1, Empty,
        // Open, Save, Add, Edit1, Nieuwlist.
        QStringList reversed{order.front()};
        for (auto it = order.crbegin(); it != order.crend(); ++it)
            reversed << *it;
        QCOMPARE(backward, reversed);
    }

    // ---- "&" shortcuts ----------------------------------------------------

    void altCClosesTheWindow_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<bool>("asks");  // the editor asks whether to save
        QTest::newRow("main window") << "Main" << false;
        QTest::newRow("league editor") << "changeform" << true;
        QTest::newRow("help window, from the text") << "Help" << false;
    }
    // The answer is queued before the stroke because the editor asks while it is closing. The
    // visibility check polls, since the shortcut clicks its button a moment after the key.
    void altCClosesTheWindow()
    {
        QFETCH(QString, window);
        QFETCH(bool, asks);
        auto form = makeWindow(window);
        showAndActivate(*form);
        if (asks)
            asker_.answerBox(toolkit::BoxAnswer::No);
        press(Qt::Key_C, Qt::AltModifier);
        QTRY_VERIFY(!form->isVisible());
        // Counts the questions as well as the closing: exactly one from the editor, none from the
        // other windows.
        QCOMPARE(asker_.boxRequests.size(), asks ? 1u : 0u);
    }

    // Shown modally, as the main window shows them: Escape in any of their
    // controls leaves them open and asks nothing; the editor still asks its
    // question when its close control closes it afterwards.
    void escapeLeavesTheWindowOpen_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("control");
        QTest::newRow("league editor, list") << "changeform"
                                             << "Nieuwlist";
        QTest::newRow("league editor, typing a name") << "changeform"
                                                      << "Edit1";
        QTest::newRow("league editor, Close button") << "changeform"
                                                     << "BitBtn1";
        QTest::newRow("help window, text") << "Help"
                                           << "Memo1";
        QTest::newRow("help window, Close button") << "Help"
                                                   << "BitBtn1";
        QTest::newRow("coming-soon window, address") << "Infoform"
                                                     << "Edit1";
    }
    // exec() blocks until the dialog closes, so the strokes and the closing happen in the timer's
    // function within that loop. What it saw is kept in "stayed" and checked after exec() returns,
    // when the dialog is closed either way.
    void escapeLeavesTheWindowOpen()
    {
        QFETCH(QString, window);
        QFETCH(QString, control);
        auto form = makeWindow(window);
        // makeWindow() returns a plain QWidget, while exec() belongs to QDialog. The cast also
        // shows that the window can be run modally at all.
        auto* dialog = qobject_cast<QDialog*>(form.get());
        QVERIFY(dialog);
        bool stayed = false;
        QTimer::singleShot(0, dialog, [&] {
            QTRY_VERIFY(dialog->isVisible());
            dialog->activateWindow();
            QTRY_VERIFY(dialog->isActiveWindow());
            auto* target = dialog->findChild<QWidget*>(control);
            QVERIFY(target);
            target->setFocus();
            // Only an edit box that accepts typing gets text; for a list, a button, a memo or a
            // read-only box this step is skipped and Escape is pressed straight away.
            if (auto* edit = qobject_cast<QLineEdit*>(target); edit && !edit->isReadOnly())
                QTest::keyClicks(edit, QStringLiteral("Club Brugge"));
            QTest::keyClick(target, Qt::Key_Escape);
            // The test expects nothing to happen, so there is no condition to poll for. The pause
            // gives a delayed close or question time to show itself before the state is read.
            QTest::qWait(50);
            // Has to be read before the answer is queued and close() is called, since both the
            // dialog's visibility and the editor's list of requests change after that.
            stayed = dialog->isVisible() && asker_.boxRequests.empty();
            if (window == QLatin1String("changeform"))
                asker_.answerBox(toolkit::BoxAnswer::No);
            dialog->close();  // the close control
        });
        dialog->exec();
        QVERIFY(stayed);
        QVERIFY(!dialog->isVisible());
        QCOMPARE(asker_.boxRequests.size(), window == QLatin1String("changeform") ? 1u : 0u);
        // The lookup yields null when the control is no line edit, so the text is compared only
        // where it was typed. The form still owns the closed dialog, so its controls can be read.
        if (auto* edit = dialog->findChild<QLineEdit*>(control); edit && !edit->isReadOnly())
            QCOMPARE(edit->text(), QStringLiteral("Club Brugge"));  // Escape cleared nothing either
    }

    void editorMenusOpenWithAlt_data()
    {
        QTest::addColumn<int>("menuKey");
        QTest::addColumn<int>("itemKey");
        QTest::addColumn<QString>("dialog");  // the file dialog asked for, if any
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("Alt+L, O: Open") << int(Qt::Key_L) << int(Qt::Key_O) << "Open a League file"
                                        << QStringList{"Lions"};
        // The file dialogs of Open and Save are answered with no file, as if cancelled, so the one
        // row added beforehand must still be there.
        QTest::newRow("Alt+L, S: Save") << int(Qt::Key_L) << int(Qt::Key_S) << "Save your own LEAGUE files"
                                        << QStringList{"Lions"};
        // The name box keeps its text after an add, so the menu's Add puts in the same name again;
        // duplicates are kept as separate rows.
        QTest::newRow("Alt+T, A: Add") << int(Qt::Key_T) << int(Qt::Key_A) << "" << QStringList{"Lions", "Lions"};
        // No answer is queued for this row, so emptying the list has to go through without a
        // question, or cleanup() fails it.
        QTest::newRow("Alt+T, D: Delete all") << int(Qt::Key_T) << int(Qt::Key_D) << "" << QStringList{};
    }
    void editorMenusOpenWithAlt()
    {
        QFETCH(int, menuKey);
        QFETCH(int, itemKey);
        QFETCH(QString, dialog);
        QFETCH(QStringList, rows);
        Tchangeform form(asker_);
        showAndActivate(form);
        auto* list = form.findChild<toolkit::ListBox*>(QStringLiteral("Nieuwlist"));
        // The editor opens with the focus in Nieuwlist. One Tab leads to the name box and the next
        // one to "+".
        press(Qt::Key_Tab);
        QCOMPARE(focusName(), QString("Edit1"));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Lions"));
        press(Qt::Key_Tab);
        press(Qt::Key_Space);  // "+"
        QCOMPARE(rowsOf(list), QStringList{"Lions"});

        // Queued before the menu is opened, because choosing the item asks for the file at once.
        // Rows without a dialog queue nothing, or the unused answer would fail cleanup().
        if (!dialog.isEmpty())
            asker_.answerFile(std::nullopt);
        press(Qt::Key(menuKey), Qt::AltModifier);
        QTRY_VERIFY(QApplication::activePopupWidget());
        QCOMPARE(QApplication::activePopupWidget()->objectName(), menuKey == Qt::Key_L ? "League1" : "Team1");
        press(Qt::Key(itemKey));
        // Waits for the menu to go before looking at the requests and rows, which the chosen item
        // changes.
        QTRY_VERIFY(!QApplication::activePopupWidget());
        QCOMPARE(asker_.fileRequests.size(), dialog.isEmpty() ? 0u : 1u);
        if (!dialog.isEmpty())
            QCOMPARE(asker_.fileRequests.front().title, dialog);
        QCOMPARE(rowsOf(list), rows);
        // The list now differs from its start, and close() would bring up the question whether to
        // save, for which no answer is queued. Hiding sends no close event.
        form.hide();
    }

    // The main window's menus have no "&": Alt alone, then the arrows reach them.
    void mainMenusReachedWithAltAndArrows()
    {
        auto form = makeWindow(QStringLiteral("Main"));
        showAndActivate(*form);
        auto* bar = form->findChild<QMenuBar*>(QStringLiteral("MainMenu1"));
        // Pixels of the highlight colour where the menu stands in the bar's picture.
        auto marked = [bar](int menu) {
            // grab() delivers device pixels while actionGeometry() is in logical ones, hence the
            // scale. At a ratio of 2, an entry 20 pixels high from top 0 has bottom 19 and covers
            // picture rows 0 to 39.
            const QImage picture = bar->grab().toImage();
            const double scale = bar->devicePixelRatioF();
            const QRect where = bar->actionGeometry(bar->actions().at(menu));
            const QColor highlight = bar->palette().color(QPalette::Highlight);
            int n = 0;
            for (int y = int(where.top() * scale); y < int((where.bottom() + 1) * scale); ++y)
                for (int x = int(where.left() * scale); x < int((where.right() + 1) * scale); ++x)
                    n += picture.pixelColor(x, y) == highlight ? 1 : 0;
            return n;
        };
        // The baseline: no highlight before Alt, so the pixels counted later can only come from
        // the menu bar taking the keyboard.
        QCOMPARE(marked(0), 0);
        // A Qt menu bar takes the keyboard when Alt comes up with no other key in between, so the
        // release is sent explicitly to the widget that has the focus.
        press(Qt::Key_Alt, Qt::AltModifier);
        QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Alt);
        QTRY_VERIFY2(bar->activeAction(), "Alt does not reach the menu bar");
        QCOMPARE(bar->activeAction()->text(), QString("League"));
        // Alt shows where it went, and the mark follows the arrows.
        QVERIFY(marked(0) > 0);
        press(Qt::Key_Right);
        QCOMPARE(bar->activeAction()->text(), QString("Info"));
        QVERIFY(marked(1) > 0);
        // Checks the old entry as well as the new one, so a highlight left behind on "League"
        // would be caught.
        QCOMPARE(marked(0), 0);
        press(Qt::Key_Left);
        // Must be queued before Return chooses "Load", since the item asks for a file. The empty
        // answer cancels, and the title of the request shows which item was reached.
        asker_.answerFile(std::nullopt);
        press(Qt::Key_Down);  // opens "League" on "Load"
        QTRY_VERIFY(QApplication::activePopupWidget());
        press(Qt::Key_Return);
        QTRY_COMPARE(asker_.fileRequests.size(), 1u);
        QCOMPARE(asker_.fileRequests.front().title, QString("Open a League file"));
    }

    // F10 opens the first menu of the window's bar, wherever the focus is.
    void f10OpensTheMenuBar_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("menu");
        QTest::newRow("main window") << "Main"
                                     << "File1";
        QTest::newRow("editor") << "changeform"
                                << "League1";
    }
    void f10OpensTheMenuBar()
    {
        QFETCH(QString, window);
        QFETCH(QString, menu);
        auto form = makeWindow(window);
        showAndActivate(*form);
        press(Qt::Key_F10);
        QTRY_VERIFY2(QApplication::activePopupWidget(), "F10 opened no menu");
        QCOMPARE(QApplication::activePopupWidget()->objectName(), menu);
        // The first Escape closes the open menu; the bar can still hold the keyboard after that,
        // and the second lets go of it, so Shift+F10 below starts from the window itself.
        press(Qt::Key_Escape);
        press(Qt::Key_Escape);
        QTRY_VERIFY(!QApplication::activePopupWidget());
        // Shift+F10 stays the results menu's key.
        if (window == QLatin1String("Main")) {
            press(Qt::Key_F10, Qt::ShiftModifier);
            QTRY_VERIFY(QApplication::activePopupWidget());
            QCOMPARE(QApplication::activePopupWidget()->objectName(), QString("resultsMenu"));
            press(Qt::Key_Escape);
        }
    }

    void f1OpensTheHelpWindow()
    {
        TMain main(asker_, clock_);
        THelp help(asker_);
        TInfoform info;
        Tchangeform change(asker_);
        // Connects the main window to the other three before F1 is pressed; the help window looked
        // for below is the one handed over here.
        main.attach(&help, &info, &change);
        showAndActivate(main);
        QString opened;
        // Armed before the stroke, because a modally run window holds up the key call until it
        // closes. The name is noted before close(), as there is no active modal widget to ask
        // afterwards.
        QTimer::singleShot(0, [&] {
            QTRY_VERIFY(QApplication::activeModalWidget());
            opened = QApplication::activeModalWidget()->objectName();
            QApplication::activeModalWidget()->close();
        });
        press(Qt::Key_F1);
        QTRY_COMPARE(opened, QString("Help"));
    }

    // ---- the editor's name box and "+" ------------------------------------

    // A click on "+" leaves the focus where the user is typing, and the name
    // just added is selected, so the next one typed replaces it.
    void typedNamesAddedByClicksOnPlus()
    {
        Tchangeform editor(asker_);
        showAndActivate(editor);
        auto* edit = editor.findChild<QLineEdit*>(QStringLiteral("Edit1"));
        auto* add = editor.findChild<QPushButton*>(QStringLiteral("Add"));
        auto* list = editor.findChild<toolkit::ListBox*>(QStringLiteral("Nieuwlist"));
        QTest::mouseClick(edit, Qt::LeftButton);
        QCOMPARE(focusName(), QString("Edit1"));
        const QStringList names{"Alpha FC", "Beta United", "Gamma Rovers"};
        for (const QString& name : names) {
            // Sent to whichever widget has the focus, not to the edit box directly: if the click
            // on "+" had taken the focus, the letters would go astray and the next check would
            // fail.
            QTest::keyClicks(QApplication::focusWidget(), name);
            QTest::mouseClick(add, Qt::LeftButton);
            QCOMPARE(focusName(), QString("Edit1"));
            QCOMPARE(edit->text(), name);  // kept
            QCOMPARE(edit->selectedText(), name);
        }
        QCOMPARE(rowsOf(list), names);
        // Space goes into the box, never to "+".
        press(Qt::Key_Space);
        // Had "+" taken the Space, the name still in the box would have been added again and
        // "Gamma Rovers" would stand here twice.
        QCOMPARE(rowsOf(list), names);
        // "+" is still reached by Tab.
        press(Qt::Key_Tab);
        QCOMPARE(focusName(), QString("Add"));
    }

    // Tabbed into with nothing selected, the row with the focus frame is
    // selected, and Delete removes that one.
    void deleteAfterTabbingIntoTheEditorList_data()
    {
        QTest::addColumn<int>("current");  // -1: the list never had a current row
        QTest::addColumn<QStringList>("after");
        QTest::newRow("never visited") << -1 << QStringList{"B", "C"};
        QTest::newRow("focus frame on the last row") << 2 << QStringList{"A", "B"};
    }
    void deleteAfterTabbingIntoTheEditorList()
    {
        QFETCH(int, current);
        QFETCH(QStringList, after);
        Tchangeform editor(asker_);
        showAndActivate(editor);
        auto* edit = editor.findChild<QLineEdit*>(QStringLiteral("Edit1"));
        auto* list = editor.findChild<toolkit::ListBox*>(QStringLiteral("Nieuwlist"));
        edit->setFocus();
        // Fills the list as a user would: text into the box, Tab to "+", Space to press it, then
        // back to the box for the next name. The loop ends with the focus in Edit1, one Shift+Tab
        // away from the list.
        for (const char* name : {"A", "B", "C"}) {
            edit->setText(QString::fromLatin1(name));
            press(Qt::Key_Tab);
            press(Qt::Key_Space);
            edit->setFocus();
        }
        // NoUpdate moves the current row, the one with the focus frame, without selecting it. With
        // -1 this is skipped and the list keeps no row set by the test.
        if (current >= 0)
            list->selectionModel()->setCurrentIndex(list->model()->index(current, 0), QItemSelectionModel::NoUpdate);
        // Drops the selection only; the current row stays, and that row is what tabbing in must
        // pick up.
        list->clearSelection();
        press(Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(focusName(), QString("Nieuwlist"));
        // Without a current row the first one is taken: -1 gives row 0, so Delete leaves B and C.
        // With 2 the last row is taken, and A and B remain.
        QCOMPARE(selectedRows(list), QList<int>{current < 0 ? 0 : current});
        press(Qt::Key_Delete);
        QCOMPARE(rowsOf(list), after);
        QVERIFY(asker_.boxRequests.empty());
    }

    // ---- message boxes ---------------------------------------------------

    // Enter, Escape and the close control are covered with the box itself;
    // here the keys a keyboard user reaches for next.
    void boxKeys_data()
    {
        // BoxButtons and BoxAnswer can be used as column types only because both are declared as
        // metatypes at the top.
        QTest::addColumn<toolkit::BoxButtons>("buttons");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<toolkit::BoxAnswer>("expected");
        using toolkit::BoxAnswer;
        const toolkit::BoxButtons yesNo = toolkit::BoxButton::Yes | toolkit::BoxButton::No;
        QTest::newRow("Alt+Y answers yes") << yesNo << "alt+y" << BoxAnswer::Yes;
        QTest::newRow("Alt+N answers no") << yesNo << "alt+n" << BoxAnswer::No;
        QTest::newRow("Y alone answers yes") << yesNo << "y" << BoxAnswer::Yes;
        QTest::newRow("N alone answers no") << yesNo << "n" << BoxAnswer::No;
        // The box opens with the focus on Yes, so one Tab reaches No, and a second one goes round
        // to Yes again, as the row with two Tabs expects.
        QTest::newRow("Tab to No, Enter answers no") << yesNo << "tab enter" << BoxAnswer::No;
        QTest::newRow("Tab to No, Space answers no") << yesNo << "tab space" << BoxAnswer::No;
        QTest::newRow("Tab twice, back on Yes") << yesNo << "tab tab enter" << BoxAnswer::Yes;
        // The stream operator takes the type of its argument, and a bare BoxButton::Ok would not
        // match the BoxButtons column. Wrapping it gives the declared type.
        QTest::newRow("Space on OK closes") << toolkit::BoxButtons(toolkit::BoxButton::Ok) << "space" << BoxAnswer::Ok;
    }
    void boxKeys()
    {
        QFETCH(toolkit::BoxButtons, buttons);
        QFETCH(QString, keys);
        QFETCH(toolkit::BoxAnswer, expected);
        const toolkit::BoxAnswer answer = runBox(buttons, [&](toolkit::MessageBox* box) {
            for (const QString& k : keys.split(QLatin1Char(' '))) {
                static const QHash<QString, QPair<Qt::Key, Qt::KeyboardModifiers>> strokes{
                    {"alt+y", {Qt::Key_Y, Qt::AltModifier}},
                    {"alt+n", {Qt::Key_N, Qt::AltModifier}},
                    {"y", {Qt::Key_Y, {}}},
                    {"n", {Qt::Key_N, {}}},
                    {"tab", {Qt::Key_Tab, {}}},
                    {"enter", {Qt::Key_Return, {}}},
                    {"space", {Qt::Key_Space, {}}}};
                // Asked anew for each stroke, since Tab moves the focus: in "tab enter", Tab goes
                // to Yes and Return then goes to No. The box itself takes the key when none of its
                // controls has the focus.
                QWidget* target = box->focusWidget() ? box->focusWidget() : box;
                QTest::keyClick(target, strokes.value(k).first, strokes.value(k).second);
                // Stops once a stroke has closed the box, so the rest of the script is not sent to
                // a hidden window.
                if (!box->isVisible())
                    return;
            }
        });
        QCOMPARE(answer, expected);
    }

    // ---- the league lists ---------------------------------------------------

    void availableListSelectsAsOnTheDesktop_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QList<int>>("selected");
        QTest::newRow("a click selects one row") << "click 3" << QList<int>{3};
        QTest::newRow("arrows move the one selected row") << "click 0; down; down" << QList<int>{2};
        QTest::newRow("shift+arrows stretch from the anchor")
            << "click 4; shift+down; shift+down" << QList<int>{4, 5, 6};
        // The anchor stays on row 4 while the moving end goes 5, 6 and back to 5, so the range
        // gives up row 6 instead of growing upwards.
        QTest::newRow("shift+up after shift+down shrinks")
            << "click 4; shift+down; shift+down; shift+up" << QList<int>{4, 5};
        QTest::newRow("shift+end reaches the last row") << "click 7; shift+end" << QList<int>{7, 8, 9};
        QTest::newRow("shift+click selects a range") << "click 2; shift+click 5" << QList<int>{2, 3, 4, 5};
        // Step by step the selection is {1}, {1, 4}, {1, 4, 6} and, as the second Ctrl+click on
        // row 4 takes it out again, {1, 6}.
        QTest::newRow("ctrl+click adds and removes rows")
            << "click 1; ctrl+click 4; ctrl+click 6; ctrl+click 4" << QList<int>{1, 6};
        // Ctrl+click also moves the anchor to row 5, so Shift+click on 7 adds 5 to 7, and row 0,
        // selected before, stays.
        QTest::newRow("ctrl+click then shift+click keeps the first")
            << "click 0; ctrl+click 5; shift+click 7" << QList<int>{0, 5, 6, 7};
        // The two Ctrl+Down strokes take the focus frame from row 0 to row 2 and leave the
        // selection alone; Ctrl+Space then adds row 2, and row 1 is passed over.
        QTest::newRow("ctrl+arrows move without selecting, ctrl+space adds")
            << "click 0; ctrl+down; ctrl+down; ctrl+space" << QList<int>{0, 2};
        QTest::newRow("ctrl+space removes a selected row") << "click 3; ctrl+space" << QList<int>{};
        QTest::newRow("a plain click drops a multiple selection")
            << "click 1; ctrl+click 3; ctrl+click 5; click 8" << QList<int>{8};
    }
    void availableListSelectsAsOnTheDesktop()
    {
        QFETCH(QString, script);
        QFETCH(QList<int>, selected);
        TMain main(asker_, clock_);
        showAndActivate(main);
        auto* list = main.findChild<toolkit::ListBox*>(QStringLiteral("AvailableList"));
        // Pins the contents first: the scripts speak of row numbers up to 9, which mean something
        // only if all ten names are there in sorted order.
        QCOMPARE(rowsOf(list), kTenSorted);
        list->setFocus();
        work(list, script);
        QCOMPARE(selectedRows(list), selected);
    }

    void selectedListKeepsOneRow_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QList<int>>("selected");
        // The single row goes from 2 to 3, to 4 and back to 3.
        QTest::newRow("arrows move it") << "click 2; down; down; up" << QList<int>{3};
        // Shift changes nothing about the movement: 2, 3, 4, with only the last row still
        // selected, where AvailableList would hold all three.
        QTest::newRow("shift+arrows do not stretch it") << "click 2; shift+down; shift+down" << QList<int>{4};
        QTest::newRow("ctrl+click moves it") << "click 1; ctrl+click 5" << QList<int>{5};
        QTest::newRow("shift+click moves it") << "click 1; shift+click 5" << QList<int>{5};
    }
    void selectedListKeepsOneRow()
    {
        QFETCH(QString, script);
        QFETCH(QList<int>, selected);
        TMain main(asker_, clock_);
        showAndActivate(main);
        auto* list = main.findChild<toolkit::ListBox*>(QStringLiteral("SelectedList"));
        list->setFocus();
        work(list, script);
        QCOMPARE(selectedRows(list), selected);
    }

    // The whole road of a draw without the mouse.
    void chooseAndPickByKeyboardAlone()
    {
        TMain main(asker_, clock_);
        showAndActivate(main);
        auto* available = main.findChild<toolkit::ListBox*>(QStringLiteral("AvailableList"));
        auto* selected = main.findChild<toolkit::ListBox*>(QStringLiteral("SelectedList"));
        QCOMPARE(focusName(), QString("SelectedList"));
        press(Qt::Key_Tab);
        QCOMPARE(focusName(), QString("AvailableList"));
        press(Qt::Key_Home);
        press(Qt::Key_Down, Qt::ShiftModifier);  // Aalst, Anderlecht
        press(Qt::Key_Down, Qt::ControlModifier);
        press(Qt::Key_Down, Qt::ControlModifier);
        press(Qt::Key_Space, Qt::ControlModifier);  // and Beveren
        // Home puts the focus frame on row 0, Shift+Down stretches to row 1, and the two Ctrl+Down
        // strokes pass row 2 without touching it, so "Antwerp" is left out.
        QCOMPARE(selectedRows(available), (QList<int>{0, 1, 3}));
        press(Qt::Key_Tab);  // Playersbar
        press(Qt::Key_Right);
        press(Qt::Key_Right);
        // Two strokes to the right bring the number of players to 3, matching the three names
        // chosen.
        QCOMPARE(main.findChild<QLabel*>(QStringLiteral("Label20"))->text(), QString("3"));
        press(Qt::Key_Tab);
        QCOMPARE(focusName(), QString("Select"));
        press(Qt::Key_Return);  // Enter presses the focused button, as Space does
        // The chosen names replace what the list held when the window opened; they are not added
        // to it.
        QCOMPARE(rowsOf(selected), (QStringList{"Aalst", "Anderlecht", "Beveren"}));
        QCOMPARE(main.findChild<QLabel*>(QStringLiteral("SeAantal"))->text(), QString("3"));
        // The focus is still on Select after Return, so three Tabs go over Helpbut and Infobut to
        // Pick.
        for (int i = 0; i < 3; ++i)
            press(Qt::Key_Tab);
        QCOMPARE(focusName(), QString("Pick"));
        press(Qt::Key_Space);
        QStringList drawn;
        for (int k = 1; k <= 3; ++k)
            drawn << main.resultsColumn().keuze(k)->text();
        // An unused place in the results holds one space, not an empty string.
        QCOMPARE(main.resultsColumn().keuze(4)->text(), QString(" "));
        // The draw may come out in any order. Three players from three names must give each name
        // once, so sorting makes the result comparable.
        std::sort(drawn.begin(), drawn.end());
        QCOMPARE(drawn, (QStringList{"Aalst", "Anderlecht", "Beveren"}));
    }

    // The Menu key and Shift+F10, wherever the focus is, open the results
    // menu at the results column, its first item under the keyboard; the
    // keys alone then draw a player again and replay a draw.
    void resultsMenuFromTheKeyboard_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("tabs");  // from SelectedList, where the focus starts
        QTest::newRow("Menu key, in SelectedList") << int(Qt::Key_Menu) << int(Qt::NoModifier) << 0;
        QTest::newRow("Menu key, on Playersbar") << int(Qt::Key_Menu) << int(Qt::NoModifier) << 2;
        QTest::newRow("Shift+F10, in AvailableList") << int(Qt::Key_F10) << int(Qt::ShiftModifier) << 1;
        // Eight Tabs from the first of the nine controls end on the last, BitBtn2, which is the
        // Close button.
        QTest::newRow("Shift+F10, on Close") << int(Qt::Key_F10) << int(Qt::ShiftModifier) << 8;
    }
    void resultsMenuFromTheKeyboard()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, tabs);
        TMain main(asker_, clock_);
        showAndActivate(main);
        auto* selected = main.findChild<toolkit::ListBox*>(QStringLiteral("SelectedList"));
        auto* menu = main.findChild<QMenu*>(QStringLiteral("resultsMenu"));
        // Serves all three openings in this test, each with the row's own key. A failed wait
        // returns only from the lambda, with the test marked as failed.
        const auto open = [&] {
            press(Qt::Key(key), Qt::KeyboardModifiers(modifiers));
            QTRY_VERIFY(menu->isVisible());
        };

        // Before a draw: nothing to draw again, the fair draw and the replay are there.
        for (int i = 0; i < tabs; ++i)
            press(Qt::Key_Tab);
        const QString focus = focusName();
        open();
        QCOMPARE(menu->activeAction()->objectName(), QString("fairDrawItem"));  // the first item that can be chosen
        press(Qt::Key_Escape);
        QTRY_VERIFY(!menu->isVisible());
        QCOMPARE(focusName(), focus);  // the Tab order is untouched

        // Set up directly, as the draw itself is not what this test is about; the keys under test
        // are those that open and work the menu.
        main.findChild<QSlider*>(QStringLiteral("Playersbar"))->setValue(3);
        main.findChild<QPushButton*>(QStringLiteral("Pick"))->click();
        // Kept for two checks: the new draw for player 2 must give another name, and the replay
        // must bring this one back.
        const QString second = main.resultsColumn().keuze(2)->text();
        open();
        // Beside the results column: the rows it is about stay in view.
        for (int k = 1; k <= 3; ++k)
            for (const QWidget* row : {static_cast<QWidget*>(main.resultsColumn().keuze(k)),
                                       static_cast<QWidget*>(main.resultsColumn().playerNumber(k))})
                QVERIFY(!menu->geometry().intersects(QRect(row->mapToGlobal(QPoint(0, 0)), row->size())));
        const QStringList items = shownItems(*menu);
        // The copy shortcut is written differently from platform to platform, so the expected text
        // is built from Qt's own standard key.
        const QString copyKey = QKeySequence(QKeySequence::Copy).toString(QKeySequence::NativeText);
        // Reads the result label at the moment of the call, so it gives the name shown now; after
        // player 2 is drawn again the same call gives a different text.
        const auto now = [&](int k) {
            return QString("Draw again for player %1, now %2").arg(k).arg(main.resultsColumn().keuze(k)->text());
        };
        QCOMPARE(items,
                 (QStringList{"Drawn at 00:00:00.000 UTC", "--", now(1), now(2), now(3), "Copy results\t" + copyKey,
                              "--", "Fair draw with the group...", "Replay a draw...", "--", "Check a draw...",
                              "Reveal one by one", "Undo\tCtrl+Z", "Redo\tCtrl+Shift+Z"}));
        // The keyboard starts on player 1, as the time of the draw above it cannot be chosen. One
        // Down therefore reaches player 2.
        QCOMPARE(menu->activeAction()->text(), now(1));
        press(Qt::Key_Down);
        press(Qt::Key_Return);
        QTRY_VERIFY(!menu->isVisible());
        QVERIFY(main.resultsColumn().keuze(2)->text() != second);
        // Drawing again changes the result only; all ten names stay in the list of selected teams.
        QCOMPARE(rowsOf(selected).size(), 10);

        open();
        QCOMPARE(menu->actions().at(1)->text(), QString("Drawn again afterwards for player 2"));
        // Counted from player 1, where the menu starts again. The separators in between are passed
        // over and take no stroke.
        for (int i = 0; i < 5; ++i)  // past player 2, player 3, Copy results and the fair draw to the replay
            press(Qt::Key_Down);
        QCOMPARE(menu->activeAction()->objectName(), QString("replayItem"));
        // The time the fixed clock gave the draw, typed as the answer that names the draw to
        // replay. It has to be queued before Return chooses the item.
        asker_.answerText(QStringLiteral("00:00:00.000"));
        press(Qt::Key_Return);
        QTRY_VERIFY(!menu->isVisible());
        QTRY_COMPARE(main.resultsColumn().keuze(2)->text(), second);  // the draw as it was before the new one
        QCOMPARE(asker_.textRequests.size(), 1u);
    }

    void enterPressesTheFocusedButtonOnly()
    {
        Tchangeform editor(asker_);
        showAndActivate(editor);
        auto* edit = editor.findChild<QLineEdit*>(QStringLiteral("Edit1"));
        auto* list = editor.findChild<toolkit::ListBox*>(QStringLiteral("Nieuwlist"));
        edit->setFocus();
        QTest::keyClicks(edit, QStringLiteral("Genk"));
        press(Qt::Key_Return);  // in the edit box: no default button, nothing added
        QCOMPARE(list->model()->rowCount(), 0);
        press(Qt::Key_Tab);
        QCOMPARE(focusName(), QString("Add"));
        press(Qt::Key_Return);
        // The keypad's Enter is a different key code from Return, so it is tried separately. Each
        // press adds the name once, which is why "Genk" is expected twice.
        press(Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(rowsOf(list), (QStringList{"Genk", "Genk"}));
    }
};

// Supplies main() with a QApplication, which widgets need. The moc include after it is required
// because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(KeyboardTest)
#include "keyboard_test.moc"
