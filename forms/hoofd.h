// SPDX-License-Identifier: GPL-3.0-or-later
// The main window. TMain holds the league as two core lists that share one
// copy of it: availableTeams_ as loaded (league/), selectedTeams_ as chosen;
// toolkit::ListBox shows both without copying. Pick hands selectedTeams_ to
// draw::TeamDraw and shows the clubs it gives in Keuze1 ... Keuze16 (keuzes_),
// a blank where it gives none. Questions go through toolkit::Asker, handlers
// through the guard.
// The last draw (last_) stays with its instant, so the results column can be
// copied, replayed from that instant, or one of its players drawn again.
#pragma once

#include "draw/clock.h"
#include "draw/teamdraw.h"
#include "league/teamlist.h"
#include "toolkit/asker.h"
#include "toolkit/filedialog.h"

#include <QMainWindow>

#include <array>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QContextMenuEvent;
class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;
class QFrame;
class QLabel;
class QMenu;
class QMenuBar;
class QPushButton;
class QShortcut;
class QSlider;
class THelp;
class TInfoform;
class Tchangeform;

namespace toolkit {
class ListBox;
class PictureButton;
class StatusBar;
}  // namespace toolkit

class TMain : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int kPlayerRows = draw::kMaxPlayers;
    // The top of each results row, player 1 first: Keuze<k> and its number
    // label stand on it.
    static constexpr std::array<int, kPlayerRows> kRowTops{140, 159, 178, 197, 217, 236, 255, 274,
                                                           293, 312, 331, 350, 370, 389, 408, 427};

    // startLeague, a file name as the file system wants it, loads in place of
    // the default league, as League > Load would load it.
    TMain(toolkit::Asker& asker, const draw::Clock& clock, QWidget* parent = nullptr,
          std::optional<std::string> startLeague = std::nullopt);
    ~TMain() override;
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
    // The results column's own menu, PopupMenu1, and what it offers.
    void ResultsContextPopup(int row, const QPoint& globalPos);
    // The same menu from the keyboard (the Menu key, Shift+F10), opened at
    // the results column: it offers a new draw for each player drawn.
    void ResultsKeyboardPopup();
    void Reroll1Click();
    void CopyResults1Click();
    void Replay1Click();

    // The result label of player k, 1 ... 16, and its number label.
    QLabel* keuze(int k) const;
    QLabel* playerNumber(int k) const;

protected:
    // One league file dropped anywhere on the window loads as League > Load does.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    struct LastDraw {
        draw::DrawResult result;
        bool replayed = false;
        std::vector<int> rerolled;  // players drawn again since, in that order
    };

    void createControls();
    void createMenu();
    void createResultsMenu();
    void loadBoth(const std::string& fileName);
    // Open1Click after its dialog: a file that cannot be loaded is not loaded.
    void loadQuietly(const std::string& fileName);
    void showCounts();
    void showDraw(const draw::DrawResult& result, int requested, bool replayed);
    void showDrawNote();
    // "Drawn at hh:mm:ss.zzz UTC", and which players were drawn again since.
    QString drawNote() const;
    QString resultsText() const;
    // The player whose row is at a point of the client area; 0 off the results column.
    int resultRowAt(const QPoint& clientPos) const;

    toolkit::Asker& asker_;
    const draw::Clock& clock_;
    std::string startLeague_;
    THelp* help_ = nullptr;
    TInfoform* info_ = nullptr;
    Tchangeform* change_ = nullptr;

    // Declared before the list boxes that observe them.
    league::TeamList availableTeams_{league::ListKind::Sorted};
    league::TeamList selectedTeams_{league::ListKind::Sorted};
    draw::TeamDraw draw_;
    std::optional<LastDraw> last_;
    int menuRow_ = 1;  // the row PopupMenu1 was opened on

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* SeAantal = nullptr;
    QLabel* AvAantal = nullptr;
    // Player k's row, 1 ... 16: keuzes_[k - 1] is Keuze<k>, the club drawn,
    // and playerNumbers_[k - 1] is Label<k + 2>, "k:" beside it.
    std::array<QLabel*, kPlayerRows> keuzes_{};
    std::array<QLabel*, kPlayerRows> playerNumbers_{};
    QFrame* Bevel1 = nullptr;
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

    QMenu* PopupMenu1 = nullptr;
    QAction* Reroll1 = nullptr;
    QAction* CopyResults1 = nullptr;
    QShortcut* CopyKey1 = nullptr;  // Ctrl+C anywhere in the window
    QAction* Replay1 = nullptr;
    // The draw's instant (and the players drawn again since), the menu's
    // first lines, read only; hidden before the first draw.
    QAction* DrawNote1 = nullptr;
    QAction* DrawNote2 = nullptr;
    QAction* DrawNoteEnd1 = nullptr;  // the separator below them
    // "Draw again for player k" for each row, offered when the keyboard
    // opened the menu, as no row was pointed at.
    std::array<QAction*, kPlayerRows> RerollKeys{};
    QShortcut* MenuKey1 = nullptr;  // the Menu key anywhere in the window
    QShortcut* MenuKey2 = nullptr;  // Shift+F10 likewise
};
