// SPDX-License-Identifier: GPL-3.0-or-later
// The windows as assistive technology reads them: every control that takes
// the focus has a name, captions label what they caption, and the results
// column reads "Player k" beside "Player k team", whose text is the team drawn.
#include "forms/change.h"
#include "forms/helppas.h"
#include "forms/hoofd.h"
#include "forms/info.h"
#include "support/fixedclock.h"
#include "support/scriptedasker.h"
#include "support/windows.h"
#include "support/workfolder.h"
#include "toolkit/accessible.h"
#include "toolkit/controls/listbox.h"
#include "toolkit/guard.h"
#include "toolkit/questions/qtasker.h"

#include <QAccessible>
#include <QAction>
#include <QFile>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include <memory>

// Builds each window the way the program does and questions it through Qt's accessibility
// interfaces, never through a real screen reader. Qt Test calls init and cleanup around every test
// function and every data row, so each one gets its own work folder and a fresh scripted asker. A
// slot whose name ends in _data supplies the rows for the slot of the same name. The windows are
// local to the tests and are gone before cleanup drops the folder.
class AccessibilityTest : public QObject {
    Q_OBJECT

    std::unique_ptr<WorkFolder> dir_;
    ScriptedAsker asker_;
    FixedClock clock_{0};

    // Qt keeps the interface in its own cache and owns it, so callers must not delete it.
    static QAccessibleInterface* of(QObject* object) { return QAccessible::queryAccessibleInterface(object); }

private slots:
    // Runs once, before the first window is built. Qt caches an object's interface when it is
    // first asked for, so the program's own interfaces must be installed by then.
    void initTestCase()
    {
        toolkit::setApplicationTitle(QStringLiteral("Veldor Team Picker"));
        toolkit::installAccessibleInterfaces();
    }

    void init()
    {
        dir_ = std::make_unique<WorkFolder>();
        QVERIFY(dir_->isValid());
        // The test of the results expects its draw to come from these four teams. They are out of
        // alphabetical order in the file.
        QVERIFY(dir_->write(QStringLiteral("belgium first division.lea"), "Genk\r\nGent\r\nAalst\r\nLokeren\r\n"));
        QVERIFY(dir_->write(QStringLiteral("readme.txt"), "Help\r\n"));
        // Starts over, so that neither answers nor counts carry over from the test before.
        asker_ = ScriptedAsker();
    }

    void cleanup()
    {
        // Fails a test in which a window asked a question that the script had no answer for.
        QCOMPARE(asker_.unanswered, 0);
        dir_.reset();
    }

    void everyControlInTheFocusOrderHasAName_data()
    {
        QTest::addColumn<QString>("window");
        for (const char* w : {"Main", "changeform", "Help", "Infoform"})
            QTest::newRow(w) << QString::fromLatin1(w);
    }
    void everyControlInTheFocusOrderHasAName()
    {
        QFETCH(QString, window);
        auto form = makeWindow(window, asker_, clock_);
        int controls = 0;
        for (QWidget* w : form->findChildren<QWidget*>()) {
            // Leaves out widgets that Tab doesn't reach and those hidden within the window.
            // isVisibleTo() judges them as if the window were shown, so it also works on a window
            // that isn't on screen.
            if (!(w->focusPolicy() & Qt::TabFocus) || !w->isVisibleTo(form.get()))
                continue;
            ++controls;
            QAccessibleInterface* iface = of(w);
            QVERIFY2(!iface->text(QAccessible::Name).trimmed().isEmpty(), qPrintable(w->objectName()));
            // "<--" and "+" are read as words.
            QVERIFY2(iface->text(QAccessible::Name).contains(QRegularExpression(QStringLiteral("^[A-Z]"))),
                     qPrintable(w->objectName() + ": " + iface->text(QAccessible::Name)));
        }
        // Without this count, a window in which no control was found would pass with nothing
        // checked.
        QVERIFY(controls > 0);
    }

    void captionsLabelTheirControls_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("name");  // the control's accessible name
        QTest::newRow("selected list") << "Main"
                                       << "Label1"
                                       << "SelectedList"
                                       << "Selected Teams";
        QTest::newRow("available list") << "Main"
                                        << "Label2"
                                        << "AvailableList"
                                        << "Available Teams";
        QTest::newRow("players bar") << "Main"
                                     << "Label19"
                                     << "Playersbar"
                                     << "Players";
        QTest::newRow("team name") << "changeform"
                                   << "Label3"
                                   << "Edit1"
                                   << "Team name";
        // Here the captioned control is a label itself, which shows the file. That is why the test
        // looks controls up as plain QWidgets.
        QTest::newRow("current file") << "changeform"
                                      << "Label1"
                                      << "Label2"
                                      << "Current file";
        QTest::newRow("address to copy") << "Infoform"
                                         << "Label2"
                                         << "Edit1"
                                         << "More info";
    }
    void captionsLabelTheirControls()
    {
        QFETCH(QString, window);
        QFETCH(QString, caption);
        QFETCH(QString, control);
        QFETCH(QString, name);
        auto form = makeWindow(window, asker_, clock_);
        QWidget* captioned = form->findChild<QWidget*>(control);
        QVERIFY(captioned);
        // The name is compared as plain text, so any shortcut mark in the caption must not come
        // through.
        QCOMPARE(of(captioned)->text(QAccessible::Name), name);
        // As a screen reader asks the caption what it labels.
        QWidget* label = form->findChild<QLabel*>(caption);
        QVERIFY(label);
        const auto labels = of(label)->relations(QAccessible::Labelled);
        // Exactly one: a caption tied to nothing or to two controls fails here, and front() below
        // has an element to read.
        QCOMPARE(labels.size(), 1);
        QCOMPARE(labels.front().first->object(), captioned);
    }

    // Every box that holds text a user types or reads: a name, and what the
    // caption or question beside it says about it. The question boxes are
    // Qt's own, asked through the real seam from the results menu.
    void everyTextBoxIsNamedAndDescribed_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("asking");  // the results menu's item that asks; none: the window's own box
        QTest::addColumn<QString>("box");     // its object name, or its class in a question
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("description");
        // clang-format off
        QTest::newRow("editor's team name") << "changeform" << "" << "Edit1" << "Team name"
                                            << "Fill in the team and press +";
        QTest::newRow("coming soon's address") << "Infoform" << "" << "Edit1" << "More info"
                                               << "A web address to copy";
        QTest::newRow("help text") << "Help" << "" << "Memo1" << "Help text"
                                   << "The help from readme.txt. Ctrl+Enter: a new line.";
        // The question's prompt serves as the box's name. Nothing is left to add, so the
        // description is empty.
        QTest::newRow("replay's instant") << "Main" << "replayItem" << "QLineEdit"
                                          << "Time of day the draw started, in UTC (hh:mm:ss.zzz)" << "";
        // In a box of several lines it isn't plain what Enter and Tab do, so the description
        // spells out the keys.
        QTest::newRow("pasted draw to check") << "Main" << "checkDrawItem" << "QPlainTextEdit"
                                              << "Paste the draw as it was copied (Copy results), rows, time and selection"
                                              << "Enter: OK. Ctrl+Enter: a new line. Ctrl+Tab: a tab.";
        // clang-format on
    }
    void everyTextBoxIsNamedAndDescribed()
    {
        QFETCH(QString, window);
        QFETCH(QString, asking);
        QFETCH(QString, box);
        QFETCH(QString, name);
        QFETCH(QString, description);
        // Stands in for asker_, because the scripted asker would answer without opening the dialog
        // whose box is to be read.
        toolkit::QtAsker real;
        auto form = makeWindow(window, real, clock_);
        // The texts are copied out while the dialog is open; by the time they are compared it has
        // been closed.
        QString read[2];
        // A failed QVERIFY2 returns from the lambda only. The texts then stay empty, and the
        // comparison of the name at the end fails as well.
        const auto readBox = [&](QWidget* found) {
            QVERIFY2(found, qPrintable(box));
            read[0] = of(found)->text(QAccessible::Name);
            read[1] = of(found)->text(QAccessible::Description);
        };
        if (asking.isEmpty()) {
            readBox(form->findChild<QWidget*>(box));
        } else {
            bool asked = false;
            // Must be set up before the trigger: the question runs its own event loop and holds
            // trigger() up until the dialog closes. The timer fires inside that loop, reads the
            // box and rejects the dialog. Set up afterwards, it would never get its turn.
            QTimer::singleShot(0, [&] {
                auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
                QVERIFY(dialog);
                QWidget* found = nullptr;
                // findChildren() also returns hidden widgets and the dialog's inner parts, so the
                // box is picked by being visible and by its exact class name.
                for (QWidget* w : dialog->findChildren<QWidget*>())
                    if (w->isVisible() && QLatin1String(w->metaObject()->className()) == box)
                        found = w;
                readBox(found);
                asked = true;
                dialog->reject();
            });
            form->findChild<QAction*>(asking)->trigger();
            // Catches a menu item that opened no question, for which the timer would not have run
            // by now.
            QVERIFY(asked);
        }
        QCOMPARE(read[0], name);
        QCOMPARE(read[1], description);
    }

    void resultsReadAsPlayerAndTeam()
    {
        auto form = makeWindow(QStringLiteral("Main"), asker_, clock_);
        auto& main = static_cast<TMain&>(*form);
        // Rows count from 1 up to and including kRows.
        for (int k = 1; k <= ResultsColumn::kRows; ++k) {
            QAccessibleInterface* number = of(main.resultsColumn().playerNumber(k));
            QAccessibleInterface* result = of(main.resultsColumn().keuze(k));
            QCOMPARE(number->text(QAccessible::Name), QString("Player %1").arg(k));
            QCOMPARE(result->text(QAccessible::Name), QString("Player %1 team").arg(k));
            // Before a draw a row holds one space, not an empty text.
            QCOMPARE(result->textInterface()->text(0, -1), QString(" "));
            // The relation seen from the other end: the result is asked what labels it, where the
            // caption test asks a label what it labels.
            const auto labelledBy = result->relations(QAccessible::Label);
            QCOMPARE(labelledBy.size(), 1);
            QCOMPARE(labelledBy.front().first->object(), main.resultsColumn().playerNumber(k));
        }

        auto* list = main.findChild<toolkit::ListBox*>(QStringLiteral("AvailableList"));
        // The order matters: the teams must be selected and the number of players set before Pick
        // draws.
        list->selectAll();
        main.findChild<QPushButton*>(QStringLiteral("Select"))->click();
        main.findChild<QSlider*>(QStringLiteral("Playersbar"))->setValue(2);
        main.findChild<QPushButton*>(QStringLiteral("Pick"))->click();
        const QStringList league{"Aalst", "Genk", "Gent", "Lokeren"};
        for (int k = 1; k <= 2; ++k) {
            const QString read = of(main.resultsColumn().keuze(k))->textInterface()->text(0, -1);
            // The spoken text has to follow the draw and equal what the label shows. Which team
            // falls to which player isn't fixed, so the next check only asks for one of the four.
            QCOMPARE(read, main.resultsColumn().keuze(k)->text());
            QVERIFY2(league.contains(read), qPrintable(read));
        }
        // With two players the third row gets no team and keeps its space.
        QCOMPARE(of(main.resultsColumn().keuze(3))->textInterface()->text(0, -1), QString(" "));
    }
};

// Supplies main() and the QApplication that widgets need. The class has Q_OBJECT and is declared
// in a source file, not a header, so moc's output is included below, after the class.
QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
