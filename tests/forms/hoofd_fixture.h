// SPDX-License-Identifier: GPL-3.0-or-later
// The main window on the real form, shared by its test files: every dialog
// and box is answered through the scripted seam, the clock is fixed, league
// files live in a fresh temporary folder.
#pragma once

#include "forms/change.h"
#include "forms/helppas.h"
#include "forms/hoofd.h"
#include "forms/info.h"
#include "support/child.h"
#include "support/filedrag.h"
#include "support/fixedclock.h"
#include "support/ink.h"
#include "support/leagues.h"
#include "support/resultsmenu.h"
#include "support/scriptedasker.h"
#include "support/workfolder.h"
#include "toolkit/controls/listbox.h"
#include "toolkit/controls/statusbar.h"
#include "toolkit/guard.h"
#include "toolkit/questions/qtasker.h"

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

const QString kDefaultLeague = QStringLiteral("belgium first division.lea");

// kBelgianFile (support/leagues.h) as the lists must show it.
// clang-format off
const QStringList kBelgianSorted{
    "Anderlecht", "Antwerp", "beerschot", "Cercle Brugge", "club brugge", "Eupen",
    "KAA Gent", "KRC Genk", "KV Kortrijk", "kv mechelen", "OH Leuven B", "Oud-Heverlee Leuven",
    "Sint-Truiden", "Sporting Charleroi", "Standard Luik", "Union SG", "Westerlo", "Zulte Waregem",
};
// clang-format on

const QByteArrayList kTen{"Mechelen", "Genk",       "Aalst",     "Lokeren", "Gent",
                          "Brugge",   "Anderlecht", "Charleroi", "Beveren", "Antwerp"};

// The top of each results row, player 1 first, as the layout places them.
constexpr int kRowTops[16] = {140, 159, 178, 197, 217, 236, 255, 274, 293, 312, 331, 350, 370, 389, 408, 427};

inline QStringList rowsOf(const toolkit::ListBox* list)
{
    QStringList rows;
    const QAbstractItemModel* model = list->model();
    for (int r = 0; r < model->rowCount(); ++r)
        rows << model->index(r, 0).data().toString();
    return rows;
}

inline QString textOf(const QWidget* widget)
{
    if (auto* label = qobject_cast<const QLabel*>(widget))
        return label->text();
    if (auto* button = qobject_cast<const QAbstractButton*>(widget))
        return button->text();
    return {};
}

}  // namespace

class HoofdFixture : public QObject {
    Q_OBJECT

protected:
    std::unique_ptr<WorkFolder> dir_;
    ScriptedAsker asker_;
    FixedClock clock_{0};

    QString path(const QString& name) const { return dir_->filePath(name); }

    void writeLeague(const QString& name, const QByteArrayList& names) const
    {
        QFile file(path(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        for (const QByteArray& n : names)
            file.write(n + "\r\n");
    }

    // The main window as the program makes it, in the test's folder.
    std::unique_ptr<TMain> makeMain() { return std::make_unique<TMain>(asker_, clock_); }

    static QStringList results(const TMain& main)
    {
        QStringList texts;
        for (int k = 1; k <= ResultsColumn::kRows; ++k)
            texts << main.resultsColumn().keuze(k)->text();
        return texts;
    }

    static void selectRows(const TMain& main, const QList<int>& rows)
    {
        auto* list = child<toolkit::ListBox>(main, "AvailableList");
        for (int r : rows)
            list->selectionModel()->select(list->model()->index(r, 0), QItemSelectionModel::Select);
    }

    static void chooseTeams(const TMain& main, const QList<int>& rows)
    {
        selectRows(main, rows);
        child<QPushButton>(main, "Select")->click();
    }

    void pick(const TMain& main, int players, std::uint32_t at)
    {
        child<QSlider>(main, "Playersbar")->setValue(players);
        clock_.set(at);
        child<QPushButton>(main, "Pick")->click();
    }

    static QMenu* rightClick(const TMain& main, QPoint at) { return rightClickResults(main, at); }
    static QPoint onRow(int k) { return {40, kRowTops[k - 1] + 6}; }
    static QAction* action(const TMain& main, const char* name) { return child<QAction>(main, name); }

    // The results menu's item for player k, who holds `club` (" ": none).
    static QString rerollItem(int k, const QString& club)
    {
        const QString item = QString("Draw again for player %1").arg(k);
        return club == QLatin1String(" ") ? item : item + ", now " + club;
    }

    // Draws player k again through the results menu; false when the item was disabled.
    static bool reroll(const TMain& main, int k)
    {
        const QString club = main.resultsColumn().keuze(k)->text();
        QMenu* menu = rightClick(main, onRow(k));
        QAction* item = action(main, "rerollItem");
        [&] { QCOMPARE(item->text(), rerollItem(k, club)); }();
        const bool enabled = item->isEnabled();
        item->trigger();
        menu->hide();
        return enabled;
    }

    // The draw's note as the results menu shows it in its first, disabled
    // lines; screen readers get the same as the results column's description.
    static QString note(const TMain& main)
    {
        QStringList lines;
        for (const char* name : {"drawNote1", "drawNote2"}) {
            const QAction* line = action(main, name);
            [&] { QVERIFY(!line->isEnabled()); }();
            if (line->isVisible())
                lines << line->text();
        }
        const QString shown = lines.join(QLatin1Char('\n'));
        [&] { QCOMPARE(child(main, "Bevel1")->accessibleDescription(), shown); }();
        [&] { QVERIFY(child(main, "Bevel1")->toolTip().isEmpty()); }();
        return shown;
    }

    static QString clipboardAfterCtrlC(QWidget* focus)
    {
        QGuiApplication::clipboard()->setText(QStringLiteral("left by the user"));
        focus->setFocus();
        QTest::keyClick(focus, Qt::Key_C, Qt::ControlModifier);
        return QGuiApplication::clipboard()->text();
    }

    void showActive(TMain& main)
    {
        main.show();
        main.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&main));
    }

    std::unique_ptr<QMimeData> filesMime(const QStringList& names) const
    {
        QStringList fullNames;
        for (const QString& name : names)
            fullNames << path(name);
        return filedrag::filesMime(fullNames);
    }

private slots:
    void initTestCase() { toolkit::setApplicationTitle(QStringLiteral("Veldor Team Picker")); }

    void init()
    {
        dir_ = std::make_unique<WorkFolder>();
        QVERIFY(dir_->isValid());
        asker_ = ScriptedAsker();
        clock_.set(0);
    }

    void cleanup()
    {
        QCOMPARE(asker_.unanswered, 0);
        QVERIFY(asker_.allAnswersUsed());
        dir_.reset();
    }
};
