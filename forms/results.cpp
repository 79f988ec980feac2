// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/results.h"

#include "forms/reveal.h"
#include "toolkit/accessible.h"
#include "toolkit/controls/labels.h"
#include "toolkit/controls/layout.h"
#include "toolkit/desktop/boundedclipboard.h"
#include "toolkit/guard.h"
#include "toolkit/textcodec.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QShortcut>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <string>
#include <utility>
#include <variant>

namespace {

// The top of each row, player 1 first: Keuze<k> and its number label stand on it.
constexpr std::array<int, ResultsColumn::kRows> kRowTops{140, 159, 178, 197, 217, 236, 255, 274,
                                                         293, 312, 331, 350, 370, 389, 408, 427};
constexpr int kResultsLeft = 36;
constexpr int kNumbersLeft = 12;

std::size_t at(int k)
{
    return static_cast<std::size_t>(k - 1);
}

QLabel* makeRowLabel(QWidget* client, const QString& name, const QString& text, int left, int k)
{
    return toolkit::makeLineLabel(client, name, text, QPoint(left, kRowTops[at(k)]));
}

// A row the draw gave no club shows one blank, as every row does before the first draw.
QString rowText(const std::optional<std::string>& club)
{
    return club ? toolkit::decodeText(*club) : QStringLiteral(" ");
}

QString fromUtf8(const std::string& text)
{
    return QString::fromStdString(text);
}

// An item's text with the key that does the same from anywhere in the window.
// The key named in English like the item, whatever language Qt's own
// texts are in.
QString withKey(const QString& text, const QKeySequence& keys)
{
    return text + QLatin1Char('\t') + keys.toString(QKeySequence::PortableText);
}

const QKeySequence kUndoKeys(Qt::CTRL | Qt::Key_Z);
const QKeySequence kRedoKeys(Qt::CTRL | Qt::SHIFT | Qt::Key_Z);

QString rerollText(int k)
{
    return QStringLiteral("Draw again for player %1").arg(k);
}

// The club drawn for player k as a screen reader says it.
QString spokenClub(const std::optional<std::string>& club)
{
    return club ? toolkit::decodeText(*club) : QStringLiteral("no team");
}

// Up to this many players the announcement says "Player k" each time.
constexpr int kLongFormPlayers = 4;
// The widest a club's name shows in the results menu.
constexpr int kMenuClubWidth = 240;

}  // namespace

ResultsColumn::ResultsColumn(QWidget& window, toolkit::Asker& asker, const league::TeamList& selected,
                             draw::TeamDraw& draw, Players players, Replay replay)
    : window_(window),
      asker_(asker),
      selected_(selected),
      draw_(draw),
      players_(std::move(players)),
      replay_(std::move(replay))
{
}

void ResultsColumn::install(QWidget* client, const std::function<void()>& between)
{
    createResultLabels(client);
    between();
    createPlayerNumbers(client);
    createFrame(client);
    createMenu();
    createKeys();
}

// "1:" is read as "Player 1", the label beside it as "Player 1 team", its
// text the club drawn.
void ResultsColumn::createResultLabels(QWidget* client)
{
    for (int k = 1; k <= kRows; ++k) {
        QLabel* label = makeRowLabel(client, QStringLiteral("Keuze%1").arg(k), QStringLiteral(" "), kResultsLeft, k);
        label->setAccessibleName(QStringLiteral("Player %1 team").arg(k));
        label->setAccessibleDescription(QStringLiteral("The team drawn for player %1").arg(k));
        Keuze[at(k)] = label;
    }
}

void ResultsColumn::createPlayerNumbers(QWidget* client)
{
    for (int k = 1; k <= kRows; ++k) {
        QLabel* number = makeRowLabel(client, QStringLiteral("Label%1").arg(k + 2), QStringLiteral("%1:").arg(k),
                                      kNumbersLeft, k);
        number->setAccessibleName(QStringLiteral("Player %1").arg(k));
        // The number and its result point at each other for assistive
        // technology; "k:" has no "&", so no shortcut comes with it.
        number->setBuddy(Keuze[at(k)]);
        numbers_[at(k)] = number;
    }
}

void ResultsColumn::createFrame(QWidget* client)
{
    Bevel1 = toolkit::placed(new QFrame(client), QStringLiteral("Bevel1"), QRect(8, 136, 241, 313));
    Bevel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Bevel1->setLineWidth(1);
    // Its description, once there is a draw, is the draw's note.
    Bevel1->setAccessibleName(QStringLiteral("Results"));
    announcer_ = new toolkit::Announcer(Bevel1);
    announcer_->setObjectName(QStringLiteral("announcer"));
}

template <typename Sender, typename Signal>
void ResultsColumn::onTrigger(Sender* sender, Signal signal, void (ResultsColumn::*action)())
{
    toolkit::onEvent(sender, signal, this, asker_, action);
}

void ResultsColumn::createMenu()
{
    resultsMenu_ = new QMenu(&window_);
    resultsMenu_->setObjectName(QStringLiteral("resultsMenu"));
    resultsMenu_->setAccessibleName(QStringLiteral("Results"));
    auto addItem = [this](const QString& name, const QString& text) {
        return toolkit::addItem(resultsMenu_, name, text);
    };

    drawNote1_ = addItem(QStringLiteral("drawNote1"), QString());
    drawNote2_ = addItem(QStringLiteral("drawNote2"), QString());
    drawNoteEnd_ = resultsMenu_->addSeparator();
    for (QAction* line : {drawNote1_, drawNote2_, drawNoteEnd_}) {
        line->setEnabled(false);
        line->setVisible(false);
    }

    rerollItem_ = addItem(QStringLiteral("rerollItem"), rerollText(1));
    rerollItem_->setData(1);
    connect(rerollItem_, &QAction::triggered, this,
            [this] { toolkit::runGuarded(asker_, [this] { reroll(rerollItem_->data().toInt()); }); });
    for (int k = 1; k <= kRows; ++k) {
        QAction* item = addItem(QStringLiteral("rerollItem%1").arg(k), rerollText(k));
        item->setVisible(false);
        connect(item, &QAction::triggered, this, [this, k] { toolkit::runGuarded(asker_, [this, k] { reroll(k); }); });
        rerollItems_[at(k)] = item;
    }

    // The key is shown, not bound: copyKey_ takes it for the whole window.
    copyItem_ = addItem(QStringLiteral("copyItem"),
                        withKey(QStringLiteral("Copy results"), QKeySequence(QKeySequence::Copy)));
    copyItem_->setEnabled(false);  // nothing to copy before the first draw
    onTrigger(copyItem_, &QAction::triggered, &ResultsColumn::copy);
    resultsMenu_->addSeparator();
    fairDrawItem_ = addItem(QStringLiteral("fairDrawItem"), QStringLiteral("Fair draw with the group..."));
    onTrigger(fairDrawItem_, &QAction::triggered, &ResultsColumn::fairDraw);
    replayItem_ = addItem(QStringLiteral("replayItem"), QStringLiteral("Replay a draw..."));
    onTrigger(replayItem_, &QAction::triggered, &ResultsColumn::replay);

    // Checking, revealing, undoing: after the replay, in a block of their own.
    resultsMenu_->addSeparator();
    checkDrawItem_ = addItem(QStringLiteral("checkDrawItem"), QStringLiteral("Check a draw..."));
    onTrigger(checkDrawItem_, &QAction::triggered, &ResultsColumn::checkDraw);
    revealItem_ = addItem(QStringLiteral("revealItem"), QStringLiteral("Reveal one by one"));
    revealItem_->setEnabled(false);  // nothing to reveal before the first draw
    onTrigger(revealItem_, &QAction::triggered, &ResultsColumn::reveal);
    undoItem_ = addItem(QStringLiteral("undoItem"), withKey(QStringLiteral("Undo"), kUndoKeys));
    onTrigger(undoItem_, &QAction::triggered, &ResultsColumn::undo);
    redoItem_ = addItem(QStringLiteral("redoItem"), withKey(QStringLiteral("Redo"), kRedoKeys));
    onTrigger(redoItem_, &QAction::triggered, &ResultsColumn::redo);
    showUndoItems();
}

void ResultsColumn::createKeys()
{
    auto addKey = [this](const QString& name, const QKeySequence& keys) {
        auto* key = new QShortcut(keys, &window_);
        key->setObjectName(name);
        key->setContext(Qt::WindowShortcut);
        return key;
    };
    undoKey_ = addKey(QStringLiteral("undoKey"), kUndoKeys);
    onTrigger(undoKey_, &QShortcut::activated, &ResultsColumn::undo);
    redoKey_ = addKey(QStringLiteral("redoKey"), kRedoKeys);
    onTrigger(redoKey_, &QShortcut::activated, &ResultsColumn::redo);

    // Ctrl+C anywhere in the window copies the results, also from a list,
    // whose own copy of its current row nobody here wants.
    copyKey_ = addKey(QStringLiteral("copyKey"), QKeySequence::Copy);
    onTrigger(copyKey_, &QShortcut::activated, &ResultsColumn::copy);
    // The menu from the keyboard, wherever the focus is in the window.
    menuKey_ = addKey(QStringLiteral("menuKey"), QKeySequence(Qt::Key_Menu));
    shiftF10Key_ = addKey(QStringLiteral("shiftF10Key"), QKeySequence(Qt::SHIFT | Qt::Key_F10));
    for (QShortcut* key : {menuKey_, shiftF10Key_})
        onTrigger(key, &QShortcut::activated, &ResultsColumn::popupFromKeyboard);
}

QLabel* ResultsColumn::keuze(int k) const
{
    return Keuze.at(at(k));
}

QLabel* ResultsColumn::playerNumber(int k) const
{
    return numbers_.at(at(k));
}

void ResultsColumn::showRow(int k)
{
    toolkit::setTextSized(keuze(k), last_ ? rowText(last_->result.texts[at(k)]) : rowText(std::nullopt),
                          toolkit::TextWidth::Advance);
}

void ResultsColumn::show(const draw::DrawResult& result, bool replayed, std::optional<draw::FairDraw> fair)
{
    // The selection as it is at the draw: the copied text names what the
    // draw was made from, even if the selection changes afterwards.
    if (!drawnFrom_)
        drawnFrom_ = DrawnFrom{draw::selectionPrint(selected_), draw::keptSelection(selected_)};
    last_ = draw::DrawRecord{result, replayed, {}, drawnFrom_->print, drawnFrom_->teams, std::move(fair)};
    showAll();
    announceDraw();
}

void ResultsColumn::showAll()
{
    for (int k = 1; k <= kRows; ++k)
        showRow(k);
    copyItem_->setEnabled(last_.has_value());
    revealItem_->setEnabled(last_.has_value());
    showNote();
    showUndoItems();
}

void ResultsColumn::announceDraw()
{
    // Sixteen "Player k" would bury the clubs: a longer draw says the numbers alone.
    const int players = last_->result.players;
    QStringList rows;
    for (int k = 1; k <= players; ++k)
        rows << (players <= kLongFormPlayers ? QStringLiteral("Player %1 %2") : QStringLiteral("%1 %2"))
                    .arg(k)
                    .arg(spokenClub(last_->result.texts[at(k)]));
    QString text = rows.join(QStringLiteral(", "));
    if (players > kLongFormPlayers)
        text = QStringLiteral("%1 players: ").arg(players) + text;
    if (last_->replayed)
        text = QStringLiteral("Replay: ") + text;
    announcer_->announce(text);
}

void ResultsColumn::announceReroll(int k)
{
    announcer_->announce(QStringLiteral("Player %1 now %2").arg(k).arg(spokenClub(last_->result.texts[at(k)])));
}

void ResultsColumn::leagueChanged()
{
    selectionChanged();
    const auto letGo = [](Shown& state) {
        if (state.draw)
            state.draw->teams.reset();
    };
    history_.forEach(letGo);
    if (last_)
        last_->teams.reset();
}

QString ResultsColumn::rerollText(int k) const
{
    const QString item = ::rerollText(k);
    if (!last_ || k > last_->result.players || !last_->result.texts[at(k)])
        return item;
    if (!last_->teams)
        return item + QStringLiteral(": not after loading another league");
    // A name of any length fits the menu; "&" is the club's, not a shortcut.
    const QString club = QFontMetrics(resultsMenu_->font())
                             .elidedText(toolkit::decodeText(*last_->result.texts[at(k)]), Qt::ElideRight,
                                         kMenuClubWidth);
    return item + QStringLiteral(", now ") + QString(club).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

bool ResultsColumn::canReroll(int k) const
{
    return last_ && last_->teams && draw::canReroll(*last_->teams, last_->result, k);
}

void ResultsColumn::reroll(int player)
{
    if (!last_ || !last_->teams)
        return;
    Shown before = shown();
    // From the draw's own teams, not what is selected now: the copy names those.
    if (!draw_.reroll(*last_->teams, last_->result, player))
        return;
    history_.record(std::move(before));
    last_->rerolled.push_back(player);
    showRow(player);
    showNote();
    showUndoItems();
    announceReroll(player);
}

int ResultsColumn::playerAt(const QPoint& clientPos) const
{
    // A long name runs past the bevel; its label still belongs to the column.
    for (int k = 1; k <= kRows; ++k)
        if (keuze(k)->geometry().contains(clientPos))
            return k;
    if (!Bevel1->geometry().contains(clientPos))
        return 0;
    // Each row reaches halfway into the gaps around it.
    int row = 1;
    for (int k = 2; k <= kRows; ++k)
        if (clientPos.y() >= kRowTops[at(k)] - 3)
            row = k;
    return row;
}

bool ResultsColumn::contextMenu(QContextMenuEvent* event, const QPoint& clientPos)
{
    if (event->reason() == QContextMenuEvent::Keyboard) {
        event->accept();
        toolkit::runGuarded(asker_, [this] { popupFromKeyboard(); });
        return true;
    }
    const int player = playerAt(clientPos);
    if (player == 0)
        return false;
    event->accept();
    const QPoint globalPos = event->globalPos();
    toolkit::runGuarded(asker_, [this, player, globalPos] { popupAt(player, globalPos); });
    return true;
}

void ResultsColumn::popupAt(int player, const QPoint& globalPos)
{
    rerollItem_->setText(rerollText(player));
    rerollItem_->setData(player);
    // A blank row has no club to change; with every club held there is none to give.
    rerollItem_->setEnabled(canReroll(player));
    rerollItem_->setVisible(true);
    for (QAction* item : rerollItems_)
        item->setVisible(false);
    resultsMenu_->popup(globalPos);
}

void ResultsColumn::popupFromKeyboard()
{
    if (resultsMenu_->isVisible())
        return;
    rerollItem_->setVisible(false);
    // One item for each player of the last draw; none before the first.
    const int players = last_ ? last_->result.players : 0;
    for (int k = 1; k <= kRows; ++k) {
        QAction* item = rerollItems_[at(k)];
        item->setText(rerollText(k));
        item->setVisible(k <= players);
        item->setEnabled(k <= players && canReroll(k));
    }
    // Beside the results column, level with its top, so the rows it is
    // about stay in view; the first item under the keyboard.
    resultsMenu_->popup(Bevel1->mapToGlobal(QPoint(Bevel1->width(), 0)));
    for (QAction* item : resultsMenu_->actions())
        if (item->isVisible() && item->isEnabled() && !item->isSeparator()) {
            resultsMenu_->setActiveAction(item);
            break;
        }
}

QString ResultsColumn::note() const
{
    return last_ ? fromUtf8(draw::drawNote(*last_)) : QString();
}

void ResultsColumn::showNote()
{
    // In the results menu and for screen readers; the window's only
    // tooltip stays AvailableList's.
    const QString note = this->note();
    const QString first = note.section(QLatin1Char('\n'), 0, 0);
    const QString second = note.section(QLatin1Char('\n'), 1);
    drawNote1_->setText(first);
    drawNote1_->setVisible(!first.isEmpty());
    drawNote2_->setText(second);
    drawNote2_->setVisible(!second.isEmpty());
    drawNoteEnd_->setVisible(!first.isEmpty());
    Bevel1->setAccessibleDescription(note);
}

// The rows, the note and the selection's fingerprint: all a friend needs
// to check the draw (draw/drawcheck.h).
QString ResultsColumn::text() const
{
    return fromUtf8(draw::copiedText(*last_));
}

void ResultsColumn::copy()
{
    // Names are in it as shownName shows them: no control character of a
    // name reaches a terminal it is pasted into.
    if (last_)
        QGuiApplication::clipboard()->setText(text());
}

void ResultsColumn::replay()
{
    // A fair draw's seed is no instant.
    QString offered = last_ && !last_->fair ? QString::fromStdString(draw::formatTimeOfDay(last_->result.seed))
                                            : QString();
    // A time that is not one is shown wrong, then offered again to put right.
    for (;;) {
        const std::optional<QString> typed = asker_.askText(
            {QStringLiteral("Replay a draw"), QStringLiteral("Time of day the draw started, in UTC (hh:mm:ss.zzz):"),
             offered});
        if (!typed)
            return;
        if (const std::optional<std::uint32_t> seed = draw::parseTimeOfDay(typed->toStdString())) {
            replay_(*seed, std::nullopt);
            return;
        }
        toolkit::messageBox(asker_, toolkit::BoxKind::Error,
                            QStringLiteral("This is not a time of day. Type the time the draw started as "
                                           "hh:mm:ss.zzz in UTC, for example 20:15:03.250."),
                            toolkit::BoxButton::Ok);
        offered = *typed;
    }
}

void ResultsColumn::fairDraw()
{
    const QString caption = QStringLiteral("Fair draw with the group");
    // Fixed before anyone speaks, so nobody can aim at a result.
    draw::FairDraw fair;
    fair.secret = draw::secretHex(secretSource_());
    fair.commitment = draw::commitment(fair.secret);
    const QString posted = QStringLiteral("Fair draw, commitment ") + fromUtf8(fair.commitment);
    QGuiApplication::clipboard()->setText(posted);
    if (!asker_.askText({caption,
                         QStringLiteral("1. Post this line in the group chat now, before anyone sends a word "
                                        "(it is on the clipboard):"),
                         posted}))
        return;
    QString words;
    for (;;) {
        const std::optional<QString> typed = asker_.askText(
            {caption,
             QStringLiteral("2. Once it is posted, each friend posts a word or a number of their own. "
                            "Paste or type them here, one a line:"),
             words, true});
        if (!typed)
            return;
        draw::Words read = draw::wordsFrom(typed->toStdString());
        if (read.problem.empty()) {
            fair.words = std::move(read.words);
            break;
        }
        toolkit::messageBox(asker_, toolkit::BoxKind::Error, fromUtf8(read.problem), toolkit::BoxButton::Ok);
        words = *typed;
    }
    // The fingerprint of the selection the draw is made from, as show() keeps it.
    if (!drawnFrom_)
        drawnFrom_ = DrawnFrom{draw::selectionPrint(selected_), draw::keptSelection(selected_)};
    const std::uint32_t seed = draw::fairSeed(fair.secret, fair.words, drawnFrom_->print.fingerprint);
    replay_(seed, std::move(fair));
}

ResultsColumn::Shown ResultsColumn::shown() const
{
    return {last_, players_.value ? players_.value() : 1, draw_.generatorState()};
}

void ResultsColumn::aboutToDraw()
{
    history_.record(shown());
    showUndoItems();
}

void ResultsColumn::showUndoItems()
{
    undoItem_->setEnabled(history_.canUndo());
    redoItem_->setEnabled(history_.canRedo());
}

void ResultsColumn::undo()
{
    restore(history_.undo(shown()));
}

void ResultsColumn::redo()
{
    restore(history_.redo(shown()));
}

void ResultsColumn::restore(std::optional<Shown> state)
{
    if (!state)
        return;
    last_ = std::move(state->draw);
    if (players_.setValue)
        players_.setValue(state->players);
    draw_.resumeGenerator(state->generator);
    showAll();
    // What came back is said as a new draw would be; the empty column too.
    if (last_)
        announceDraw();
    else
        announcer_->announce(QStringLiteral("Results empty"));
}

void ResultsColumn::checkDraw()
{
    // The clipboard's text is offered only when it is a copied draw, for
    // the user to confirm; anything else there is not what they meant. A
    // text longer than any copied draw is not even fetched.
    const QString clipboard = toolkit::clipboardTextUpTo(draw::kMaxCopiedBytes).value_or(QString());
    const bool offered = std::holds_alternative<draw::CopiedDraw>(draw::parseCopiedDraw(clipboard.toStdString()));
    const std::optional<QString> pasted = asker_.askText(
        {QStringLiteral("Check a draw"),
         QStringLiteral("Paste the draw as it was copied (Copy results), rows, time and selection:"),
         offered ? clipboard : QString(), true});
    if (!pasted)
        return;
    const auto copied = draw::parseCopiedDraw(pasted->toStdString());
    if (const auto* error = std::get_if<draw::NotACopiedDraw>(&copied)) {
        toolkit::messageBox(asker_, toolkit::BoxKind::Error,
                            fromUtf8(error->reason) +
                                QStringLiteral("\nPaste the whole text that Copy results gave, from \"1:\" to "
                                               "\"From ... selected teams, fingerprint ...\"."),
                            toolkit::BoxButton::Ok);
        return;
    }
    const draw::CheckAnswer answer = draw::checkDraw(std::get<draw::CopiedDraw>(copied), selected_);
    toolkit::messageBox(asker_, toolkit::BoxKind::Information, fromUtf8(answer.text), toolkit::BoxButton::Ok);
}

void ResultsColumn::reveal()
{
    if (!last_ || reveal_)
        return;
    std::vector<RevealWindow::Row> rows;
    for (int k = 1; k <= last_->result.players; ++k) {
        const std::optional<std::string>& club = last_->result.texts[at(k)];
        rows.push_back(
            {QStringLiteral("Player %1").arg(k), club ? toolkit::decodeText(*club) : QStringLiteral("No team")});
    }
    reveal_ = new RevealWindow(std::move(rows), note(), &window_);
    // Shown once the menu that asked for it has closed, which would
    // otherwise hand the activation back to the main window.
    QTimer::singleShot(0, reveal_, [window = reveal_.data()] {
        // The screen's size as well: with no window manager to
        // honour full screen, the window covers the screen by itself.
        if (const QScreen* screen = window->parentWidget()->screen())
            window->setGeometry(screen->geometry());
        window->showFullScreen();
        window->activateWindow();
        // The window itself takes the keys, and a screen reader follows it.
        window->setFocus(Qt::ActiveWindowFocusReason);
    });
}
