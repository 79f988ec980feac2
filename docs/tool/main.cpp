// SPDX-License-Identifier: GPL-3.0-or-later
// Draws the pictures the documentation shows, each window made as the program
// makes it, on whatever platform and screen scale Qt is given:
//   teampicker-shots windows FOLDER       the main window, the editor, their menus,
//                                         the help and coming-soon windows, the reveal window
//   teampicker-shots scaled FOLDER        the main window and the editor as NAME@<scale>x.png
//   teampicker-shots coming-soon FILE     the coming-soon window alone, in the fonts
//                                         FONTCONFIG_FILE lets it see
//   teampicker-shots dark FOLDER          the main and coming-soon windows as NAME-dark.png,
//                                         in whatever dark theme the platform gives
// scripts/screenshots.sh runs it under each setup.
#include "forms/change.h"
#include "forms/helppas.h"
#include "forms/hoofd.h"
#include "forms/info.h"
#include "forms/reveal.h"
#include "support/child.h"
#include "support/fixedclock.h"
#include "support/leagues.h"
#include "support/resultsmenu.h"
#include "support/scriptedasker.h"
#include "support/workfolder.h"
#include "toolkit/controls/listbox.h"
#include "toolkit/guard.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include <cstdio>
#include <cstdlib>

namespace {

const QString kDefaultLeague = QStringLiteral("belgium first division.lea");

// The rows of the sorted available list the pictures choose.
constexpr int kChosenRows[] = {0, 1, 3, 4, 7, 8, 13, 16, 17};

[[noreturn]] void fail(const QString& what)
{
    std::fprintf(stderr, "teampicker-shots: %s\n", qPrintable(what));
    std::exit(1);
}

void showAndWait(QWidget& window)
{
    window.show();
    window.activateWindow();
    if (!QTest::qWaitForWindowExposed(&window))
        fail(QStringLiteral("%1 was never shown").arg(window.objectName()));
}

void save(const QImage& picture, const QString& file)
{
    if (!picture.save(file))
        fail(QStringLiteral("cannot write %1").arg(file));
    std::printf("%s\n", qPrintable(file));
}

void save(const QPixmap& picture, const QString& file)
{
    save(picture.toImage(), file);
}

// A popup menu is a window of its own: paint it over its window where it stands.
QImage withMenu(QWidget& window, QMenu* menu)
{
    if (!menu || !menu->isVisible())
        fail(QStringLiteral("the menu of %1 did not open").arg(window.objectName()));
    const QPixmap windowPicture = window.grab();
    const QPixmap menuPicture = menu->grab();
    const qreal scale = windowPicture.devicePixelRatio();
    const QPoint origin = window.mapToGlobal(QPoint(0, 0));
    const QRect windowRect(QPoint(0, 0), window.size());
    const QRect menuRect(menu->pos() - origin, menu->size());
    QImage shot(windowRect.united(menuRect).size() * scale, QImage::Format_ARGB32);
    shot.setDevicePixelRatio(scale);
    shot.fill(Qt::white);
    QPainter painter(&shot);
    painter.drawPixmap(0, 0, windowPicture);
    painter.drawPixmap(menuRect.topLeft(), menuPicture);
    painter.end();
    menu->hide();
    return shot;
}

// The main window after a draw for six players from nine chosen clubs, at `at`.
void drawForSix(TMain& main, FixedClock& clock, std::uint32_t at)
{
    auto* available = child<toolkit::ListBox>(main, "AvailableList");
    for (int r : kChosenRows)
        available->selectionModel()->select(available->model()->index(r, 0), QItemSelectionModel::Select);
    child<QPushButton>(main, "Select")->click();
    child<QSlider>(main, "Playersbar")->setValue(6);
    clock.set(at);
    child<QPushButton>(main, "Pick")->click();
}

// A right click on player k's result, delivered to the control on top there.
QMenu* resultsMenu(const TMain& main, int k)
{
    const QLabel* row = main.resultsColumn().keuze(k);
    return rightClickResults(main, row->mapTo(main.centralWidget(), QPoint(70 - row->x(), row->height() / 2)));
}

// The first-division league as the default league of the work folder.
void writeDefaultLeague(WorkFolder& work)
{
    QByteArray league;
    for (const QByteArray& name : kBelgianFile)
        league += name + "\r\n";
    if (!work.isValid() || !work.write(kDefaultLeague, league))
        fail(QStringLiteral("cannot write the league in a temporary folder"));
}

void mainWindow(const QString& file, bool withResultsMenu)
{
    WorkFolder work;
    writeDefaultLeague(work);
    ScriptedAsker asker;
    FixedClock clock{0};
    TMain main(asker, clock);
    showAndWait(main);
    if (!withResultsMenu) {
        drawForSix(main, clock, msOfDay(19, 45, 12, 345));
        save(main.grab(), file);
    } else {
        drawForSix(main, clock, msOfDay(20, 15, 3, 250));
        save(withMenu(main, resultsMenu(main, 4)), file);
    }
}

// The reveal window over a draw for six, player 3's club just revealed, at
// the size of a small projector.
void revealWindow(const QString& file)
{
    WorkFolder work;
    writeDefaultLeague(work);
    ScriptedAsker asker;
    FixedClock clock{0};
    TMain main(asker, clock);
    showAndWait(main);
    drawForSix(main, clock, msOfDay(20, 15, 3, 250));
    child<QAction>(main, "revealItem")->trigger();
    RevealWindow* reveal = nullptr;
    for (int i = 0; i < 100 && !(reveal && reveal->isVisible()); ++i) {
        QCoreApplication::processEvents();
        reveal = main.findChild<RevealWindow*>();
    }
    if (!reveal)
        fail(QStringLiteral("the reveal window did not open"));
    reveal->showNormal();
    reveal->resize(1024, 640);
    for (int step = 0; step < 5; ++step)
        reveal->advance();
    showAndWait(*reveal);
    save(reveal->grab(), file);
    reveal->close();
}

// The editor with a league opened from a short, steady path, so the current
// file at its bottom reads the same on every machine.
struct EditorScene {
    QDir folder{QDir::temp().filePath(QStringLiteral("editorshot"))};
    QString league = folder.filePath(QStringLiteral("belgium.lea"));
    ScriptedAsker asker;
    Tchangeform editor{asker};

    explicit EditorScene(const QByteArray& teams)
    {
        if (!folder.mkpath(QStringLiteral(".")))
            fail(QStringLiteral("cannot make %1").arg(folder.path()));
        QFile file(league);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(teams) != teams.size())
            fail(QStringLiteral("cannot write %1").arg(league));
        file.close();
        showAndWait(editor);
        asker.answerFile(league);
        child<QPushButton>(editor, "Open")->click();
    }
    ~EditorScene()
    {
        editor.hide();
        folder.removeRecursively();
    }
    EditorScene(const EditorScene&) = delete;
    EditorScene& operator=(const EditorScene&) = delete;
    toolkit::ListBox* list() const { return child<toolkit::ListBox>(editor, "Nieuwlist"); }
};

QByteArray shippedLeague()
{
    QFile file(QStringLiteral(PROGRAM_DATA_DIR "/belgium first division.lea"));
    if (!file.open(QIODevice::ReadOnly))
        fail(QStringLiteral("cannot read %1").arg(file.fileName()));
    return file.readAll();
}

void editor(const QString& file)
{
    EditorScene scene(shippedLeague());
    child<QLineEdit>(scene.editor, "Edit1")->setText(QStringLiteral("Cercle Brugge"));
    scene.list()->setCurrentIndex(scene.list()->model()->index(2, 0));
    save(scene.editor.grab(), file);
}

void editorMenu(const QString& file)
{
    EditorScene scene("Anderlecht\r\nClub Brugge\r\nStandard Luik\r\nAA Gent\r\nKRC Genk\r\nAntwerp\r\n"
                      "Cercle Brugge\r\nKV Mechelen\r\nSint-Truiden\r\nOH Leuven\r\nKV Kortrijk\r\nEupen\r\n");
    child<QLineEdit>(scene.editor, "Edit1")->setText(QStringLiteral("Zulte Waregem"));
    toolkit::ListBox* list = scene.list();
    list->setFocus();
    const QModelIndex row = list->model()->index(4, 0);
    list->selectionModel()->clearSelection();
    list->selectionModel()->select(row, QItemSelectionModel::Select);
    list->selectionModel()->setCurrentIndex(row, QItemSelectionModel::NoUpdate);
    const QPoint at = list->visualRect(row).center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, list->viewport()->mapToGlobal(at));
    QCoreApplication::sendEvent(list->viewport(), &event);
    save(withMenu(scene.editor, scene.editor.findChild<QMenu*>(QStringLiteral("listMenu"))), file);
}

void helpWindow(const QString& file)
{
    WorkFolder work;
    if (!work.isValid() || !QFile::copy(QStringLiteral(PROGRAM_DATA_DIR "/readme.txt"), work.filePath("readme.txt")))
        fail(QStringLiteral("cannot copy readme.txt to a temporary folder"));
    ScriptedAsker asker;
    THelp help(asker);
    showAndWait(help);
    if (asker.unanswered != 0)
        fail(QStringLiteral("the help window did not read readme.txt"));
    save(help.grab(), file);
}

void comingSoon(const QString& file)
{
    TInfoform info;
    showAndWait(info);
    save(info.grab(), file);
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    toolkit::setApplicationTitle(QStringLiteral("Veldor Team Picker"));
    const QStringList args = QApplication::arguments();
    if (args.size() != 3)
        fail(QStringLiteral("usage: teampicker-shots windows|scaled|dark FOLDER | coming-soon FILE"));
    const QString& what = args[1];
    const QDir folder(args[2]);
    if (what == QLatin1String("windows")) {
        mainWindow(folder.filePath("main-window.png"), false);
        mainWindow(folder.filePath("main-context-menu.png"), true);
        editor(folder.filePath("editor.png"));
        editorMenu(folder.filePath("editor-context-menu.png"));
        helpWindow(folder.filePath("help-window.png"));
        comingSoon(folder.filePath("coming-soon.png"));
        revealWindow(folder.filePath("reveal-window.png"));
    } else if (what == QLatin1String("scaled")) {
        const QString suffix = QStringLiteral("@%1x").arg(qApp->devicePixelRatio());
        mainWindow(folder.filePath("main-window" + suffix + ".png"), false);
        editor(folder.filePath("editor" + suffix + ".png"));
    } else if (what == QLatin1String("dark")) {
        mainWindow(folder.filePath("main-window-dark.png"), false);
        comingSoon(folder.filePath("coming-soon-dark.png"));
    } else if (what == QLatin1String("coming-soon")) {
        comingSoon(args[2]);
    } else {
        fail(QStringLiteral("unknown picture set %1").arg(what));
    }
    return 0;
}
