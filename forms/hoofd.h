// SPDX-License-Identifier: GPL-3.0-or-later
// The main window. TMain holds the league as two core lists that share one
// copy of it (hoofd::Lists, which outlive the widgets): availableTeams_ as
// loaded (league/), selectedTeams_ as chosen; toolkit::ListBox shows both
// without copying. Pick hands selectedTeams_ to draw::TeamDraw and the draw
// to the results column (ResultsColumn, forms/results.h), which shows it in
// Keuze1 ... Keuze16, keeps it, and offers it in its menu to be copied,
// replayed from its instant, or one player drawn again. Questions go through
// toolkit::Asker, handlers through the guard.
#pragma once

#include "draw/clock.h"
#include "draw/teamdraw.h"
#include "forms/results.h"
#include "league/teamlist.h"
#include "toolkit/controls/withlists.h"
#include "toolkit/questions/asker.h"
#include "toolkit/questions/filedialog.h"

#include <QMainWindow>

#include <cstdint>
#include <string>

class QAction;
class QContextMenuEvent;
class QFrame;
class QLabel;
class QMenu;
class QMenuBar;
class QPushButton;
class QSlider;
class THelp;
class TInfoform;
class Tchangeform;

namespace toolkit {
class ListBox;
class PictureButton;
class StatusBar;
}  // namespace toolkit

namespace hoofd {
// The league as loaded and the teams chosen from it: TMain's own base,
// declared before it as a base must be.
struct Lists {
    league::TeamList availableTeams_{league::ListKind::Sorted};
    league::TeamList selectedTeams_{league::ListKind::Sorted};
};
}  // namespace hoofd

class TMain : public toolkit::WithLists<hoofd::Lists, QMainWindow> {
    Q_OBJECT
public:
    // startLeague, a file name as the file system wants it, loads in place of
    // the default league, as League > Load would load it.
    TMain(toolkit::Asker& asker, const draw::Clock& clock, QWidget* parent = nullptr,
          std::optional<std::string> startLeague = std::nullopt);
    // The windows its buttons and menu open; they become its children, so
    // they must end before it does (made after it, as the program body makes them).
    void attach(THelp* help, TInfoform* info, Tchangeform* change);

    // Handlers.
    void FormCreate();
    void Open1Click();
    void SelectClick();
    void PlayersbarChange();
    void PickClick();
    void HelpbutClick();
    void InfobutClick();
    void ChangeCreate1Click();
    void About1Click();

    ResultsColumn& resultsColumn() { return results_; }
    const ResultsColumn& resultsColumn() const { return results_; }

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void createControls();
    void createLabels(QWidget* client);
    void createPlayersbar(QWidget* client);
    void createTitle(QWidget* client);
    void createStatusBar(QWidget* client);
    void createLists(QWidget* client);
    void createButtons(QWidget* client);
    void setFocusOrder();
    void connectHandlers();
    void createMenu();
    void loadBoth(const std::string& fileName);
    // Open1Click after its dialog: a file that cannot be loaded is not loaded.
    void loadQuietly(const std::string& fileName);
    void showCounts();
    void showDraw(const draw::DrawResult& result, int requested, bool replayed,
                  std::optional<draw::FairDraw> fair = std::nullopt);
    // The players control set without running its change handler.
    void setPlayers(int players);
    // The results menu's replay and fair draw, drawn as PickClick draws.
    void replayDraw(std::uint32_t seed, std::optional<draw::FairDraw> fair);

    toolkit::Asker& asker_;
    const draw::Clock& clock_;
    std::string startLeague_;
    bool startLeagueGiven_;  // on the command line, rather than the default
    THelp* help_ = nullptr;
    TInfoform* info_ = nullptr;
    Tchangeform* change_ = nullptr;

    draw::TeamDraw draw_;
    ResultsColumn results_;

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* SeAantal = nullptr;
    QLabel* AvAantal = nullptr;
    QFrame* Bevel2 = nullptr;
    QLabel* Label19 = nullptr;
    QLabel* Label20 = nullptr;
    QSlider* Playersbar = nullptr;
    QLabel* Panel1 = nullptr;
    toolkit::StatusBar* StatusBar1 = nullptr;
    toolkit::ListBox* SelectedList = nullptr;
    toolkit::ListBox* AvailableList = nullptr;
    QPushButton* Select = nullptr;
    toolkit::PictureButton* Helpbut = nullptr;
    toolkit::PictureButton* Infobut = nullptr;
    toolkit::PictureButton* Pick = nullptr;
    toolkit::PictureButton* LoadBut = nullptr;
    toolkit::PictureButton* BitBtn2 = nullptr;
    toolkit::FileDialog OpenDialog1;

    QMenuBar* MainMenu1 = nullptr;
    QMenu* File1 = nullptr;
    QAction* Open1 = nullptr;
    QAction* ChangeCreate1 = nullptr;
    QMenu* Info1 = nullptr;
    QAction* Help1 = nullptr;
    QAction* ComingSoon1 = nullptr;
    QAction* About1 = nullptr;
};
