// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: loading a league, choosing teams and the draw.
#include "hoofd_fixture.h"

// Tests the main window from the outside: child widgets are looked up by object name, clicked or
// set, and their rows, labels and results read back. The usual path is to write league files,
// build the window with makeMain, choose teams, press Pick and compare. The default league is read
// while the window is being built, so its file, and the answers to dialogs that start-up may open,
// have to be in place before makeMain. Later answers are queued on asker_ just before the click
// that needs them. Where the clock is not set, a test checks only what holds for every outcome of
// the draw.
class HoofdDrawTest : public HoofdFixture {
    Q_OBJECT

private slots:
    // ---- loading -------------------------------------------------------

    void defaultLeagueFillsBothListsSorted()
    {
        writeLeague(kDefaultLeague, kBelgianFile);
        auto main = makeMain();
        // The default league was found, so start-up had no reason to ask for a file.
        QVERIFY(asker_.fileRequests.empty());
        QCOMPARE(rowsOf(child<toolkit::ListBox>(*main, "AvailableList")), kBelgianSorted);
        QCOMPARE(rowsOf(child<toolkit::ListBox>(*main, "SelectedList")), kBelgianSorted);
        QCOMPARE(child<QLabel>(*main, "SeAantal")->text(), QString("18"));
        QCOMPARE(child<QLabel>(*main, "AvAantal")->text(), QString("18"));
        // A load fills the selected list without highlighting rows in the available one, so
        // pressing Select straight after a load would empty the selected list.
        QVERIFY(!child<toolkit::ListBox>(*main, "AvailableList")->selectionModel()->hasSelection());
        QVERIFY(child<QPushButton>(*main, "Pick")->isEnabled());
    }

    void missingDefaultLeagueAndDialogCancelled()
    {
        // The nullopt answer is a cancelled dialog. It must be queued before makeMain, because the
        // request is made during construction.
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
        // Empty lists alone do not disable Pick at start; an empty transfer with Select does. The
        // click below therefore really reaches the draw with no teams.
        QVERIFY(pick->isEnabled());

        // Five players and no teams: the draw leaves all 16 results at a single space and lowers
        // the players to 1, not to 0.
        child<QSlider>(*main, "Playersbar")->setValue(5);
        pick->click();
        QCOMPARE(results(*main), QStringList(16, " "));
        QCOMPARE(child<QSlider>(*main, "Playersbar")->value(), 1);
        QCOMPARE(child<QLabel>(*main, "Label20")->text(), QString("1"));
    }

    void missingDefaultLeagueAndAnotherChosen()
    {
        // The names are written in reverse order, so the rows expected below also show that a
        // league picked in the dialog is sorted.
        writeLeague("other.lea", {"b", "a"});
        asker_.answerFile(path("other.lea"));
        auto main = makeMain();
        QCOMPARE(rowsOf(child<toolkit::ListBox>(*main, "AvailableList")), (QStringList{"a", "b"}));
        QCOMPARE(rowsOf(child<toolkit::ListBox>(*main, "SelectedList")), (QStringList{"a", "b"}));
        QCOMPARE(child<QLabel>(*main, "SeAantal")->text(), QString("2"));
        QCOMPARE(child<QLabel>(*main, "AvAantal")->text(), QString("2"));
    }

    // Qt Test pairs this with the test of the same name without _data and runs that once per row,
    // so the two must be renamed together.
    void failingChosenFileAtStartReachesTheUnhandledBox_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::newRow("missing file") << "gone.lea";
        QTest::newRow("a folder") << "folder.lea";
    }
    void failingChosenFileAtStartReachesTheUnhandledBox()
    {
        QFETCH(QString, chosen);
        // The folder is made for both rows but chosen only in the second; gone.lea is never
        // created. Both choices must end in the same message.
        QVERIFY(QDir(dir_->path()).mkdir("folder.lea"));
        asker_.answerFile(path(chosen));
        // The error box opens inside makeMain, so its answer is queued beforehand too.
        asker_.answerBox(toolkit::BoxAnswer::Ok);
        auto main = makeMain();
        QCOMPARE(asker_.boxRequests.size(), std::size_t(1));
        const toolkit::BoxRequest& box = asker_.boxRequests[0];
        QCOMPARE(box.kind, toolkit::BoxKind::Error);
        QCOMPARE(box.caption, QString("Veldor Team Picker"));
        QCOMPARE(box.text, "Cannot open file " + path(chosen) + ".");
        QCOMPARE(box.buttons, toolkit::BoxButtons(toolkit::BoxButton::Ok));
        // After a failed open both counts read 10 although the list has no rows; a cancelled
        // dialog gives 0 instead.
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
            // Open1 is found as a QAction and triggered. LoadBut is no action, so the lookup gives
            // null and the button of that name is clicked.
            if (auto* action = main->findChild<QAction*>(control))
                action->trigger();
            else
                child<QPushButton>(*main, qPrintable(control))->click();
        };
        // The answer is a bare file name, while the next request is expected to offer the full
        // path of the same file.
        asker_.answerFile(QString("second.lea"));
        load();
        QCOMPARE(rowsOf(child<toolkit::ListBox>(*main, "AvailableList")), (QStringList{"Drie", "een", "Twee"}));
        QCOMPARE(rowsOf(child<toolkit::ListBox>(*main, "SelectedList")), (QStringList{"Drie", "een", "Twee"}));
        QCOMPARE(child<QLabel>(*main, "SeAantal")->text(), QString("3"));
        QCOMPARE(child<QLabel>(*main, "AvAantal")->text(), QString("3"));

        // The second load is cancelled: its request shows what was remembered, and the count of 3
        // at the end shows that cancelling changes nothing.
        asker_.answerFile(std::nullopt);
        load();
        QCOMPARE(asker_.fileRequests.size(), std::size_t(2));
        // The default league loaded at start is not offered as a file name; only a file chosen in
        // the dialog is.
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
        // Cutting the selection to one team makes the two lists differ, so a failed load that
        // refilled or cleared either of them would show up below.
        chooseTeams(*main, {0});
        for (const char* chosen : {"gone.lea", "folder.lea"}) {
            asker_.answerFile(path(chosen));
            child<QPushButton>(*main, "LoadBut")->click();
        }
        // Unlike a failing file at start, a failing Load opens no box.
        QVERIFY(asker_.boxRequests.empty());
        QCOMPARE(rowsOf(child<toolkit::ListBox>(*main, "AvailableList")).size(), 10);
        QCOMPARE(rowsOf(child<toolkit::ListBox>(*main, "SelectedList")), QStringList{"Aalst"});
        QCOMPARE(child<QLabel>(*main, "SeAantal")->text(), QString("1"));
        QCOMPARE(child<QLabel>(*main, "AvAantal")->text(), QString("10"));
    }

    void aNameTwiceIsShownTwiceAndCanBeDrawnTwice()
    {
        writeLeague(kDefaultLeague, {"Genk", "Gent", "Genk"});
        auto main = makeMain();
        QCOMPARE(rowsOf(child<toolkit::ListBox>(*main, "AvailableList")), (QStringList{"Genk", "Genk", "Gent"}));
        QCOMPARE(rowsOf(child<toolkit::ListBox>(*main, "SelectedList")), (QStringList{"Genk", "Genk", "Gent"}));
        QCOMPARE(child<QLabel>(*main, "AvAantal")->text(), QString("3"));
        // Three players and three rows use up every row, so the sorted results are known whatever
        // the time of the draw. Both rows named Genk must appear, as rows are drawn and not
        // distinct names.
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
        // The rows are given out of order on purpose: the transfer follows the order of the list,
        // 0, 4, 17.
        selectRows(*main, {17, 0, 4});
        // The second pass presses Select again with the same rows still highlighted. The count
        // stays 3 instead of growing to 6, because a transfer replaces the selected list.
        for (int pass = 0; pass < 2; ++pass) {
            child<QPushButton>(*main, "Select")->click();
            QCOMPARE(rowsOf(child<toolkit::ListBox>(*main, "SelectedList")),
                     (QStringList{"Anderlecht", "club brugge", "Zulte Waregem"}));
            QCOMPARE(child<QLabel>(*main, "SeAantal")->text(), QString("3"));
        }
        QCOMPARE(child<QLabel>(*main, "AvAantal")->text(), QString("18"));
        QCOMPARE(child<toolkit::ListBox>(*main, "AvailableList")->selectedRows(), (std::vector<std::size_t>{0, 4, 17}));
        QVERIFY(child<QPushButton>(*main, "Pick")->isEnabled());
    }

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

        // Loading refills the selected list with 18 teams, yet Pick stays disabled: only a new
        // transfer enables it again.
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
        // Which player gets which club depends on the clock, so the three names are sorted and
        // compared as a group.
        QStringList drawn = shown.mid(0, 3);
        drawn.sort(Qt::CaseInsensitive);
        QCOMPARE(drawn, (QStringList{"Antwerp", "KAA Gent", "Sint-Truiden"}));
        QCOMPARE(shown.mid(3), QStringList(13, " "));
    }

    // Seed 0, ten teams: the generator gives 0, 0, 8, 2, 2, 6, so players 1 to 4
    // get positions 1, 9 (1 was taken), 3 and 7 (3 was taken).
    void drawAtMidnightGivesKnownClubs()
    {
        writeLeague(kDefaultLeague, kTen);
        // The time of the draw is its seed, so the clock has to be set before Pick is pressed.
        clock_.set(0);
        auto main = makeMain();
        child<QSlider>(*main, "Playersbar")->setValue(4);
        child<QPushButton>(*main, "Pick")->click();
        // The generator counts from 0 and positions from 1: 0 is Aalst, the second 0 is skipped, 8
        // is Lokeren, 2 is Antwerp, the second 2 is skipped and 6 is Genk.
        QStringList expected{"Aalst", "Lokeren", "Antwerp", "Genk"};
        expected << QStringList(12, " ");
        QCOMPARE(results(*main), expected);
        QCOMPARE(child<QSlider>(*main, "Playersbar")->value(), 4);
        // Each result label is as wide as its text.
        for (int k = 1; k <= 16; ++k) {
            // Players count from 1 and the expected list from 0. Labels 5 to 16 hold one space and
            // must be as wide as that.
            const QLabel* label = main->resultsColumn().keuze(k);
            QCOMPARE(label->width(), label->fontMetrics().horizontalAdvance(expected[k - 1]));
        }
    }

    void resultsStayAcrossALoad()
    {
        writeLeague(kDefaultLeague, kTen);
        // One team is fewer than the two players set. The players still read 2 after the load,
        // since they are lowered by a draw and not by a load.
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
        // This row and the next hold the same name in two encodings, with è as the bytes C3 A8 or
        // as the single byte E8, which is not valid UTF-8 before a g. Both must show the same
        // text. The hex escapes end at the g only because g is no hex digit; a letter from a to f
        // there would be read as part of the escape.
        QTest::newRow("utf-8") << QByteArray("Standard Li\xc3\xa8ge") << QString::fromUtf8("Standard Li\xc3\xa8ge");
        QTest::newRow("windows-1252") << QByteArray("Standard Li\xe8ge") << QString::fromUtf8("Standard Li\xc3\xa8ge");
    }
    void resultShowsTheNameLiterally()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, shown);
        // With a single team in the league, player 1 can only get that name, so the clock needs no
        // setting.
        writeLeague(kDefaultLeague, {bytes});
        auto main = makeMain();
        child<QPushButton>(*main, "Pick")->click();
        QLabel* label = main->resultsColumn().keuze(1);
        QCOMPARE(label->text(), shown);
        QCOMPARE(label->width(), label->fontMetrics().horizontalAdvance(shown));

        // Drawn exactly as the plain characters are.
        QImage reference(label->size(), QImage::Format_ARGB32_Premultiplied);
        // The grabbed label includes its background, so the reference starts from the same colour.
        reference.fill(label->palette().color(QPalette::Window));
        {
            // The inner block ends the painter before the image is compared.
            QPainter painter(&reference);
            painter.setFont(label->font());
            painter.setPen(label->palette().color(QPalette::WindowText));
            // Without Qt::TextShowMnemonic, drawText leaves an ampersand as it is, and it does not
            // interpret markup, which makes this the plain rendering to compare with.
            painter.drawText(QRect(QPoint(0, 0), label->size()), Qt::AlignLeft | Qt::AlignVCenter, shown);
        }
        // Both images need the same format, as QImage equality covers more than the visible
        // colours.
        QCOMPARE(label->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied), reference);
    }
};

// The class with Q_OBJECT is defined in this .cpp, so the moc file included after this line has to
// stay, or its meta-object code is missing at link time.
QTEST_MAIN(HoofdDrawTest)
#include "hoofd_draw_test.moc"
