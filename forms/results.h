// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's results column: Keuze1 ... Keuze16, the club drawn for
// each player, beside the player numbers Label3 ... Label18, framed by Bevel1;
// the last draw, kept with its instant; and the results menu (resultsMenu_) with
// what it offers: the draw's note, a new draw for one player, the copy, the
// fair draw with the group (draw/fairdraw.h), the replay; and, in a block of their own, the check of a copied draw, the
// reveal window (forms/reveal.h) and undo/redo over the draws shown. TMain
// runs each draw and hands it to show(); a replay is TMain's too, as it
// moves the players control like Pick. TMain makes the column with one
// call, install(); every item of the menu and every key calls one public
// action, which the form and the tests can also call.
#pragma once

#include "draw/drawcheck.h"
#include "draw/history.h"
#include "draw/teamdraw.h"
#include "league/teamlist.h"
#include "toolkit/questions/asker.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QContextMenuEvent;
class QFrame;
class QLabel;
class QMenu;
class QPoint;
class QShortcut;
class QWidget;
class RevealWindow;

namespace toolkit {
class Announcer;
}

class ResultsColumn : public QObject {
    Q_OBJECT
public:
    static constexpr int kRows = draw::kMaxPlayers;
    // Replays the draw that started at an instant, as Pick draws; with
    // `fair`, draws the fair draw of that seed the same way.
    using Replay = std::function<void(std::uint32_t seed, std::optional<draw::FairDraw> fair)>;
    // Where a fair draw's secret comes from: the system's random source,
    // unless a test fixes it.
    using SecretSource = std::function<draw::Secret()>;

    // The players control, which a draw may lower and an undo puts back.
    struct Players {
        std::function<int()> value;
        std::function<void(int)> setValue;
    };

    ResultsColumn(QWidget& window, toolkit::Asker& asker, const league::TeamList& selected, draw::TeamDraw& draw,
                  Players players, Replay replay);

    // Everything the column puts on the window, in the window's creation
    // order (labels before bevels): the result labels on `client`, then what
    // the window makes between them and the player numbers (`between`: the
    // counts), the player numbers, the frame; then, on the window, the
    // results menu and the column's keys, window-wide shortcuts that end
    // with the window.
    void install(QWidget* client, const std::function<void()>& between);

    // Shows a draw, a blank in each row it gives no club, and keeps it.
    void show(const draw::DrawResult& result, bool replayed, std::optional<draw::FairDraw> fair = std::nullopt);
    void setSecretSource(SecretSource source) { secretSource_ = std::move(source); }
    // The selected teams changed: the next draw keeps them and their
    // fingerprint anew.
    void selectionChanged() { drawnFrom_.reset(); }
    // Another league is loaded: the draws kept let go of the teams of the
    // league before, which no reroll draws from any more, so that a
    // session of many loads keeps no more than one league.
    void leagueChanged();

    // Called before a Pick or a replay touches the generator or the players
    // control: what an undo of that draw gives back.
    void aboutToDraw();

    // What the menu offers.
    // Player k, 1 ... 16, gets a club nobody holds; nothing happens on a
    // blank row, with every club held, or before the first draw.
    void reroll(int player);
    // The rows of the last draw and its note to the clipboard; before the
    // first draw the clipboard keeps what the user put there.
    void copy();
    // Asks for an instant and draws again from it.
    void replay();
    // The draw made with the group: shows the commitment of a new secret
    // to post, asks for the friends' words, then draws as Pick does from
    // the seed they and the secret give (draw/fairdraw.h).
    void fairDraw();
    // Asks for a copied draw (offering the clipboard's, when it holds one),
    // replays it against the selection and says whether it matches; the
    // window and the program's draw stay as they were.
    void checkDraw();
    // Opens the reveal window over the last draw; nothing before the first.
    void reveal();
    // The rows, the players control and the draw's note as they were before
    // the last Pick, reroll or replay, and back again; nothing when there
    // is no such step.
    void undo();
    void redo();

    // The menu on player k's row (right click), or, from the keyboard, at
    // the column's top, with a new draw offered for each player drawn.
    void popupAt(int player, const QPoint& globalPos);
    void popupFromKeyboard();
    // The window's context menu event, `clientPos` in the client area: true
    // when it was the column's.
    bool contextMenu(QContextMenuEvent* event, const QPoint& clientPos);
    // The player whose row is at a point of the client area; 0 off the column.
    int playerAt(const QPoint& clientPos) const;

    // The result label of player k, 1 ... 16, and its number label.
    QLabel* keuze(int k) const;
    QLabel* playerNumber(int k) const;

private:
    // Everything an undo puts back; the generator with it, so that a reroll
    // after an undo goes on as the announced draw would replay.
    struct Shown {
        std::optional<draw::DrawRecord> draw;
        int players = 1;
        std::uint32_t generator = 0;
    };

    void createResultLabels(QWidget* client);
    void createPlayerNumbers(QWidget* client);
    void createFrame(QWidget* client);
    void createMenu();
    void createKeys();
    // Connects an item or a key to an action through the guard.
    template <typename Sender, typename Signal>
    void onTrigger(Sender* sender, Signal signal, void (ResultsColumn::*action)());
    void showRow(int k);
    void showNote();
    // "Drawn at hh:mm:ss.zzz UTC", and which players were drawn again since.
    QString note() const;
    QString text() const;
    bool canReroll(int k) const;
    Shown shown() const;
    void restore(std::optional<Shown> state);
    void showAll();
    void showUndoItems();
    // The item that draws player k again, naming the club player k holds.
    QString rerollText(int k) const;
    // Tells a screen reader the draw, or player k's new club.
    void announceDraw();
    void announceReroll(int k);

    QWidget& window_;
    toolkit::Asker& asker_;
    const league::TeamList& selected_;
    draw::TeamDraw& draw_;
    Players players_;
    Replay replay_;
    SecretSource secretSource_ = draw::randomSecret;
    std::optional<draw::DrawRecord> last_;
    // Taken once for each selection: hashing 10^6 names on every Pick would
    // cost a tenth of a second each time. The draws made from it keep it.
    struct DrawnFrom {
        draw::SelectionPrint print;
        std::shared_ptr<const league::TeamList> teams;
    };
    std::optional<DrawnFrom> drawnFrom_;
    draw::History<Shown> history_;
    QPointer<RevealWindow> reveal_;

    // Player k's row: Keuze[k - 1] is Keuze<k>, the club drawn, and
    // numbers_[k - 1] is Label<k + 2>, "k:" beside it.
    std::array<QLabel*, kRows> Keuze{};
    std::array<QLabel*, kRows> numbers_{};
    QFrame* Bevel1 = nullptr;
    // Says each draw to a screen reader, the focus staying on Pick.
    toolkit::Announcer* announcer_ = nullptr;

    QMenu* resultsMenu_ = nullptr;
    // The draw's instant (and the players drawn again since), the menu's
    // first lines, read only; hidden before the first draw.
    QAction* drawNote1_ = nullptr;
    QAction* drawNote2_ = nullptr;
    QAction* drawNoteEnd_ = nullptr;  // the separator below them
    // "Draw again for player k" for the row clicked; the item carries k.
    QAction* rerollItem_ = nullptr;
    // The same for each row, offered when the keyboard opened the menu, as
    // no row was pointed at.
    std::array<QAction*, kRows> rerollItems_{};
    QAction* copyItem_ = nullptr;
    QAction* replayItem_ = nullptr;
    QAction* fairDrawItem_ = nullptr;
    QAction* checkDrawItem_ = nullptr;
    QAction* revealItem_ = nullptr;
    QAction* undoItem_ = nullptr;
    QAction* redoItem_ = nullptr;
    QShortcut* undoKey_ = nullptr;      // Ctrl+Z anywhere in the window
    QShortcut* redoKey_ = nullptr;      // Ctrl+Shift+Z likewise
    QShortcut* copyKey_ = nullptr;      // Ctrl+C anywhere in the window
    QShortcut* menuKey_ = nullptr;      // the Menu key anywhere in the window
    QShortcut* shiftF10Key_ = nullptr;  // Shift+F10 likewise
};
