// SPDX-License-Identifier: GPL-3.0-or-later
// The results menu's second block: checking a copied draw, revealing the
// last draw one player at a time, undo and redo.
#include "forms/reveal.h"
#include "hoofd_fixture.h"
#include "support/keys.h"
#include "toolkit/accessible.h"

#include <QPlainTextEdit>

namespace {

QString copiedBy(TMain& main)
{
    QGuiApplication::clipboard()->clear();
    main.resultsColumn().copy();
    return QGuiApplication::clipboard()->text();
}

}  // namespace

class HoofdCheckTest : public HoofdFixture {
    Q_OBJECT

    // What the window shows of the last draw, all of it.
    static QStringList state(const TMain& main)
    {
        return results(main) << note(main) << QString::number(child<QSlider>(main, "Playersbar")->value())
                             << child<QLabel>(main, "Label20")->text();
    }

    // The menu's item, triggered as a click on it would.
    static void choose(const TMain& main, const char* item)
    {
        QMenu* menu = rightClick(main, onRow(1));
        action(main, item)->trigger();
        menu->hide();
    }

    // Pick as the user does it: the players set, then Pick. Returns the
    // state just before Pick, which an undo of the draw gives back.
    QStringList pickAfter(const TMain& main, int players, std::uint32_t at)
    {
        child<QSlider>(main, "Playersbar")->setValue(players);
        const QStringList before = state(main);
        clock_.set(at);
        child<QPushButton>(main, "Pick")->click();
        return before;
    }

    RevealWindow* openReveal(const TMain& main)
    {
        choose(main, "revealItem");
        auto* window = main.findChild<RevealWindow*>(QStringLiteral("RevealWindow"));
        [&] { QVERIFY(window); }();
        if (window)
            [&] {
                QTRY_VERIFY(window->isVisible());
                QVERIFY(QTest::qWaitForWindowExposed(window));
            }();
        return window;
    }

private slots:
    // ---- check a draw --------------------------------------------------

    void aCopiedDrawIsOfferedFromTheClipboardAndMatches()
    {
        writeLeague(kDefaultLeague, kBelgianFile);
        auto main = makeMain();
        chooseTeams(*main, {0, 2, 5, 7, 9, 11, 13, 16});
        pick(*main, 5, msOfDay(20, 15, 3, 250));
        QVERIFY(reroll(*main, 3));
        QVERIFY(reroll(*main, 1));
        const QString copied = copiedBy(*main);
        const QStringList before = state(*main);

        asker_.answerText(copied);
        asker_.answerBox(toolkit::BoxAnswer::Ok);
        choose(*main, "checkDrawItem");
        QCOMPARE(asker_.textRequests.size(), 1u);
        const toolkit::TextRequest& asked = asker_.textRequests[0];
        QCOMPARE(asked.caption, QString("Check a draw"));
        QVERIFY(asked.multiLine);
        QCOMPARE(asked.text, copied);  // the clipboard's draw, for the user to confirm
        QCOMPARE(asker_.boxRequests.size(), 1u);
        QCOMPARE(asker_.boxRequests[0].kind, toolkit::BoxKind::Information);
        QCOMPARE(asker_.boxRequests[0].text, QString("This draw matches: same teams, same instant, same players"));
        QCOMPARE(state(*main), before);

        // The program's own draw goes on as if nothing was checked: the
        // next reroll is the one the announced draw replays to.
        auto twin = makeMain();
        chooseTeams(*twin, {0, 2, 5, 7, 9, 11, 13, 16});
        pick(*twin, 5, msOfDay(20, 15, 3, 250));
        for (int k : {3, 1, 4}) {
            QVERIFY(reroll(*twin, k));
            if (k == 4)
                QVERIFY(reroll(*main, k));
        }
        QCOMPARE(results(*main), results(*twin));
    }

    // Letters of every script reach the clipboard as they stand, and the
    // unedited copy checks; only a real control character is replaced.
    void namesOfOtherScriptsAreCopiedAsTheyStandAndCheck()
    {
        const QStringList names{"Saint-Étienne", "Beşiktaş",    "Śląsk Wrocław", "Динамо Київ",      "Ολυμπιακός",
                                "浦和レッズ",    "FC ⚽ 🦁", "הפועל תל אביב", "Newell’s Old Boys"};
        QByteArrayList file;
        for (const QString& name : names)
            file << name.toUtf8();
        file << "Ge\x1B[2Jnk";
        writeLeague(kDefaultLeague, file);
        auto main = makeMain();
        pick(*main, 10, msOfDay(20, 15, 3, 250));
        const QString copied = copiedBy(*main);
        for (const QString& name : names)
            QVERIFY2(copied.contains(QString(": ") + name + "\n"), qPrintable(name + " not in\n" + copied));
        QVERIFY2(copied.contains(QString(": Ge") + QChar::ReplacementCharacter + "[2Jnk\n"), qPrintable(copied));
        asker_.answerText(copied);
        asker_.answerBox(toolkit::BoxAnswer::Ok);
        choose(*main, "checkDrawItem");
        QCOMPARE(asker_.textRequests[0].text, copied);
        QCOMPARE(asker_.boxRequests[0].text, QString("This draw matches: same teams, same instant, same players"));
    }

    void eachAnswerInOneBox_data()
    {
        QTest::addColumn<QString>("edit");  // what is done to the copied text; %1 is it
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("answer");  // the start of the box's text
        QTest::newRow("another club in the text")
            << "club" << int(toolkit::BoxKind::Information) << "Player 2 differs: ";
        QTest::newRow("another selection") << "selection" << int(toolkit::BoxKind::Information)
                                           << "The selection differs: 10 teams, fingerprint a9b571e88178; "
                                              "this draw was made from 3 teams, fingerprint ";
        QTest::newRow("prose") << "Who picks first?" << int(toolkit::BoxKind::Error)
                               << "This is not a copied draw: it does not begin with the rows";
        QTest::newRow("cut short") << "cut" << int(toolkit::BoxKind::Error)
                                   << "This is not a copied draw: the line \"From n selected teams";
    }
    void eachAnswerInOneBox()
    {
        QFETCH(QString, edit);
        QFETCH(int, kind);
        QFETCH(QString, answer);
        writeLeague(kDefaultLeague, kTen);
        auto main = makeMain();
        pick(*main, 3, msOfDay(9, 0, 0, 0));
        QString text = copiedBy(*main);
        if (edit == "club") {
            const QString second = main->resultsColumn().keuze(2)->text();
            text.replace("2: " + second, second == "Genk" ? "2: Gent" : "2: Genk");
        } else if (edit == "selection") {
            text.replace(QRegularExpression("From .*"), "From 3 selected teams, fingerprint 0123456789ab");
        } else if (edit == "cut") {
            text = text.section('\n', 0, -2);
        } else {
            text = edit;
        }
        QGuiApplication::clipboard()->setText(QStringLiteral("not a draw"));
        const QStringList before = state(*main);
        asker_.answerText(text);
        asker_.answerBox(toolkit::BoxAnswer::Ok);
        choose(*main, "checkDrawItem");
        QCOMPARE(asker_.textRequests[0].text, QString());  // nothing offered from the clipboard
        QCOMPARE(asker_.boxRequests.size(), 1u);
        QCOMPARE(int(asker_.boxRequests[0].kind), kind);
        QVERIFY2(asker_.boxRequests[0].text.startsWith(answer), qPrintable(asker_.boxRequests[0].text));
        QCOMPARE(state(*main), before);
    }

    void cancelledCheckAsksNothingMore()
    {
        writeLeague(kDefaultLeague, kTen);
        auto main = makeMain();
        asker_.answerText(std::nullopt);
        choose(*main, "checkDrawItem");  // also before any draw
        QVERIFY(asker_.boxRequests.empty());
    }

    // The copy names the selection the draw was made from, even when the
    // selection changes afterwards, so the check then says so.
    void theCopyKeepsTheSelectionOfTheDraw()
    {
        writeLeague(kDefaultLeague, kTen);
        auto main = makeMain();
        pick(*main, 2, 5);
        chooseTeams(*main, {0, 1, 2});
        const QString copied = copiedBy(*main);
        QVERIFY2(copied.endsWith("From 10 selected teams, fingerprint a9b571e88178"), qPrintable(copied));
        asker_.answerText(copied);
        asker_.answerBox(toolkit::BoxAnswer::Ok);
        choose(*main, "checkDrawItem");
        QVERIFY(asker_.boxRequests[0].text.startsWith("The selection differs: 3 teams, fingerprint "));

        // The next draw is made from the new selection, and its copy says so.
        pick(*main, 2, 6);
        QVERIFY2(copiedBy(*main).endsWith("From 3 selected teams, fingerprint " +
                                          asker_.boxRequests[0].text.section("fingerprint ", 1, 1).left(12)),
                 qPrintable(copiedBy(*main)));
    }

    // The real question: a box of several lines, holding the offered text.
    void theRealQuestionTakesSeveralLines()
    {
        toolkit::QtAsker asker;
        bool seen = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            auto* edit = dialog->findChild<QPlainTextEdit*>();
            QVERIFY(edit);
            QCOMPARE(edit->toPlainText(), QString("1: Genk\nDrawn at 00:00:00.000 UTC"));
            seen = true;
            dialog->accept();
        });
        const std::optional<QString> text = asker.askText({QStringLiteral("Check a draw"), QStringLiteral("Paste:"),
                                                           QStringLiteral("1: Genk\nDrawn at 00:00:00.000 UTC"), true});
        QTRY_VERIFY(seen);
        QCOMPARE(text, QString("1: Genk\nDrawn at 00:00:00.000 UTC"));
    }

    // ---- the fair draw with the group -----------------------------------

    // The commitment first, on the clipboard; the words next; then a draw
    // like a Pick's from the seed they give, which undo, reroll, copy and
    // check take as any draw.
    void aFairDrawThroughTheMenu()
    {
        writeLeague(kDefaultLeague, kBelgianFile);
        auto main = makeMain();
        draw::Secret secret{};
        secret[0] = 0x5A;
        secret[15] = 0xC3;
        main->resultsColumn().setSecretSource([secret] { return secret; });
        const std::string hex = draw::secretHex(secret);
        const QString posted = "Fair draw, commitment " + QString::fromStdString(draw::commitment(hex));
        child<QSlider>(*main, "Playersbar")->setValue(4);
        const QStringList before = state(*main);

        asker_.answerText(posted);
        asker_.answerText(QStringLiteral(" \n"));  // no word yet: said so, then asked again
        asker_.answerBox(toolkit::BoxAnswer::Ok);
        asker_.answerText(QStringLiteral("pancake\n42\n"));
        choose(*main, "fairDrawItem");
        QCOMPARE(asker_.textRequests.size(), 3u);
        QCOMPARE(asker_.textRequests[0].caption, QString("Fair draw with the group"));
        QCOMPARE(asker_.textRequests[0].text, posted);
        QVERIFY(!asker_.textRequests[0].multiLine);
        QVERIFY(asker_.textRequests[1].multiLine);
        QCOMPARE(asker_.textRequests[2].text, QString(" \n"));
        QVERIFY(asker_.boxRequests[0].text.startsWith("There is no word"));
        QCOMPARE(QGuiApplication::clipboard()->text(), posted);

        const league::TeamList& selected = child<toolkit::ListBox>(*main, "SelectedList")->list();
        draw::TeamDraw expected;
        const draw::DrawResult result = expected.runSeeded(selected, 4,
                                                           draw::fairSeed(hex, {"42", "pancake"},
                                                                          draw::selectionPrint(selected).fingerprint));
        for (int k = 1; k <= 4; ++k)
            QCOMPARE(main->resultsColumn().keuze(k)->text(), QString::fromStdString(*result.texts[std::size_t(k - 1)]));
        QCOMPARE(note(*main), posted);
        const QStringList fair = state(*main);

        QVERIFY(reroll(*main, 3));
        const QString copied = copiedBy(*main);
        QVERIFY2(copied.contains(posted + "\nSecret " + QString::fromStdString(hex) +
                                 "\nWord: 42\nWord: pancake\nDrawn again afterwards for player 3\n"
                                 "From 18 selected teams, fingerprint "),
                 qPrintable(copied));
        asker_.answerText(copied);
        asker_.answerBox(toolkit::BoxAnswer::Ok);
        choose(*main, "checkDrawItem");
        QVERIFY2(asker_.boxRequests[1].text.startsWith("This fair draw matches: the secret fits the commitment"),
                 qPrintable(asker_.boxRequests[1].text));

        main->resultsColumn().undo();
        QCOMPARE(state(*main), fair);
        main->resultsColumn().undo();
        QCOMPARE(state(*main), before);
    }

    void aFairDrawCancelledDrawsNothing_data()
    {
        QTest::addColumn<int>("step");
        QTest::newRow("at the commitment") << 1;
        QTest::newRow("at the words") << 2;
    }
    void aFairDrawCancelledDrawsNothing()
    {
        QFETCH(int, step);
        writeLeague(kDefaultLeague, kTen);
        auto main = makeMain();
        pick(*main, 3, msOfDay(9, 0, 0, 0));
        const QStringList before = state(*main);
        if (step == 2)
            asker_.answerText(QStringLiteral("OK"));
        asker_.answerText(std::nullopt);
        choose(*main, "fairDrawItem");
        QCOMPARE(state(*main), before);
        QVERIFY(asker_.boxRequests.empty());
        // Two fair draws never share a secret: each comes from the random source.
        const QString first = asker_.textRequests[0].text;
        asker_.answerText(std::nullopt);
        choose(*main, "fairDrawItem");
        QVERIFY(asker_.textRequests.back().text.startsWith("Fair draw, commitment "));
        QVERIFY(asker_.textRequests.back().text != first);
    }

    // The box keys as the rest of a dialog: Tab moves on, Enter answers;
    // Ctrl+Tab types a tab and Ctrl+Enter starts a line.
    void theRealQuestionKeysAsADialog()
    {
        toolkit::QtAsker asker;
        bool seen = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            auto* edit = dialog->findChild<QPlainTextEdit*>();
            QVERIFY(edit);
            edit->setFocus();
            QTest::keyClicks(edit, "1: Genk");
            QTest::keyClick(edit, Qt::Key_Return, Qt::ControlModifier);
            QTest::keyClicks(edit, "2:");
            QTest::keyClick(edit, Qt::Key_Tab, Qt::ControlModifier);
            QTest::keyClicks(edit, "Gent");
            QCOMPARE(edit->toPlainText(), QString("1: Genk\n2:\tGent"));
            QTest::keyClick(edit, Qt::Key_Tab);
            QVERIFY(!edit->hasFocus());
            QVERIFY(dialog->isVisible());
            edit->setFocus();
            seen = true;
            QTest::keyClick(edit, Qt::Key_Return);
        });
        const std::optional<QString> text = asker.askText(
            {QStringLiteral("Check a draw"), QStringLiteral("Paste:"), QString(), true});
        QTRY_VERIFY(seen);
        QCOMPARE(text, QString("1: Genk\n2:\tGent"));
    }

    // ---- reveal one by one ----------------------------------------------

    void revealShowsEachPlayerThenItsClubAndClosesAfterTheLast()
    {
        writeLeague(kDefaultLeague, kTen);
        auto main = makeMain();
        QVERIFY(!action(*main, "revealItem")->isEnabled());  // nothing to reveal before a draw
        pick(*main, 3, msOfDay(18, 30, 0, 5));
        QVERIFY(action(*main, "revealItem")->isEnabled());
        const QStringList before = state(*main);
        RevealWindow* window = openReveal(*main);
        QVERIFY(window);
        // The whole screen by itself, with or without a window manager to maximise it.
        QVERIFY(window->windowState() & Qt::WindowFullScreen);
        QTRY_COMPARE(window->geometry(), window->screen()->geometry());
        QVERIFY(window->isModal());
        QCOMPARE(window->findChild<QLabel*>("instantLabel")->text(), QString("Drawn at 18:30:00.005 UTC"));
        QPointer<RevealWindow> alive(window);

        // Space, Enter and a click each take one step.
        const QList<std::function<void()>> steps = {
            [&] { QTest::keyClick(window, Qt::Key_Space); },
            [&] { QTest::keyClick(window, Qt::Key_Return); },
            [&] { QTest::mouseClick(window, Qt::LeftButton); },
            [&] { QTest::keyClick(window, Qt::Key_Enter, Qt::KeypadModifier); },
        };
        int step = 0;
        for (int k = 1; k <= 3; ++k) {
            const QString player = QString("Player %1").arg(k);
            const QString club = main->resultsColumn().keuze(k)->text();
            QCOMPARE(window->shownPlayer(), player);
            QCOMPARE(window->shownClub().trimmed(), QString());
            QCOMPARE(window->spoken(), player);  // what a screen reader hears
            steps[step++ % steps.size()]();
            QCOMPARE(window->shownClub(), club);
            QCOMPARE(window->spoken(), player + ": " + club);
            if (k < 3)
                steps[step++ % steps.size()]();
        }
        QVERIFY(alive);
        QTest::keyClick(window, Qt::Key_Space);  // the last key press closes it
        QTRY_VERIFY(!alive);
        QCOMPARE(state(*main), before);  // nothing drawn again
    }

    void revealClosesOnEscapeAndItsTypeGrowsWithTheWindow()
    {
        writeLeague(kDefaultLeague, kTen);
        auto main = makeMain();
        pick(*main, 2, 0);
        RevealWindow* window = openReveal(*main);
        QVERIFY(window);
        QPointer<RevealWindow> alive(window);
        auto* player = window->findChild<QLabel*>("playerLabel");
        window->showNormal();
        window->resize(640, 480);
        QTRY_COMPARE(window->height(), 480);
        const int small = player->font().pixelSize();
        window->resize(1280, 960);
        QTRY_COMPARE(window->height(), 960);
        QCOMPARE(player->font().pixelSize(), 2 * small);
        QVERIFY(small >= 40);
        // Light on black.
        QCOMPARE(window->palette().color(QPalette::Window), QColor(Qt::black));
        QCOMPARE(player->palette().color(QPalette::WindowText), QColor(Qt::white));
        QTest::keyClick(window, Qt::Key_Escape);
        QTRY_VERIFY(!alive);
    }

    // ---- undo and redo ----------------------------------------------------

    void undoGoesBackStepByStepAndRedoForward()
    {
        writeLeague(kDefaultLeague, kTen);
        auto main = makeMain();
        showActive(*main);
        QVERIFY(!action(*main, "undoItem")->isEnabled());
        QVERIFY(!action(*main, "redoItem")->isEnabled());
        const QStringList start = pickAfter(*main, 4, msOfDay(10, 0, 0, 0));
        const QStringList first = state(*main);
        QVERIFY(reroll(*main, 2));
        const QStringList rerolled = state(*main);
        chooseTeams(*main, {1, 5, 8});
        // Three teams for six players: the players go down to 3, and an
        // undo puts back the six asked for.
        const QStringList asked = pickAfter(*main, 6, msOfDay(11, 0, 0, 0));
        QCOMPARE(asked.mid(0, 16), rerolled.mid(0, 16));
        QCOMPARE(asked[17], QString("6"));
        const QStringList lowered = state(*main);
        QCOMPARE(lowered[17], QString("3"));
        asker_.answerText(QStringLiteral("10:00:00.000"));
        choose(*main, "replayItem");
        const QStringList replayed = state(*main);
        QCOMPARE(rerolled[17], QString("4"));

        // Back with the item and with Ctrl+Z; the players set by hand
        // between two draws is no step of its own, and comes back with them.
        const QList<QStringList> undone{lowered, asked, first, start};
        for (int i = 0; i < undone.size(); ++i) {
            QVERIFY(action(*main, "undoItem")->isEnabled());
            if (i % 2)
                choose(*main, "undoItem");
            else
                QTest::keyClick(child(*main, "SelectedList"), Qt::Key_Z, Qt::ControlModifier);
            QCOMPARE(state(*main), undone[i]);
            QVERIFY(action(*main, "redoItem")->isEnabled());
        }
        QVERIFY(!action(*main, "undoItem")->isEnabled());
        QVERIFY(!action(*main, "copyItem")->isEnabled());  // back before the first draw
        QVERIFY(!action(*main, "revealItem")->isEnabled());
        QCOMPARE(main->findChild<toolkit::Announcer*>("announcer")->text(), QString("Results empty"));
        main->resultsColumn().undo();  // nothing more to undo: nothing happens
        QCOMPARE(state(*main), start);

        // Forward with Ctrl+Shift+Z and the item, to where the undo started.
        const QList<QStringList> redone{first, asked, lowered, replayed};
        for (int i = 0; i < redone.size(); ++i) {
            if (i % 2)
                choose(*main, "redoItem");
            else
                QTest::keyClick(child(*main, "Pick"), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
            QCOMPARE(state(*main), redone[i]);
        }
        QVERIFY(!action(*main, "redoItem")->isEnabled());
    }

    // After an undo a reroll goes on from the draw as it was, so the copied
    // text still checks; a new step drops what was undone.
    void aRerollAfterAnUndoStillChecks()
    {
        writeLeague(kDefaultLeague, kTen);
        auto main = makeMain();
        pick(*main, 3, msOfDay(21, 0, 0, 0));
        QVERIFY(reroll(*main, 1));
        QVERIFY(reroll(*main, 2));
        main->resultsColumn().undo();
        QCOMPARE(note(*main).section('\n', 1), QString("Drawn again afterwards for player 1"));
        QVERIFY(reroll(*main, 3));
        QVERIFY(!action(*main, "redoItem")->isEnabled());
        asker_.answerText(copiedBy(*main));
        asker_.answerBox(toolkit::BoxAnswer::Ok);
        choose(*main, "checkDrawItem");
        QCOMPARE(asker_.boxRequests[0].text, QString("This draw matches: same teams, same instant, same players"));
    }

    // A reroll draws from the teams the draw was made from, whatever is
    // selected by then, and after an undo from those of the draw undone
    // to: the copy names that selection, so it checks once it is selected again.
    void aRerollDrawsFromTheDrawsOwnTeams_data()
    {
        QTest::addColumn<bool>("undo");
        QTest::newRow("selection changed after the draw") << false;
        QTest::newRow("a draw of another selection undone") << true;
    }
    void aRerollDrawsFromTheDrawsOwnTeams()
    {
        QFETCH(bool, undo);
        writeLeague(kDefaultLeague, kBelgianFile);
        auto main = makeMain();
        const QList<int> all{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17};
        pick(*main, 3, msOfDay(20, 15, 3, 250));  // from all 18
        chooseTeams(*main, {0, 1, 2, 3, 4, 5});
        if (undo) {
            pick(*main, 3, msOfDay(20, 16, 0, 0));
            main->resultsColumn().undo();
        }
        QSet<QString> drawnAgain;
        for (int i = 0; i < 8; ++i) {
            QVERIFY(reroll(*main, 2));
            drawnAgain << main->resultsColumn().keuze(2)->text();
        }
        QVERIFY2(!(drawnAgain - QSet<QString>(kBelgianSorted.begin(), kBelgianSorted.begin() + 6)).isEmpty(),
                 "every reroll drew from the six selected now");
        const QString copied = copiedBy(*main);
        QVERIFY2(copied.contains("From 18 selected teams"), qPrintable(copied));
        chooseTeams(*main, all);
        asker_.answerText(copied);
        asker_.answerBox(toolkit::BoxAnswer::Ok);
        choose(*main, "checkDrawItem");
        QCOMPARE(asker_.boxRequests[0].text, QString("This draw matches: same teams, same instant, same players"));
    }

    void aLoadKeepsTheHistory()
    {
        writeLeague(kDefaultLeague, kTen);
        writeLeague("other.lea", {"Genk", "Eupen"});
        auto main = makeMain();
        const QStringList start = pickAfter(*main, 2, 77);
        const QStringList drawn = state(*main);
        asker_.answerFile(path("other.lea"));
        action(*main, "Open1")->trigger();
        QCOMPARE(child<QLabel>(*main, "SeAantal")->text(), QString("2"));
        QCOMPARE(state(*main), drawn);  // the results stay after a Load
        main->resultsColumn().undo();
        QCOMPARE(state(*main), start);
        main->resultsColumn().redo();
        QCOMPARE(state(*main), drawn);

        // Their teams are gone with the league: no reroll, and the item says why.
        QMenu* menu = rightClick(*main, onRow(1));
        QAction* item = action(*main, "rerollItem");
        QCOMPARE(item->text(), QString("Draw again for player 1: not after loading another league"));
        QVERIFY(!item->isEnabled());
        menu->hide();
        main->resultsColumn().reroll(1);
        QCOMPARE(state(*main), drawn);
    }

    // ---- from the keyboard only ------------------------------------------

    void theNewItemsFromTheKeyboard()
    {
        writeLeague(kDefaultLeague, kTen);
        auto main = makeMain();
        showActive(*main);
        auto* menu = child<QMenu>(*main, "resultsMenu");
        const auto chooseByKeys = [&](Qt::Key key, Qt::KeyboardModifiers modifiers, const char* item) {
            press(key, modifiers);
            QTRY_VERIFY(menu->isVisible());
            for (int i = 0; i < 20 && menu->activeAction() != action(*main, item); ++i)
                press(Qt::Key_Down);
            QCOMPARE(menu->activeAction(), action(*main, item));
            press(Qt::Key_Return);
            QTRY_VERIFY(!menu->isVisible());
        };
        child(*main, "Pick")->setFocus();
        press(Qt::Key_Space);
        const QStringList drawn = state(*main);

        chooseByKeys(Qt::Key_Menu, Qt::NoModifier, "revealItem");
        QPointer<RevealWindow> window = main->findChild<RevealWindow*>();
        QVERIFY(window);
        QTRY_COMPARE(QApplication::focusWidget(), window.data());
        press(Qt::Key_Space);
        QCOMPARE(window->shownClub(), main->resultsColumn().keuze(1)->text());
        press(Qt::Key_Escape);
        QTRY_VERIFY(!window);
        QTRY_VERIFY(main->isActiveWindow());

        asker_.answerText(copiedBy(*main));
        asker_.answerBox(toolkit::BoxAnswer::Ok);
        chooseByKeys(Qt::Key_F10, Qt::ShiftModifier, "checkDrawItem");
        QCOMPARE(asker_.boxRequests.size(), 1u);
        QCOMPARE(asker_.boxRequests[0].text, QString("This draw matches: same teams, same instant, same players"));

        chooseByKeys(Qt::Key_Menu, Qt::NoModifier, "undoItem");
        QCOMPARE(results(*main), QStringList(16, " "));
        chooseByKeys(Qt::Key_F10, Qt::ShiftModifier, "redoItem");
        QCOMPARE(state(*main), drawn);
    }
};

QTEST_MAIN(HoofdCheckTest)
#include "hoofd_check_test.moc"
