// SPDX-License-Identifier: GPL-3.0-or-later
// What the toolkit's controls tell assistive technology, read back through
// Qt's accessibility interfaces as the platform bridge reads them.
#include "toolkit/accessible.h"
#include "toolkit/controls/statusbar.h"
#include "toolkit/desktop/menukeys.h"
#include "toolkit/questions/messagebox.h"

#include <QAccessible>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <QtTest>

#include <memory>

// Windows of the program's own, as the forms derive them.
class TWindow : public QMainWindow {
    Q_OBJECT
};
class TDialog : public QDialog {
    Q_OBJECT
};

namespace {
// The announcer's interface as it is shown: what a screen reader reads out.
QStringList shownWith;
// Compared by address and not dereferenced; it picks one announcer's events out of all that reach
// the handler.
const QObject* announcerShown = nullptr;
// installUpdateHandler takes a plain function with no context, so the results go to variables at
// file level. The name is read while the event is delivered, which records the text of that
// showing and not a later one.
void recordShow(QAccessibleEvent* event)
{
    if (event->object() == announcerShown && event->type() == QAccessible::ObjectShow)
        shownWith << event->accessibleInterface()->text(QAccessible::Name);
}

// Where assistive technology was told the focus went, as object and child.
QList<QPair<const QObject*, int>> focusTold;
// A menu bar reports an item as itself plus the item's index, so the object alone would not tell
// which menu was meant.
void recordFocus(QAccessibleEvent* event)
{
    if (event->type() == QAccessible::Focus)
        focusTold << qMakePair(static_cast<const QObject*>(event->object()), event->child());
}

// The bus wrapper asks for the bridge, which comes on once the event loop
// runs; without the wrapper there is none.
bool bridgeOn()
{
    // qWaitFor runs the event loop until the bridge is active and gives false after its default
    // timeout, so a bridge that stays off leads to a skip and not a hang.
    if (qEnvironmentVariableIsSet("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"))
        return QTest::qWaitFor([] { return QAccessible::isActive(); });
    return QAccessible::isActive();
}
}  // namespace

// Each test builds its own widgets and compares what of() returns for them with what a user sees.
// Qt keeps the interfaces and deletes them with their objects, so no test deletes one. The tests
// that record events install a handler for the whole process and have to take it out again before
// the next test.
class AccessibleTest : public QObject {
    Q_OBJECT

    static QAccessibleInterface* of(QObject* object) { return QAccessible::queryAccessibleInterface(object); }

private slots:
    // Qt makes a label's interface as the label is made: install first.
    void initTestCase() { toolkit::installAccessibleInterfaces(); }

    // The buddy column decides what "&" means: with a buddy "&Team:" is read as the 5 characters
    // "Team:", without one "R&B Club" keeps all 8. The format column does the same for markup:
    // "<b>Club</b>" stays whole as plain text and is read as "Club" when Qt detects rich text.
    void labelIsReadAsText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("format");
        QTest::addColumn<bool>("buddy");
        QTest::addColumn<QString>("read");
        QTest::newRow("a team name") << "Club Brugge" << int(Qt::PlainText) << false << "Club Brugge";
        QTest::newRow("nothing drawn yet") << " " << int(Qt::PlainText) << false << " ";
        QTest::newRow("\"&\" drawn as it is") << "R&B Club" << int(Qt::PlainText) << false << "R&B Club";
        QTest::newRow("\"&\" of a shortcut, with a buddy") << "&Team:" << int(Qt::PlainText) << true << "Team:";
        QTest::newRow("markup shown as it is") << "<b>Club</b>" << int(Qt::PlainText) << false << "<b>Club</b>";
        QTest::newRow("rich text read without markup") << "<b>Club</b>" << int(Qt::AutoText) << false << "Club";
    }
    void labelIsReadAsText()
    {
        QFETCH(QString, text);
        QFETCH(int, format);
        QFETCH(bool, buddy);
        QFETCH(QString, read);
        QWidget window;
        auto* label = new QLabel(&window);
        auto* edit = new QLineEdit(&window);
        label->setTextFormat(Qt::TextFormat(format));
        label->setText(text);
        if (buddy)
            label->setBuddy(edit);
        QAccessibleInterface* iface = of(label);
        QCOMPARE(iface->role(), QAccessible::StaticText);
        QAccessibleTextInterface* t = iface->textInterface();
        QVERIFY(t);
        QCOMPARE(t->characterCount(), int(read.size()));
        QCOMPARE(t->text(0, -1), read);
        // The end offset is exclusive: 1 to 3 of "Club Brugge" is "lu". In the row with a single
        // space the range starts at the end of the text, and both sides are empty.
        QCOMPARE(t->text(1, 3), read.mid(1, 2));
        QCOMPARE(iface->text(QAccessible::Name), read);
    }

    void accessibleNameDoesNotHideTheText()
    {
        QLabel label(QStringLiteral("Genk"));
        label.setTextFormat(Qt::PlainText);
        label.setAccessibleName(QStringLiteral("Player 1 team"));
        QAccessibleInterface* iface = of(&label);
        QCOMPARE(iface->text(QAccessible::Name), QString("Player 1 team"));
        QCOMPARE(iface->textInterface()->text(0, -1), QString("Genk"));
        // The interface was fetched before this change, so it has to read the label anew on each
        // call and not keep the text it first saw.
        label.setText(QStringLiteral("Gent"));
        QCOMPARE(iface->textInterface()->text(0, -1), QString("Gent"));
    }

    void buddyLinksCaptionAndControl()
    {
        QWidget window;
        auto* caption = new QLabel(QStringLiteral("1:"), &window);
        auto* result = new QLabel(QStringLiteral("Genk"), &window);
        caption->setBuddy(result);
        // The relation is asked for from both ends: the caption lists what it labels, the result
        // lists its label. Exactly one entry each way shows that the link is neither lost nor
        // doubled.
        const auto labelled = of(caption)->relations(QAccessible::Labelled);
        QCOMPARE(labelled.size(), 1);
        QCOMPARE(labelled.front().first->object(), result);
        const auto label = of(result)->relations(QAccessible::Label);
        QCOMPARE(label.size(), 1);
        QCOMPARE(label.front().first->object(), caption);
    }

    // A screen reader builds a line from attribute runs: each must hold the
    // character asked about, and the last run reach the end of the text, or
    // its last character is dropped.
    void lineEditIsReadWhole_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("echo");
        QTest::addColumn<QString>("read");  // the text and the line read at each offset
        QTest::newRow("a club") << "Racing Mechelen" << int(QLineEdit::Normal) << "Racing Mechelen";
        QTest::newRow("a file name") << "Bravo league.lea" << int(QLineEdit::Normal) << "Bravo league.lea";
        QTest::newRow("one character") << "x" << int(QLineEdit::Normal) << "x";
        QTest::newRow("empty") << "" << int(QLineEdit::Normal) << "";
        // The hidden text still counts 6 characters, so the test walks offsets 0 to 6 here too,
        // while each line read must be empty.
        QTest::newRow("a password is not read") << "secret" << int(QLineEdit::Password) << "";
    }
    void lineEditIsReadWhole()
    {
        QFETCH(QString, typed);
        QFETCH(int, echo);
        QFETCH(QString, read);
        QWidget window;
        auto* caption = new QLabel(QStringLiteral("Fill in the team :"), &window);
        auto* edit = new QLineEdit(typed, &window);
        edit->setEchoMode(QLineEdit::EchoMode(echo));
        caption->setBuddy(edit);
        QAccessibleInterface* iface = of(edit);
        QCOMPARE(iface->role(), QAccessible::EditableText);
        QCOMPARE(iface->text(QAccessible::Name), QString("Fill in the team :"));
        QCOMPARE(iface->state().passwordEdit, echo != QLineEdit::Normal);
        QAccessibleTextInterface* text = iface->textInterface();
        QVERIFY(text);
        QVERIFY(iface->editableTextInterface());
        QCOMPARE(text->characterCount(), int(typed.size()));
        QCOMPARE(text->text(0, text->characterCount()), read);
        // Goes one past the last character, because the caret can stand there. For an empty text
        // this still gives one round, at offset 0, where the run must end at 0.
        for (int offset = 0; offset <= typed.size(); ++offset) {
            int start = -1, end = -1;
            text->attributes(offset, &start, &end);
            // For "x", offset 0 needs a run that starts at 0 and ends at 1. Offset 1 lies in no
            // run, so the second half of the condition lets it pass, and the end must still be 1.
            QVERIFY2(start <= offset && (offset < end || offset == typed.size()),
                     qPrintable(QString("offset %1: run %2..%3").arg(offset).arg(start).arg(end)));
            QCOMPARE(end, int(typed.size()));
            // No character stands at the end offset, so no line is asked for there.
            if (offset < typed.size())
                QCOMPARE(text->textAtOffset(offset, QAccessible::LineBoundary, &start, &end), read);
        }
    }

    // What a screen reader changes through the box goes through the box.
    void lineEditIsChangedAsTheUserWould()
    {
        QLineEdit edit(QStringLiteral("Racing Mechelen"));
        QAccessibleInterface* iface = of(&edit);
        // "Racing " takes offsets 0 to 6 and "Mechelen" 7 to 14; with the exclusive end 15 just
        // the second word is replaced.
        iface->editableTextInterface()->replaceText(7, 15, QStringLiteral("Genk"));
        QCOMPARE(edit.text(), QString("Racing Genk"));
        // The first argument is the number of the selection, and a line edit has just number 0;
        // the range 0 to 6 follows it.
        iface->textInterface()->setSelection(0, 0, 6);
        QCOMPARE(edit.selectedText(), QString("Racing"));
        int start = -1, end = -1;
        iface->textInterface()->selection(0, &start, &end);
        QCOMPARE(start, 0);
        QCOMPARE(end, 6);
        // Both flags are read again after the switch: a state that says read-only and editable at
        // once would mislead a screen reader.
        edit.setReadOnly(true);
        QVERIFY(iface->state().readOnly);
        QVERIFY(!iface->state().editable);
    }

    void pictureLabelIsAGraphic()
    {
        QLabel label;
        QPixmap picture(16, 16);
        // A new pixmap has undefined contents until it is filled.
        picture.fill(Qt::red);
        label.setPixmap(picture);
        QAccessibleInterface* iface = of(&label);
        QCOMPARE(iface->role(), QAccessible::Graphic);
        // A text interface here would offer an empty text to read in place of the picture, so it
        // must be absent and not just empty.
        QVERIFY(!iface->textInterface());
        QVERIFY(iface->imageInterface());
        QCOMPARE(iface->imageInterface()->imageSize(), QSize(16, 16));
    }

    // A dialog of ours is a dialog, but one that fills the screen is a window.
    void screenFillingDialogIsAWindow()
    {
        TDialog dialog;
        QCOMPARE(of(&dialog)->role(), QAccessible::Dialog);
        // The dialog is not shown: setting the state is enough to change the role. Going back to
        // WindowNoState checks that the role is worked out at each call and not fixed when the
        // interface is made.
        dialog.setWindowState(Qt::WindowMaximized);
        QCOMPARE(of(&dialog)->role(), QAccessible::Window);
        dialog.setWindowState(Qt::WindowNoState);
        QCOMPARE(of(&dialog)->role(), QAccessible::Dialog);
    }

    void statusBarIsAStatusBar()
    {
        toolkit::StatusBar bar({{100, toolkit::Bevel::Sunken, Qt::AlignLeft, QStringLiteral("credit")},
                                {0, toolkit::Bevel::Raised, Qt::AlignLeft, QStringLiteral("v2.12")}});
        QAccessibleInterface* iface = of(&bar);
        QCOMPARE(iface->role(), QAccessible::StatusBar);
        QCOMPARE(iface->childCount(), 2);
        // Children count from 0 in the order the panels were given, so 1 is the second panel.
        QCOMPARE(iface->child(1)->textInterface()->text(0, -1), QString("v2.12"));
    }

    // An alert is read out when it appears: caption, then the message.
    void messageBoxIsAnAlertWithItsMessage()
    {
        toolkit::MessageBox box(toolkit::BoxRequest{toolkit::BoxKind::Confirmation, QStringLiteral("Confirm"),
                                                    QStringLiteral("Do you want to save the current league"),
                                                    toolkit::BoxButton::Yes | toolkit::BoxButton::No});
        QAccessibleInterface* iface = of(&box);
        QCOMPARE(iface->role(), QAccessible::AlertMessage);
        QCOMPARE(iface->text(QAccessible::Name), QString("Confirm"));
        QCOMPARE(iface->text(QAccessible::Description), QString("Do you want to save the current league"));
        QStringList buttons;
        // The children are filtered by role, so the message text may be among them at any place;
        // the order of the buttons themselves matters, Yes before No.
        for (int i = 0; i < iface->childCount(); ++i)
            if (iface->child(i)->role() == QAccessible::Button)
                buttons << iface->child(i)->text(QAccessible::Name);
        QCOMPARE(buttons, (QStringList{"Yes", "No"}));
    }

    // A shown context menu of the window is among the window's children,
    // with its items under it; hidden, it is gone again. The menu bar's
    // menus stay with the menu bar.
    void shownPopupMenuIsAChildOfItsWindow_data()
    {
        QTest::addColumn<bool>("dialog");
        QTest::newRow("main window") << false;
        QTest::newRow("dialog") << true;
    }
    void shownPopupMenuIsAChildOfItsWindow()
    {
        QFETCH(bool, dialog);
        std::unique_ptr<QWidget> window;
        if (dialog)
            window = std::make_unique<TDialog>();
        else
            window = std::make_unique<TWindow>();
        // Just the main window gets a menu bar. Its League menu is there to show that a menu of
        // the bar is not counted among the window's own children.
        if (auto* main = qobject_cast<QMainWindow*>(window.get()))
            main->menuBar()->addMenu(QStringLiteral("League"))->addAction(QStringLiteral("Load"));
        auto* menu = new QMenu(window.get());
        // A disabled item must still be listed and read, with its state saying that it is
        // disabled.
        menu->addAction(QStringLiteral("Drawn at 20:15:03.250 UTC"))->setEnabled(false);
        menu->addAction(QStringLiteral("Replay a draw..."));
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QAccessibleInterface* iface = of(window.get());
        QCOMPARE(iface->role(), dialog ? QAccessible::Dialog : QAccessible::Window);
        // Taken before the popup opens, and used twice below: as the count to return to, and as
        // the index where the popup must appear, after the children already there.
        const int before = iface->childCount();

        // popup() returns at once, where exec() would block until the menu closes and leave
        // nothing to check.
        menu->popup(window->mapToGlobal(QPoint(10, 10)));
        QVERIFY(QTest::qWaitForWindowExposed(menu));
        QCOMPARE(iface->childCount(), before + 1);
        QAccessibleInterface* popup = iface->child(before);
        QVERIFY(popup);
        QCOMPARE(popup->object(), menu);
        QCOMPARE(popup->role(), QAccessible::PopupMenu);
        // child() and indexOfChild() must agree, or a reader that walks from the menu up to the
        // window and back ends up elsewhere.
        QCOMPARE(iface->indexOfChild(popup), before);
        QCOMPARE(popup->childCount(), 2);
        QCOMPARE(popup->child(0)->text(QAccessible::Name), QStringLiteral("Drawn at 20:15:03.250 UTC"));
        QVERIFY(popup->child(0)->state().disabled);
        QCOMPARE(popup->child(1)->text(QAccessible::Name), QStringLiteral("Replay a draw..."));

        // Hiding leaves the QMenu a child object of the window, so the count falls back because of
        // visibility and not ownership.
        menu->hide();
        QCOMPARE(iface->childCount(), before);
    }

    // What a screen reader finds: a notification named by the text said
    // last; the focus stays where it was, and nothing shows on screen.
    void announcerIsANotificationNamedByItsText()
    {
        QWidget window;
        auto* button = new QPushButton(QStringLiteral("Pick"), &window);
        button->move(20, 20);
        auto* announcer = new toolkit::Announcer(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        button->setFocus();
        QAccessibleInterface* iface = of(announcer);
        QCOMPARE(iface->role(), QAccessible::Notification);
        QVERIFY(iface->state().invisible);

        // Taken once the button has the focus, so that its focus frame is in both pictures and a
        // difference can come just from the announcer.
        const QImage before = window.grab().toImage();
        announcer->announce(QStringLiteral("Player 1 Genk, Player 2 Eupen"));
        // The name changes at once, but the showing comes later from the event loop, which is why
        // the next check waits.
        QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Player 1 Genk, Player 2 Eupen"));
        QTRY_VERIFY(!iface->state().invisible);
        QVERIFY(!iface->state().focusable);
        QVERIFY(button->hasFocus());
        QCOMPARE(window.grab().toImage(), before);
        // No widget is found at the announcer's place, so it does not catch mouse clicks meant for
        // the window.
        QCOMPARE(window.childAt(announcer->geometry().center()), nullptr);
    }

    // Each text is a new showing, the same text again included; of texts
    // announced together (one step of the user), the last.
    void announcerIsShownForEachText()
    {
        if (!bridgeOn())
            QSKIP("needs the accessibility bridge: ctest runs this as accessible_announcer");
        QWidget window;
        auto* announcer = new toolkit::Announcer(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        announcerShown = announcer;
        shownWith.clear();
        // Installed after the window is exposed, so the events of its first showing are not
        // recorded.
        QAccessible::installUpdateHandler(recordShow);
        const QStringList steps{"Player 1 Genk", "Player 1 Genk", "Player 1 Eupen; Player 1 Aalst"};
        for (const QString& step : steps) {
            const qsizetype before = shownWith.size();
            // Both parts of the third step are announced without a return to the event loop
            // between them, so they fall together and just "Player 1 Aalst" may be shown.
            for (const QString& text : step.split(QStringLiteral("; ")))
                announcer->announce(text);
            // Each step must have been shown before the next begins; otherwise the two equal texts
            // would merge into one showing.
            QTRY_COMPARE(shownWith.size(), before + 1);
        }
        // Waits past the settling time, so a surplus showing still arrives while the handler
        // records and makes the final comparison fail.
        QTest::qWait(2 * toolkit::Announcer::kSettleMs);
        QAccessible::installUpdateHandler(nullptr);
        QCOMPARE(shownWith, QStringList({"Player 1 Genk", "Player 1 Genk", "Player 1 Aalst"}));
    }

    // Right from an open menu opens the next, and Qt then tells of the focus
    // going back to the control that had it: the menu that opened is told last.
    void menuOpenedByAnArrowIsToldLast()
    {
        if (!bridgeOn())
            QSKIP("needs the accessibility bridge: ctest runs this as accessible_menus");
        TWindow window;
        QMenuBar* bar = window.menuBar();
        QMenu* league = bar->addMenu(QStringLiteral("League"));
        league->addAction(QStringLiteral("Load"));
        QMenu* info = bar->addMenu(QStringLiteral("Info"));
        info->addAction(QStringLiteral("Help"));
        auto* pick = new QPushButton(QStringLiteral("Pick"), &window);
        window.setCentralWidget(pick);
        toolkit::addMenuBarKeys(bar);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // A control must hold the focus first, or Qt has none to report the focus going back to.
        pick->setFocus();
        QAccessible::installUpdateHandler(recordFocus);
        // The QTRY macros and QCOMPARE return from the function when they fail; the guard takes
        // the handler out on those paths too.
        auto restore = qScopeGuard([] { QAccessible::installUpdateHandler(nullptr); });

        bar->setActiveAction(league->menuAction());  // as F10 does
        QTRY_VERIFY(league->isVisible());
        // Drops what opening the League menu reported, so what follows comes from the arrow key.
        focusTold.clear();
        QTest::keyClick(league, Qt::Key_Right);
        QTRY_VERIFY(info->isVisible());
        // The menu is told as the bar and the index of its item: League is 0, Info is 1.
        QTRY_VERIFY(!focusTold.isEmpty() && focusTold.last() == qMakePair(static_cast<const QObject*>(bar), 1));
        // The report about the old control may come late. After this pause the bar's item must
        // still be the last one told, not just have been so for a moment.
        QTest::qWait(50);
        QCOMPARE(focusTold.last(), qMakePair(static_cast<const QObject*>(bar), 1));
    }
};

// QTEST_MAIN creates the QApplication that widgets need before any test runs. The moc output is
// included below because classes with Q_OBJECT are declared in this source file and not in a
// header.
QTEST_MAIN(AccessibleTest)
#include "accessible_test.moc"
