// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's results column: replay, draw again, copy.
#include "hoofd_fixture.h"

#include "toolkit/accessible.h"

#include <QAccessible>

// Drives the results column by clicks, menu actions and keys, then reads back the rows, the draw's
// note, the spoken text and the clipboard. The helpers and the shared asker_ and clock_ come from
// HoofdFixture. A slot ending in _data supplies rows for the slot of the same name, which Qt Test
// runs once per row. Answers to dialogs are queued before the action that opens the dialog.
class HoofdResultsTest : public HoofdFixture {
    Q_OBJECT

private slots:
    // ---- the results column: replay, draw again, copy ------------------

    void replayFromTheShownInstantGivesTheSameClubs_data()
    {
        QTest::addColumn<QString>("typed");  // %1: the instant as the window shows it
        QTest::newRow("as shown") << "%1";
        // Blanks around the time and the word UTC after it must be accepted, so that the end of a
        // copied line can be pasted whole. For this row the text typed is "  20:15:03.250 UTC ".
        QTest::newRow("pasted from the copy") << "  %1 UTC ";
    }
    void replayFromTheShownInstantGivesTheSameClubs()
    {
        QFETCH(QString, typed);
        writeLeague(kDefaultLeague, kBelgianFile);
        auto main = makeMain();
        QCOMPARE(note(*main), QString());
        // Nine teams for six players leave three spare, so two instants can give different clubs
        // as well as a different order.
        chooseTeams(*main, {0, 1, 3, 4, 7, 8, 13, 16, 17});
        pick(*main, 6, msOfDay(20, 15, 3, 250));
        const QStringList drawn = results(*main);
        QCOMPARE(note(*main), QString("Drawn at 20:15:03.250 UTC"));
        QVERIFY(main->resultsColumn().keuze(6)->toolTip().isEmpty());  // the window's only tooltip is AvailableList's
        QMenu* menu = rightClick(*main, onRow(2));
        QCOMPARE(menu->actions().front(), action(*main, "drawNote1"));  // the menu's first line
        menu->hide();
        // Without this second draw the rows would still hold the first one, and the comparison
        // after the replay would pass even if the replay did nothing.
        pick(*main, 6, msOfDay(7, 0, 0, 1));  // another draw in between
        QVERIFY(results(*main) != drawn);

        // Taken before the replay rewrites the note. In "Drawn at 07:00:00.001 UTC" the
        // blank-separated fields count from 0, so field 2 is the time; it belongs to the second
        // draw, not to the one being replayed.
        const QString instant = note(*main).section(' ', 2, 2);
        asker_.answerText(typed.arg("20:15:03.250"));
        rightClick(*main, onRow(3))->hide();
        action(*main, "replayItem")->trigger();
        QCOMPARE(results(*main), drawn);
        QCOMPARE(note(*main), QString("Replay of the draw at 20:15:03.250 UTC"));
        QCOMPARE(asker_.textRequests.size(), std::size_t(1));
        const toolkit::TextRequest& asked = asker_.textRequests[0];
        QCOMPARE(asked.caption, QString("Replay a draw"));
        QCOMPARE(asked.label, QString("Time of day the draw started, in UTC (hh:mm:ss.zzz):"));
        QCOMPARE(asked.text, instant);  // it offers the last draw's own instant
        QVERIFY(asker_.boxRequests.empty());
    }

    // A replay with no draw before it must work too. Three teams are chosen for five players, so
    // the replay sets the bar and its label to 3 and leaves the other 13 of the 16 rows blank.
    void replayLowersThePlayersAsPickDoes()
    {
        writeLeague(kDefaultLeague, kBelgianFile);
        auto main = makeMain();
        chooseTeams(*main, {1, 6, 12});
        auto* bar = child<QSlider>(*main, "Playersbar");
        bar->setValue(5);
        asker_.answerText(QString("12:34:56.789"));
        action(*main, "replayItem")->trigger();
        QCOMPARE(bar->value(), 3);
        QCOMPARE(child<QLabel>(*main, "Label20")->text(), QString("3"));
        // The order of the three clubs depends on the instant, so they are sorted before the
        // comparison; with three teams for three players the set itself is certain.
        QStringList drawn = results(*main).mid(0, 3);
        drawn.sort(Qt::CaseInsensitive);
        QCOMPARE(drawn, (QStringList{"Antwerp", "KAA Gent", "Sint-Truiden"}));
        QCOMPARE(results(*main).mid(3), QStringList(13, " "));
        QCOMPARE(asker_.textRequests.at(0).text, QString());  // no draw yet, no instant to offer
    }

    // Each row departs from hh:mm:ss.zzz in one way. The hour runs to 23, two digits are needed,
    // milliseconds must follow a point, and UTC is the one zone that the tests accept after the
    // time.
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
        asker_.answerText(typed);
        asker_.answerBox(toolkit::BoxAnswer::Ok);
        asker_.answerText(std::nullopt);  // the box comes back with the time typed; the user gives up
        // The draw was made for 4 players. Moving the bar to 7 afterwards lets the last check see
        // whether a refused replay touches it.
        child<QSlider>(*main, "Playersbar")->setValue(7);
        action(*main, "replayItem")->trigger();
        // One request comes from the menu action and one follows the error box. The second must
        // offer the refused text again, so that the user can correct it instead of starting over.
        QCOMPARE(asker_.textRequests.size(), std::size_t(2));
        QCOMPARE(asker_.textRequests[1].caption, QString("Replay a draw"));
        QCOMPARE(asker_.textRequests[1].text, typed);
        QCOMPARE(asker_.boxRequests.size(), std::size_t(1));
        const toolkit::BoxRequest& box = asker_.boxRequests[0];
        QCOMPARE(box.kind, toolkit::BoxKind::Error);
        QCOMPARE(box.caption, QString("Error"));
        QCOMPARE(box.text, QString("This is not a time of day. Type the time the draw started as hh:mm:ss.zzz in "
                                   "UTC, for example 20:15:03.250."));
        QCOMPARE(box.buttons, toolkit::BoxButtons(toolkit::BoxButton::Ok));
        QCOMPARE(results(*main), drawn);
        QCOMPARE(note(*main), QString("Drawn at 00:00:00.000 UTC"));
        QCOMPARE(child<QSlider>(*main, "Playersbar")->value(), 7);
    }

    // Put right after the error, the time replays the draw.
    void badReplayInputCanBePutRight()
    {
        writeLeague(kDefaultLeague, kTen);
        auto main = makeMain();
        // Two draws are made so that the window shows the one at midnight when the replay starts;
        // getting the first draw's rows back then proves that the corrected time was used.
        pick(*main, 4, msOfDay(20, 15, 3, 250));
        const QStringList drawn = results(*main);
        pick(*main, 4, 0);
        // The answers are taken in the order in which the window asks: the time without
        // milliseconds, Ok on the error box, then the corrected time.
        asker_.answerText(QString("20:15:03"));
        asker_.answerBox(toolkit::BoxAnswer::Ok);
        asker_.answerText(QString("20:15:03.250"));
        action(*main, "replayItem")->trigger();
        QCOMPARE(asker_.textRequests.size(), std::size_t(2));
        QCOMPARE(asker_.textRequests[1].text, QString("20:15:03"));
        QCOMPARE(results(*main), drawn);
        QCOMPARE(note(*main), QString("Replay of the draw at 20:15:03.250 UTC"));
    }

    // What a screen reader is told after each draw, the focus staying put:
    // every player's club, in a short form for many players.
    void eachDrawIsAnnounced()
    {
        writeLeague(kDefaultLeague, kTen);
        auto main = makeMain();
        const auto* announcer = child<toolkit::Announcer>(*main, "announcer");
        const auto said = [&] { return announcer->text(); };
        // Builds the expected sentence from the rows as they stand at the moment of the call, so
        // it must be called after the draw it describes. The first arg fills %1 with the player
        // number and the second fills %2 with the club; a blank row is read as "no team".
        const auto spoken = [&](int players, const QString& form) {
            const QStringList rows = results(*main);
            QStringList parts;
            for (int k = 1; k <= players; ++k)
                parts << form.arg(k).arg(rows[k - 1] == " " ? QString("no team") : rows[k - 1]);
            return parts.join(", ");
        };

        pick(*main, 3, msOfDay(20, 15, 3, 250));
        QCOMPARE(said(), spoken(3, "Player %1 %2"));
        // A reroll changes one row, so one player is announced and not the whole list.
        QVERIFY(reroll(*main, 2));
        QCOMPARE(said(), "Player 2 now " + results(*main)[1]);
        asker_.answerText(QString("20:15:03.250"));
        action(*main, "replayItem")->trigger();
        QCOMPARE(said(), "Replay: " + spoken(3, "Player %1 %2"));

        // Sixteen players are asked but ten clubs exist, so the draw serves ten. The announcement
        // then opens with that number and drops the word "Player" before each entry.
        pick(*main, 16, 0);  // as many players as the ten clubs
        QCOMPARE(said(), "10 players: " + spoken(10, "%1 %2"));
    }

    // A club's "&" is shown, not taken for a shortcut.
    void resultsMenuNamesTheClubAsItIs()
    {
        writeLeague(kDefaultLeague, {"Brighton & Hove"});
        auto main = makeMain();
        pick(*main, 1, 0);
        QCOMPARE(results(*main)[0], QString("Brighton & Hove"));
        QMenu* menu = rightClick(*main, onRow(1));
        // In an action's text "&&" stands for one visible ampersand, while a single "&" would
        // vanish and make the next character a shortcut. The club's own "&" therefore has to be
        // doubled here.
        QCOMPARE(action(*main, "rerollItem")->text(), QString("Draw again for player 1, now Brighton && Hove"));
        // A screen reader does not see the action's raw text but the item's accessible name, so
        // the names are collected through the accessibility interface. There the ampersand must
        // appear once.
        QAccessibleInterface* items = QAccessible::queryAccessibleInterface(menu);
        QStringList read;
        for (int i = 0; i < items->childCount(); ++i)
            read << items->child(i)->text(QAccessible::Name);
        QVERIFY2(read.contains("Draw again for player 1, now Brighton & Hove"), qPrintable(read.join(" | ")));
        menu->hide();
    }

    // A missing answer means that the dialog was cancelled. That differs from an empty text, which
    // is an answer and leads to the error box.
    void cancelledReplayChangesNothing()
    {
        writeLeague(kDefaultLeague, kTen);
        auto main = makeMain();
        asker_.answerText(std::nullopt);
        action(*main, "replayItem")->trigger();
        QCOMPARE(results(*main), QStringList(16, " "));
        QCOMPARE(note(*main), QString());
        QVERIFY(asker_.boxRequests.empty());
    }

    // With the program's own dialog: type the instant, press OK.
    void replayThroughTheRealDialog()
    {
        writeLeague(kDefaultLeague, kTen);
        // This window gets the real asker instead of the scripted one, so the replay opens a true
        // modal dialog and nothing is queued in asker_.
        toolkit::QtAsker realAsker;
        TMain main(realAsker, clock_);
        pick(main, 5, msOfDay(9, 30, 0, 125));
        const QStringList drawn = results(main);
        pick(main, 5, msOfDay(9, 31, 0, 0));
        showActive(main);
        // A failed check inside the lambda leaves the lambda and not the test. The flag is set on
        // its last line, so the test also fails when the dialog did not appear or was not
        // completed.
        bool seen = false;
        // The timer has to be started before the action is triggered: trigger() does not return
        // until the modal dialog closes, and the dialog's own event loop is what runs this lambda.
        QTimer::singleShot(0, [&] {
            QTRY_VERIFY(qobject_cast<QInputDialog*>(QApplication::activeModalWidget()));
            auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
            QCOMPARE(dialog->windowTitle(), QString("Replay a draw"));
            QCOMPARE(dialog->textValue(), QString("09:31:00.000"));
            auto* edit = dialog->findChild<QLineEdit*>();
            // The dialog opens holding the last draw's time. Selecting it all makes the typed text
            // replace it instead of being added to it.
            edit->selectAll();
            QTest::keyClicks(edit, QStringLiteral("09:30:00.125"));
            QTest::keyClick(edit, Qt::Key_Return);
            seen = true;
        });
        action(main, "replayItem")->trigger();
        QVERIFY(seen);
        QCOMPARE(results(main), drawn);
    }

    void menuOpensOnTheResultsColumnOnly_data()
    {
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<int>("row");  // 0: no menu
        QTest::newRow("on a club") << onRow(1) << 1;
        QTest::newRow("on a player number") << QPoint(14, kRowTops[9] + 2) << 10;
        QTest::newRow("in the gap below row 4") << QPoint(100, kRowTops[3] + 15) << 4;
        QTest::newRow("just above row 5") << QPoint(100, kRowTops[4] - 2) << 5;
        QTest::newRow("top edge of the bevel") << QPoint(9, 137) << 1;
        QTest::newRow("below the last row") << QPoint(120, 446) << 16;
        // The same x of 300 opens the menu on row 1, where the long name reaches that far. The
        // next row shows that the space beside the bevel does not belong to the column where no
        // name covers it.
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
        // The row for the long name depends on this: if the font made the name end before x 300,
        // the click would land beside the column and test something else.
        QVERIFY(main->resultsColumn().keuze(1)->geometry().right() > 300);
        main->show();
        QMenu* menu = rightClick(*main, at);
        QCOMPARE(menu->isVisible(), row != 0);
        if (row) {
            // Only player 1 holds a club; its long name is shortened to fit the menu.
            const QString item = action(*main, "rerollItem")->text();
            if (row == 1) {
                // The character 0x2026 is the ellipsis that ends the shortened name. Only the
                // beginning and the end are compared, because the place of the cut depends on the
                // font.
                QVERIFY2(item.startsWith("Draw again for player 1, now Koninklijke ") && item.endsWith(QChar(0x2026)),
                         qPrintable(item));
            } else {
                QCOMPARE(item, rerollItem(row, " "));
            }
            const QStringList items = shownItems(*menu);
            // The copy shortcut is written differently from platform to platform, so the expected
            // text is asked from Qt.
            const QString copyKey = QKeySequence(QKeySequence::Copy).toString(QKeySequence::NativeText);
            QCOMPARE(items, (QStringList{"Drawn at 00:00:00.000 UTC", "--", item, "Copy results\t" + copyKey, "--",
                                         "Fair draw with the group...", "Replay a draw...", "--", "Check a draw...",
                                         "Reveal one by one", "Undo\tCtrl+Z", "Redo\tCtrl+Shift+Z"}));
        }
        menu->hide();
    }

    void drawAgainGivesASpareClubAndKeepsTheOthers()
    {
        writeLeague(kDefaultLeague, kBelgianFile);
        auto main = makeMain();
        chooseTeams(*main, {0, 1, 2, 3, 4, 5, 6, 7, 8});
        const QStringList selected = rowsOf(child<toolkit::ListBox>(*main, "SelectedList"));
        // Steps through the day in 37 instants, from 0 to 84,444,408 ms; one more step would pass
        // the day's 86,400,000 ms.
        for (std::uint32_t at = 0; at < 86'400'000u; at += 2'345'678u) {
            pick(*main, 6, at);
            // Player 4 comes twice, so a row that was already drawn again is drawn again once
            // more.
            for (int k : {1, 4, 6, 4}) {
                const QStringList before = results(*main);
                QVERIFY(reroll(*main, k));
                QStringList after = results(*main);
                QVERIFY2(after[k - 1] != before[k - 1], qPrintable(QString("at %1, player %2").arg(at).arg(k)));
                QVERIFY(selected.contains(after[k - 1]));
                // The other players' clubs: for k = 4 these are rows 1 to 3 and then two rows, 5
                // and 6. For k = 6 the second part is empty.
                const QStringList others = QStringList(after.mid(0, k - 1)) + after.mid(k, 6 - k);
                QVERIFY2(!others.contains(after[k - 1]), qPrintable(after.join(", ")));
                // With the old club put back, the whole list must equal the one before, which
                // proves that no other row changed.
                after[k - 1] = before[k - 1];
                QCOMPARE(after, before);
            }
            const QStringList shown = results(*main);
            QCOMPARE(std::set<QString>(shown.begin(), shown.begin() + 6).size(), std::size_t(6));
        }
        QCOMPARE(child<QSlider>(*main, "Playersbar")->value(), 6);
        QCOMPARE(note(*main).section('\n', 1), QString("Drawn again afterwards for player 1, then 4, then 6, then 4"));
    }

    void drawAgainIsDisabledOnABlankRowAndWithNoSpareClub_data()
    {
        QTest::addColumn<int>("teams");  // the first rows of the league chosen; -1: no draw at all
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
        // The menu refuses by disabling its item. This call goes past the menu, so the column has
        // to refuse by itself.
        main->resultsColumn().reroll(row);  // even if asked directly
        QCOMPARE(results(*main), before);
        QCOMPARE(note(*main), noteBefore);
    }

    // Lines are written for the players who got a club: five players with two clubs give two
    // lines. With no club at all one bare "1:" is left. The last row has two blanks after the
    // colon, the separator and the club's own name, which tells it apart from that case.
    void clipboardHoldsThePlayersUsedAndTheInstant_data()
    {
        QTest::addColumn<QByteArrayList>("league");
        QTest::addColumn<int>("players");
        QTest::addColumn<uint>("at");
        QTest::addColumn<QString>("expected");
        QTest::newRow("four players at midnight")
            << kTen << 4 << 0u
            << "1: Aalst\n2: Lokeren\n3: Antwerp\n4: Genk\nDrawn at 00:00:00.000 UTC\n"
               "From 10 selected teams, fingerprint a9b571e88178";
        QTest::newRow("fewer clubs than players")
            << QByteArrayList{"Genk", "Aalst"} << 5 << msOfDay(23, 59, 59, 999)
            << "1: Genk\n2: Aalst\nDrawn at 23:59:59.999 UTC\nFrom 2 selected teams, fingerprint 6fc8f36c13a1";
        QTest::newRow("names as they are")
            << QByteArrayList{"R&D <b>Brussel</b>", "Li\xe8ge"} << 2 << msOfDay(8, 5, 0, 40)
            << QString::fromUtf8("1: Li\xc3\xa8ge\n2: R&D <b>Brussel</b>\n"
                                 "Drawn at 08:05:00.040 UTC\nFrom 2 selected teams, fingerprint 583159785212");
        QTest::newRow("no clubs at all")
            << QByteArrayList{} << 3 << msOfDay(12, 0, 0, 0)
            << "1:\nDrawn at 12:00:00.000 UTC\nFrom 0 selected teams, fingerprint e3b0c44298fc";
        QTest::newRow("a club named one blank")
            << QByteArrayList{" "} << 2 << msOfDay(12, 0, 0, 0)
            << "1:  \nDrawn at 12:00:00.000 UTC\nFrom 1 selected team, fingerprint 6bdf66b5bf2a";
    }
    void clipboardHoldsThePlayersUsedAndTheInstant()
    {
        QFETCH(QByteArrayList, league);
        QFETCH(int, players);
        QFETCH(uint, at);
        QFETCH(QString, expected);
        writeLeague(kDefaultLeague, league);
        auto main = makeMain();
        // Ctrl+C goes through the keyboard focus, and that needs an active window.
        showActive(*main);
        pick(*main, players, at);
        QCOMPARE(clipboardAfterCtrlC(child(*main, "SelectedList")), expected);
    }

    void everyWayToCopyGivesTheSameText()
    {
        writeLeague(kDefaultLeague, kTen);
        auto main = makeMain();
        showActive(*main);
        const QString expected("1: Aalst\n2: Lokeren\n3: Antwerp\n4: Genk\nDrawn at 00:00:00.000 UTC\n"
                               "From 10 selected teams, fingerprint a9b571e88178");
        // Before any draw there is nothing to copy, and the user's clipboard stays.
        QVERIFY(!action(*main, "copyItem")->isEnabled());
        for (const char* name : {"SelectedList", "Playersbar", "Pick"})
            QVERIFY2(clipboardAfterCtrlC(child(*main, name)) == "left by the user", name);
        pick(*main, 4, 0);
        for (const char* name : {"SelectedList", "AvailableList", "Playersbar", "Pick", "BitBtn2"})
            QVERIFY2(clipboardAfterCtrlC(child(*main, name)) == expected, name);
        // The clipboard still holds the expected text from the loop above. Without this reset the
        // menu's copy would pass even if it did nothing.
        QGuiApplication::clipboard()->setText(QStringLiteral("left by the user"));
        // Row 9 is blank after a draw for four players. Copying takes the whole result, whatever
        // row was clicked.
        QMenu* menu = rightClick(*main, onRow(9));
        action(*main, "copyItem")->trigger();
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
        const QStringList drawn = results(*main);
        // Taken after both rerolls, so the copied rows must be the ones on screen and not those
        // first drawn.
        const QString rows = QString("1: %1\n2: %2\n3: %3\n").arg(drawn[0], drawn[1], drawn[2]);
        QCOMPARE(clipboardAfterCtrlC(child(*main, "SelectedList")),
                 rows + "Drawn at 20:15:03.250 UTC\nDrawn again afterwards for player 2, then 3\n"
                        "From 10 selected teams, fingerprint a9b571e88178");
        QCOMPARE(note(*main), "Drawn at 20:15:03.250 UTC\nDrawn again afterwards for player 2, then 3");

        // A replay followed by the same rerolls, in the same order, gives the same rows.
        const QStringList rerolled = results(*main);
        asker_.answerText(QString("20:15:03.250"));
        action(*main, "replayItem")->trigger();
        QCOMPARE(note(*main), QString("Replay of the draw at 20:15:03.250 UTC"));
        // The replay goes back to the clubs as first drawn and drops the rerolls. Only the same
        // two rerolls, repeated in the same order, lead to the later rows.
        QVERIFY(results(*main) != rerolled);
        QVERIFY(reroll(*main, 2));
        QVERIFY(reroll(*main, 3));
        QCOMPARE(results(*main), rerolled);
        QCOMPARE(clipboardAfterCtrlC(child(*main, "SelectedList")),
                 rows + "Replay of the draw at 20:15:03.250 UTC\nDrawn again afterwards for player 2, then 3\n"
                        "From 10 selected teams, fingerprint a9b571e88178");

        // A new draw starts afresh.
        pick(*main, 3, 0);
        QCOMPARE(note(*main), QString("Drawn at 00:00:00.000 UTC"));
    }
};

// Supplies main() with a QApplication, which widgets need. The class with Q_OBJECT stands in this
// source file, so its moc output is included below, after the class is complete.
QTEST_MAIN(HoofdResultsTest)
#include "hoofd_results_test.moc"
