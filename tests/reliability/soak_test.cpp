// SPDX-License-Identifier: GPL-3.0-or-later
// A long scripted session on the real windows: the editor types, saves,
// empties and reopens leagues, the main window loads them, chooses teams
// and draws, thousands of times. Every step is checked against what it
// should have produced, and the process must not grow: with lists of
// bounded size, memory after the warm-up stays where it was. Under the
// sanitizers the same session is checked for leaks.
#include "sandbox.h"

#include "files/leaguefile.h"
#include "forms/change.h"
#include "forms/hoofd.h"
#include "support/child.h"
#include "support/fixedclock.h"
#include "support/nameorder.h"
#include "support/sanitizer.h"
#include "support/scriptedasker.h"
#include "toolkit/controls/listbox.h"
#include "toolkit/guard.h"
#include "toolkit/textcodec.h"

#include <QAbstractButton>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>

using sandbox::Names;
using sandbox::namesOf;
using sandbox::written;

namespace {

constexpr int kRounds = 4000;
// A bound for slow machines and sanitizer builds; a normal run ends by count.
constexpr auto kTimeLimit = std::chrono::seconds(40);
constexpr std::size_t kMaxEditorNames = 150;
// Allowed growth after the warm-up, for allocator caches and Qt's own.
constexpr long kSlackKiB = 8 * 1024;

Names sortedNames(Names names)
{
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return support::compareNames(a, b) < 0; });
    return names;
}

// A small deterministic generator, so a failing round can be replayed.
class Dice {
public:
    std::uint32_t below(std::uint32_t n)
    {
        state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
        return n == 0 ? 0 : static_cast<std::uint32_t>((state_ >> 33) % n);
    }

private:
    std::uint64_t state_ = 20240601;
};

}  // namespace

class SoakTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { toolkit::setApplicationTitle(QStringLiteral("Veldor Team Picker")); }

    void longSessionKeepsEveryListAndFileRightAndDoesNotGrow()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString previous = QDir::currentPath();
        QVERIFY(QDir::setCurrent(dir.path()));
        const auto file = [&](int k) { return dir.filePath(QStringLiteral("soak%1.lea").arg(k)); };
        sandbox::writeBytes("belgium first division.lea", written({"Anderlecht", "Club Brugge", "KRC Genk"}));

        ScriptedAsker asker;
        FixedClock clock(0);
        TMain main(asker, clock);
        Tchangeform editor(asker);
        QCOMPARE(child<QLabel>(main, "AvAantal")->text(), QStringLiteral("3"));

        auto* edit = child<QLineEdit>(editor, "Edit1");
        auto* available = child<toolkit::ListBox>(main, "AvailableList");
        auto* players = child<QSlider>(main, "Playersbar");
        const auto press = [](const QObject& form, const char* name) { child<QAbstractButton>(form, name)->click(); };

        Dice dice;
        Names typed;  // what the editor's list must hold
        std::vector<int> savedFiles;
        std::size_t loads = 0, saves = 0, reopenings = 0, draws = 0, adds = 0;
        long baselineKiB = 0;
        long peakKiB = 0;
        const auto start = std::chrono::steady_clock::now();
        int round = 0;
        for (; round < kRounds && std::chrono::steady_clock::now() - start < kTimeLimit; ++round) {
            // The editor: a few names typed, now and then an empty one or one
            // with letters beyond ASCII.
            const int newNames = 1 + int(dice.below(3));
            for (int j = 0; j < newNames; ++j) {
                QString name;
                switch (dice.below(8)) {
                case 0:
                    break;
                case 1:
                    name = QStringLiteral("Standard Li\u00E8ge %1").arg(round);
                    break;
                default:
                    name = QStringLiteral("Club %1-%2").arg(dice.below(100000)).arg(j);
                }
                edit->setText(name);
                press(editor, "Add");
                typed.push_back(toolkit::encodeText(name));
                ++adds;
            }
            if (typed.size() > kMaxEditorNames) {
                press(editor, "Empty");
                typed.clear();
            }
            QCOMPARE(listOf(editor).count(), typed.size());

            if (round % 2 == 0) {
                const QString name = file(round % 4);
                if (std::find(savedFiles.begin(), savedFiles.end(), round % 4) == savedFiles.end())
                    savedFiles.push_back(round % 4);
                asker.answerFile(name);
                press(editor, "Save");
                ++saves;
                QVERIFY2(sandbox::readBytes(name.toStdString()) == written(typed), qPrintable(name));

                asker.answerFile(name);
                press(main, "LoadBut");
                ++loads;
                QCOMPARE(child<QLabel>(main, "AvAantal")->text(), QString::number(typed.size()));
                QCOMPARE(child<QLabel>(main, "SeAantal")->text(), QString::number(typed.size()));
                QVERIFY(namesOf(available->list()) == sortedNames(typed));
            }
            if (round % 5 == 3 && !savedFiles.empty()) {
                // Empty the editor and open a league saved earlier.
                const int k = savedFiles[dice.below(std::uint32_t(savedFiles.size()))];
                press(editor, "Empty");
                asker.answerFile(file(k));
                press(editor, "Open");
                ++reopenings;
                typed.clear();
                const std::string bytes = sandbox::readBytes(file(k).toStdString());
                for (const std::string_view n : league::splitLeague(bytes))
                    typed.emplace_back(n);
                QVERIFY(namesOf(listOf(editor)) == typed);
            }
            if (round % 97 == 50) {
                // A file gone missing: the load says nothing and changes nothing.
                asker.answerFile(dir.filePath(QStringLiteral("gone.lea")));
                press(main, "LoadBut");
                QCOMPARE(child<QLabel>(main, "AvAantal")->text(), QString::number(available->list().count()));
            }

            // The main window: choose some teams and draw.
            available->clearSelection();
            const std::size_t rows = available->list().count();
            Names chosen;
            for (std::size_t r = 0; r < rows; ++r) {
                if (dice.below(3) == 0) {
                    available->selectionModel()->select(available->model()->index(int(r), 0),
                                                        QItemSelectionModel::Select);
                    chosen.emplace_back(available->list().get(r));
                }
            }
            press(main, "Select");
            const league::TeamList& selected = child<toolkit::ListBox>(main, "SelectedList")->list();
            QCOMPARE(child<QLabel>(main, "SeAantal")->text(), QString::number(chosen.size()));
            QVERIFY(namesOf(selected) == sortedNames(chosen));

            if (!chosen.empty()) {
                const int requested = 1 + int(dice.below(16));
                players->setValue(requested);
                QCOMPARE(child<QLabel>(main, "Label20")->text(), QString::number(requested));
                clock.set(dice.below(86400000));
                press(main, "Pick");
                ++draws;
                const int used = std::min<int>(requested, int(chosen.size()));
                QCOMPARE(players->value(), used);
                QStringList pool;
                for (const std::string& n : chosen)
                    pool << toolkit::decodeText(n);
                for (int k = 1; k <= ResultsColumn::kRows; ++k) {
                    const QString shown = main.resultsColumn().keuze(k)->text();
                    if (k > used) {
                        QCOMPARE(shown, QStringLiteral(" "));
                        continue;
                    }
                    // Every team drawn once at most: take it out of the pool.
                    QVERIFY2(pool.removeOne(shown),
                             qPrintable(QStringLiteral("round %1 player %2: %3").arg(round).arg(k).arg(shown)));
                }
            }

            if (round == 200)
                baselineKiB = sandbox::currentRssKiB();
            if (round > 200 && round % 100 == 0)
                peakKiB = std::max(peakKiB, sandbox::currentRssKiB());
        }
        QCOMPARE(asker.unanswered, 0);
        QVERIFY(asker.allAnswersUsed());
        QDir::setCurrent(previous);

        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("soak: %d rounds in %.1f s: %zu adds, %zu saves, %zu loads, %zu reopenings, %zu draws; "
                    "memory %ld KiB after warm-up, at most %ld KiB later\n",
                    round, seconds, adds, saves, loads, reopenings, draws, baselineKiB, peakKiB);
        QVERIFY2(round > 200, "too few rounds to judge memory");
        // The sanitizer keeps freed memory in quarantine on purpose; there
        // the leak check at exit speaks instead.
        if (!kAddressSanitizer)
            QVERIFY2(peakKiB <= baselineKiB + kSlackKiB, "memory grew during the session");
    }

private:
    static const league::TeamList& listOf(const Tchangeform& editor)
    {
        return child<toolkit::ListBox>(editor, "Nieuwlist")->list();
    }
};

QTEST_MAIN(SoakTest)
#include "soak_test.moc"
