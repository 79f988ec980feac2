#include "forms/hoofd.h"

#include "forms/branding.h"
#include "forms/change.h"
#include "forms/helppas.h"
#include "forms/info.h"
#include "league/leaguefile.h"
#include "toolkit/accessible.h"
#include "toolkit/filedrop.h"
#include "toolkit/fonts.h"
#include "toolkit/guard.h"
#include "toolkit/labels.h"
#include "toolkit/listbox.h"
#include "toolkit/picturebutton.h"
#include "toolkit/pushbutton.h"
#include "toolkit/statusbar.h"
#include "toolkit/textcodec.h"
#include "toolkit/windowplacement.h"
#include "version.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QFile>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QSlider>
#include <QStringList>
#include <qdrawutil.h>

#include <algorithm>
#include <string_view>
#include <vector>

namespace {

const std::string kDefaultLeague = "belgium first division.lea";

constexpr int kClientWidth = 778;
constexpr int kClientHeight = 525;
// Every label of this window is one line of the default font high.
constexpr int kLabelHeight = 13;
constexpr int kResultsLeft = 36;
constexpr int kNumbersLeft = 12;
constexpr int kSeAantalLeft = 368;
constexpr int kAvAantalLeft = 576;

// A panel with a raised outer and a raised inner bevel around its caption.
class BevelPanel : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QLabel::paintEvent(event);
        QPainter painter(this);
        qDrawShadePanel(&painter, rect(), palette(), false, 1);
        qDrawShadePanel(&painter, rect().adjusted(1, 1, -1, -1), palette(), false, 1);
    }
};

// Labels size themselves to their text, one line high; in the font the
// layout was drawn in, "Selected Teams" is 77 pixels wide.
QLabel* makeLabel(QWidget* parent, const QString& name, const QString& text, QPoint position)
{
    return toolkit::makeLabel(parent, name, text, QRect(position, QSize(0, kLabelHeight)), toolkit::TextWidth::Advance);
}

void setTextSized(QLabel* label, const QString& text)
{
    toolkit::setTextSized(label, text, toolkit::TextWidth::Advance);
}

// A count stands at its place left of its heading while it is short; a
// longer one grows leftwards into the free space, so that a league of
// hundreds of clubs never runs into "Selected Teams" or "Available Teams".
constexpr int kCountGap = 4;  // as between a two-digit count and its heading

void showCount(QLabel* count, const QLabel* heading, int left, std::size_t n)
{
    setTextSized(count, QString::number(n));
    const bool fits = left + count->width() < heading->x();
    count->move(fits ? left : heading->x() - kCountGap - count->width(), count->y());
}

QFrame* makeBevel(QWidget* parent, const QString& name, QFrame::Shadow shadow, const QRect& geometry)
{
    auto* bevel = new QFrame(parent);
    bevel->setObjectName(name);
    bevel->setFrameStyle(QFrame::Panel | shadow);
    bevel->setLineWidth(1);
    bevel->setGeometry(geometry);
    return bevel;
}

toolkit::PictureButton* makePictureButton(QWidget* parent, const QString& name, const QString& caption,
                                          const QString& picture, const QRect& geometry)
{
    auto* button = new toolkit::PictureButton(caption, parent);
    button->setObjectName(name);
    button->setGlyphFile(QStringLiteral(":/forms/%1.png").arg(picture));
    button->setGeometry(geometry);
    return button;
}

}  // namespace

TMain::TMain(toolkit::Asker& asker, const draw::Clock& clock, QWidget* parent, std::optional<std::string> startLeague)
    : QMainWindow(parent),
      asker_(asker),
      clock_(clock),
      startLeague_(startLeague ? std::move(*startLeague) : kDefaultLeague),
      OpenDialog1(toolkit::FileRequest::Mode::Open, QStringLiteral("Open a League file"),
                  QStringLiteral("Veldor Picker League files|*.lea"))
{
    setObjectName(QStringLiteral("Main"));
    setWindowTitle(QStringLiteral("Veldor Team  Picker v2.0"));
    setFont(toolkit::defaultFont());
    OpenDialog1.setMustExist(true);

    createMenu();
    createControls();
    createResultsMenu();
    setAcceptDrops(true);

    // The client area is fixed; the menu bar sits above it, outside. The
    // border is fixed too, yet the window maximises, the controls staying
    // where they are.
    new toolkit::FixedBorder(this, sizeHint());
    new toolkit::FramePlacement(this, QPoint(-2, 25));

    toolkit::runGuarded(asker_, [this] { FormCreate(); });
}

TMain::~TMain()
{
    // The list boxes observe availableTeams_ and selectedTeams_; they must go
    // before those members do, not later with the rest of the children.
    delete AvailableList;
    delete SelectedList;
}

void TMain::createMenu()
{
    MainMenu1 = menuBar();
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));

    auto addMenu = [this](const QString& name, const QString& text) {
        QMenu* menu = MainMenu1->addMenu(text);
        menu->setObjectName(name);
        menu->menuAction()->setObjectName(name);
        return menu;
    };
    auto addItem = [this](QMenu* menu, const QString& name, const QString& text, void (TMain::*handler)()) {
        QAction* action = menu->addAction(text);
        action->setObjectName(name);
        toolkit::onEvent(action, &QAction::triggered, this, asker_, handler);
        return action;
    };

    File1 = addMenu(QStringLiteral("File1"), QStringLiteral("League"));
    Open1 = addItem(File1, QStringLiteral("Open1"), QStringLiteral("Load"), &TMain::Open1Click);
    ChangeCreate1 = addItem(File1, QStringLiteral("ChangeCreate1"), QStringLiteral("Change/Create"),
                            &TMain::ChangeCreate1Click);
    Info1 = addMenu(QStringLiteral("Info1"), QStringLiteral("Info"));
    Help1 = addItem(Info1, QStringLiteral("Help1"), QStringLiteral("Help"), &TMain::HelpbutClick);
    ComingSoon1 = addItem(Info1, QStringLiteral("ComingSoon1"), QStringLiteral("Coming Soon"), &TMain::InfobutClick);
    About1 = addItem(Info1, QStringLiteral("About1"), QStringLiteral("About ..."), &TMain::About1Click);
}

// Created in the order of the layout: labels and bevels first, then the
// controls with a window of their own, so those lie on top.
void TMain::createControls()
{
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("ClientArea"));
    client->setFixedSize(kClientWidth, kClientHeight);
    setCentralWidget(client);

    Label1 = makeLabel(client, QStringLiteral("Label1"), QStringLiteral("Selected Teams"), {384, 144});
    Label2 = makeLabel(client, QStringLiteral("Label2"), QStringLiteral("Available Teams"), {592, 144});

    for (std::size_t i = 0; i < keuzes_.size(); ++i)
        keuzes_[i] = makeLabel(client, QStringLiteral("Keuze%1").arg(i + 1), QStringLiteral(" "),
                               {kResultsLeft, kRowTops[i]});

    SeAantal = makeLabel(client, QStringLiteral("SeAantal"), QStringLiteral("10"), {kSeAantalLeft, 144});
    AvAantal = makeLabel(client, QStringLiteral("AvAantal"), QStringLiteral("10"), {kAvAantalLeft, 144});

    for (std::size_t i = 0; i < playerNumbers_.size(); ++i)
        playerNumbers_[i] = makeLabel(client, QStringLiteral("Label%1").arg(i + 3), QStringLiteral("%1:").arg(i + 1),
                                      {kNumbersLeft, kRowTops[i]});

    Bevel1 = makeBevel(client, QStringLiteral("Bevel1"), QFrame::Sunken, QRect(8, 136, 241, 313));
    Bevel2 = makeBevel(client, QStringLiteral("Bevel2"), QFrame::Raised, QRect(304, 136, 449, 313));

    Label19 = makeLabel(client, QStringLiteral("Label19"), QStringLiteral("Players selected"), {312, 56});
    Label20 = makeLabel(client, QStringLiteral("Label20"), QStringLiteral("1"), {296, 56});

    Playersbar = new QSlider(Qt::Horizontal, client);
    Playersbar->setObjectName(QStringLiteral("Playersbar"));
    Playersbar->setGeometry(23, 72, 680, 33);
    Playersbar->setRange(1, draw::kMaxPlayers);
    Playersbar->setValue(1);
    Playersbar->setTickPosition(QSlider::TicksBelow);
    Playersbar->setTickInterval(1);
    Playersbar->setSingleStep(1);
    Playersbar->setPageStep(2);

    Panel1 = new BevelPanel(QStringLiteral("Veldor Teampicker"), client);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setTextFormat(Qt::PlainText);
    Panel1->setGeometry(31, 0, 680, 49);
    Panel1->setAlignment(Qt::AlignCenter);
    QFont title = toolkit::namedFont(QStringLiteral("Arial Black"), 35,
                                     {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    // Where Arial Black is missing, the heaviest cut of the substitute.
    title.setWeight(QFont::Black);
    Panel1->setFont(title);
    QPalette panelColours = Panel1->palette();
    panelColours.setColor(QPalette::Window, QColor(0, 106, 0));
    panelColours.setColor(QPalette::WindowText, Qt::yellow);
    panelColours.setColor(QPalette::Light, Qt::white);
    panelColours.setColor(QPalette::Dark, QColor(128, 128, 128));
    Panel1->setPalette(panelColours);
    Panel1->setAutoFillBackground(true);

    StatusBar1 = new toolkit::StatusBar(
        {
            {100, toolkit::Bevel::Sunken, Qt::AlignLeft, branding::credit()},
            {150, toolkit::Bevel::Raised, Qt::AlignLeft, branding::homeAddress()},
            {0, toolkit::Bevel::Sunken, Qt::AlignHCenter,
             QStringLiteral("Are u looking for an url of a soccerteam ? --> ") + branding::clubsAddress()},
        },
        client);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setGeometry(0, 506, kClientWidth, 19);

    SelectedList = new toolkit::ListBox(selectedTeams_, client);
    SelectedList->setObjectName(QStringLiteral("SelectedList"));
    SelectedList->setGeometry(344, 163, 150, 280);
    SelectedList->setSelectionMode(QAbstractItemView::SingleSelection);

    AvailableList = new toolkit::ListBox(availableTeams_, client);
    AvailableList->setObjectName(QStringLiteral("AvailableList"));
    AvailableList->setGeometry(568, 163, 150, 280);
    AvailableList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    AvailableList->setToolTip(QStringLiteral("use CTRL and SHIFT to multiselect"));

    Select = new toolkit::PushButton(QStringLiteral("<--"), client);
    Select->setObjectName(QStringLiteral("Select"));
    Select->setGeometry(512, 224, 33, 33);

    Helpbut = makePictureButton(client, QStringLiteral("Helpbut"), QStringLiteral("Help"), QStringLiteral("help"),
                                QRect(72, 464, 97, 33));
    Infobut = makePictureButton(client, QStringLiteral("Infobut"), QStringLiteral("Info"), QStringLiteral("info"),
                                QRect(186, 464, 97, 33));
    Pick = makePictureButton(client, QStringLiteral("Pick"), QStringLiteral("Pick"), QStringLiteral("pick"),
                             QRect(300, 464, 97, 33));
    LoadBut = makePictureButton(client, QStringLiteral("LoadBut"), QStringLiteral("Load League"),
                                QStringLiteral("load"), QRect(414, 464, 97, 33));
    BitBtn2 = toolkit::PictureButton::closeButton(client);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setGeometry(528, 464, 97, 33);

    QWidget* focusOrder[] = {SelectedList, AvailableList, Playersbar, Select, Helpbut, Infobut, Pick, LoadBut, BitBtn2};
    for (std::size_t i = 1; i < std::size(focusOrder); ++i)
        setTabOrder(focusOrder[i - 1], focusOrder[i]);
    SelectedList->setFocus();

    // Any change of the position reaches PlayersbarChange; PickClick, the one
    // place that moves the bar itself, blocks the signal and writes Label20.
    toolkit::onEvent(Playersbar, &QSlider::valueChanged, this, asker_, &TMain::PlayersbarChange);
    toolkit::onEvent(Select, &QPushButton::clicked, this, asker_, &TMain::SelectClick);
    toolkit::onEvent(Helpbut, &QPushButton::clicked, this, asker_, &TMain::HelpbutClick);
    toolkit::onEvent(Infobut, &QPushButton::clicked, this, asker_, &TMain::InfobutClick);
    toolkit::onEvent(Pick, &QPushButton::clicked, this, asker_, &TMain::PickClick);
    toolkit::onEvent(LoadBut, &QPushButton::clicked, this, asker_, &TMain::Open1Click);
}

void TMain::attach(THelp* help, TInfoform* info, Tchangeform* change)
{
    help_ = help;
    info_ = info;
    change_ = change;
}

QLabel* TMain::keuze(int k) const
{
    return keuzes_.at(static_cast<std::size_t>(k - 1));
}

QLabel* TMain::playerNumber(int k) const
{
    return playerNumbers_.at(static_cast<std::size_t>(k - 1));
}

// All or nothing: the league is read, split and sorted once, off to the
// side, and only then shown in both lists, which share it; a failure, out of
// memory included, leaves both lists, both counts and Pick as they were.
// Read once, a league rewritten meanwhile cannot end up in one list only.
void TMain::loadBoth(const std::string& fileName)
{
    league::TeamList loaded(league::ListKind::Sorted);
    league::loadLeague(loaded, fileName);
    availableTeams_.take(loaded);
    selectedTeams_.shareFrom(availableTeams_);
}

void TMain::loadQuietly(const std::string& fileName)
{
    try {
        loadBoth(fileName);
        showCounts();
    } catch (const league::LeagueError&) {
        // A file that cannot be loaded is simply not loaded.
    }
}

void TMain::showCounts()
{
    showCount(SeAantal, Label1, kSeAantalLeft, selectedTeams_.count());
    showCount(AvAantal, Label2, kAvAantalLeft, availableTeams_.count());
}

void TMain::FormCreate()
{
    bool loaded = true;
    try {
        loadBoth(startLeague_);
    } catch (const league::LeagueError&) {
        loaded = false;
    }
    // A failure of the chosen file is not ours to handle: it goes to the
    // unhandled-error box and leaves the counts as they were.
    if (!loaded && OpenDialog1.execute(asker_))
        loadBoth(OpenDialog1.fileNameBytes());
    showCounts();
}

void TMain::Open1Click()
{
    if (OpenDialog1.execute(asker_))
        loadQuietly(OpenDialog1.fileNameBytes());
}

void TMain::SelectClick()
{
    // Cleared first: if the list refuses the new names, it stays empty and
    // the count and Pick keep their old state.
    selectedTeams_.clear();
    // The chosen rows, top to bottom, are already in sorted order; they keep
    // referring to the names availableTeams_ holds, copying none.
    selectedTeams_.assignRows(availableTeams_, AvailableList->selectedRows());
    showCount(SeAantal, Label1, kSeAantalLeft, selectedTeams_.count());
    Pick->setEnabled(selectedTeams_.count() >= 1);
}

void TMain::PlayersbarChange()
{
    setTextSized(Label20, QString::number(Playersbar->value()));
}

void TMain::PickClick()
{
    const int requested = Playersbar->value();
    showDraw(draw_.run(selectedTeams_, requested, clock_), requested, false);
}

namespace {

// A row the draw gave no club shows one blank, as every row does before the first draw.
QString resultLabelText(const std::optional<std::string>& club)
{
    return club ? toolkit::decodeText(*club) : QStringLiteral(" ");
}

}  // namespace

void TMain::showDraw(const draw::DrawResult& result, int requested, bool replayed)
{
    if (result.players < requested) {
        const QSignalBlocker quiet(Playersbar);
        Playersbar->setValue(result.players);
        setTextSized(Label20, QString::number(Playersbar->value()));
    }
    for (int k = 1; k <= kPlayerRows; ++k)
        setTextSized(keuze(k), resultLabelText(result.texts[static_cast<std::size_t>(k - 1)]));
    last_ = LastDraw{result, replayed, {}};
    CopyResults1->setEnabled(true);
    showDrawNote();
}

void TMain::HelpbutClick()
{
    if (help_)
        help_->exec();
}

void TMain::InfobutClick()
{
    if (info_)
        info_->exec();
}

void TMain::ChangeCreate1Click()
{
    if (change_)
        change_->exec();
}

void TMain::About1Click()
{
    toolkit::messageBox(asker_, toolkit::BoxKind::Information,
                        QStringLiteral("Veldor Teampicker v" TEAMPICKER_VERSION "    ") + branding::credit(),
                        toolkit::Ok);
}

// ---- the results column's menu, the copy and the drop ------------------

void TMain::createResultsMenu()
{
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    PopupMenu1->setAccessibleName(QStringLiteral("Results"));
    DrawNote1 = PopupMenu1->addAction(QString());
    DrawNote1->setObjectName(QStringLiteral("DrawNote1"));
    DrawNote2 = PopupMenu1->addAction(QString());
    DrawNote2->setObjectName(QStringLiteral("DrawNote2"));
    DrawNoteEnd1 = PopupMenu1->addSeparator();
    for (QAction* line : {DrawNote1, DrawNote2, DrawNoteEnd1}) {
        line->setEnabled(false);
        line->setVisible(false);
    }
    Reroll1 = PopupMenu1->addAction(QStringLiteral("Draw again for player 1"));
    Reroll1->setObjectName(QStringLiteral("Reroll1"));
    for (int k = 1; k <= kPlayerRows; ++k) {
        QAction* item = PopupMenu1->addAction(QStringLiteral("Draw again for player %1").arg(k));
        item->setObjectName(QStringLiteral("RerollKey%1").arg(k));
        item->setVisible(false);
        RerollKeys[static_cast<std::size_t>(k - 1)] = item;
        // The row goes with the item; the handler reads it as for a right click.
        connect(item, &QAction::triggered, this, [this, k] {
            menuRow_ = k;
            toolkit::runGuarded(asker_, [this] { Reroll1Click(); });
        });
    }
    // The key is shown, not bound: CopyKey1 takes it for the whole window.
    // Named in English like the item, whatever language Qt's own texts are in.
    CopyResults1 = PopupMenu1->addAction(QStringLiteral("Copy results\t") +
                                         QKeySequence(QKeySequence::Copy).toString(QKeySequence::PortableText));
    CopyResults1->setObjectName(QStringLiteral("CopyResults1"));
    CopyResults1->setEnabled(false);  // nothing to copy before the first draw
    PopupMenu1->addSeparator();
    Replay1 = PopupMenu1->addAction(QStringLiteral("Replay a draw..."));
    Replay1->setObjectName(QStringLiteral("Replay1"));

    // Ctrl+C anywhere in the window copies the results, also from a list,
    // whose own copy of its current row nobody here wants; before the first
    // draw it copies nothing and leaves the clipboard as it was.
    CopyKey1 = new QShortcut(QKeySequence::Copy, this);
    CopyKey1->setObjectName(QStringLiteral("CopyKey1"));
    CopyKey1->setContext(Qt::WindowShortcut);

    toolkit::onEvent(Reroll1, &QAction::triggered, this, asker_, &TMain::Reroll1Click);
    toolkit::onEvent(CopyResults1, &QAction::triggered, this, asker_, &TMain::CopyResults1Click);
    toolkit::onEvent(CopyKey1, &QShortcut::activated, this, asker_, &TMain::CopyResults1Click);
    toolkit::onEvent(Replay1, &QAction::triggered, this, asker_, &TMain::Replay1Click);

    // The menu from the keyboard, wherever the focus is in the window.
    MenuKey1 = new QShortcut(QKeySequence(Qt::Key_Menu), this);
    MenuKey1->setObjectName(QStringLiteral("MenuKey1"));
    MenuKey2 = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F10), this);
    MenuKey2->setObjectName(QStringLiteral("MenuKey2"));
    for (QShortcut* key : {MenuKey1, MenuKey2}) {
        key->setContext(Qt::WindowShortcut);
        toolkit::onEvent(key, &QShortcut::activated, this, asker_, &TMain::ResultsKeyboardPopup);
    }
}

int TMain::resultRowAt(const QPoint& clientPos) const
{
    // A long name runs past the bevel; its label still belongs to the column.
    for (int k = 1; k <= kPlayerRows; ++k)
        if (keuze(k)->geometry().contains(clientPos))
            return k;
    if (!Bevel1->geometry().contains(clientPos))
        return 0;
    // Each row reaches halfway into the gaps around it.
    int row = 1;
    for (int k = 2; k <= kPlayerRows; ++k)
        if (clientPos.y() >= kRowTops[static_cast<std::size_t>(k - 1)] - 3)
            row = k;
    return row;
}

void TMain::contextMenuEvent(QContextMenuEvent* event)
{
    if (event->reason() == QContextMenuEvent::Keyboard) {
        event->accept();
        toolkit::runGuarded(asker_, [this] { ResultsKeyboardPopup(); });
        return;
    }
    const int row = resultRowAt(centralWidget()->mapFrom(this, event->pos()));
    if (row == 0) {
        QMainWindow::contextMenuEvent(event);
        return;
    }
    event->accept();
    const QPoint at = event->globalPos();
    toolkit::runGuarded(asker_, [this, row, at] { ResultsContextPopup(row, at); });
}

void TMain::ResultsContextPopup(int row, const QPoint& globalPos)
{
    menuRow_ = row;
    Reroll1->setText(QStringLiteral("Draw again for player %1").arg(row));
    // A blank row has no club to change; with every club held there is none to give.
    Reroll1->setEnabled(last_ && draw::canReroll(selectedTeams_, last_->result, row));
    Reroll1->setVisible(true);
    for (QAction* item : RerollKeys)
        item->setVisible(false);
    PopupMenu1->popup(globalPos);
}

void TMain::ResultsKeyboardPopup()
{
    if (PopupMenu1->isVisible())
        return;
    Reroll1->setVisible(false);
    // One item for each player of the last draw; none before the first.
    const int players = last_ ? last_->result.players : 0;
    for (int k = 1; k <= kPlayerRows; ++k) {
        QAction* item = RerollKeys[static_cast<std::size_t>(k - 1)];
        item->setVisible(k <= players);
        item->setEnabled(k <= players && draw::canReroll(selectedTeams_, last_->result, k));
    }
    // At the top of the results column, the first item under the keyboard.
    PopupMenu1->popup(Bevel1->mapToGlobal(QPoint(Bevel1->width() / 4, 8)));
    for (QAction* item : PopupMenu1->actions())
        if (item->isVisible() && item->isEnabled() && !item->isSeparator()) {
            PopupMenu1->setActiveAction(item);
            break;
        }
}

void TMain::Reroll1Click()
{
    if (!last_ || !draw_.reroll(selectedTeams_, last_->result, menuRow_))
        return;
    last_->rerolled.push_back(menuRow_);
    setTextSized(keuze(menuRow_), resultLabelText(last_->result.texts[static_cast<std::size_t>(menuRow_ - 1)]));
    showDrawNote();
}

QString TMain::drawNote() const
{
    if (!last_)
        return {};
    const QString instant = QString::fromStdString(draw::formatTimeOfDay(last_->result.seed));
    QString note = last_->replayed ? QStringLiteral("Replay of the draw at %1 UTC").arg(instant)
                                   : QStringLiteral("Drawn at %1 UTC").arg(instant);
    // A replay gives the draw as it was before these: say so.
    if (!last_->rerolled.empty()) {
        QStringList players;
        for (int k : last_->rerolled)
            players << QString::number(k);
        note += QStringLiteral("\nDrawn again afterwards for player ") + players.join(QStringLiteral(", then "));
    }
    return note;
}

void TMain::showDrawNote()
{
    // In the results menu and for screen readers; the window's only
    // tooltip stays AvailableList's.
    const QString note = drawNote();
    const QString first = note.section(QLatin1Char('\n'), 0, 0);
    const QString second = note.section(QLatin1Char('\n'), 1);
    DrawNote1->setText(first);
    DrawNote1->setVisible(!first.isEmpty());
    DrawNote2->setText(second);
    DrawNote2->setVisible(!second.isEmpty());
    DrawNoteEnd1->setVisible(!first.isEmpty());
    Bevel1->setAccessibleDescription(note);
}

QString TMain::resultsText() const
{
    QStringList lines;
    for (int k = 1; k <= last_->result.players; ++k) {
        // "1: Club Brugge"; a row the draw left blank is the number alone.
        const std::optional<std::string>& text = last_->result.texts[static_cast<std::size_t>(k - 1)];
        QString line = QStringLiteral("%1:").arg(k);
        if (text)
            line += QLatin1Char(' ') + toolkit::decodeText(*text);
        lines << line;
    }
    lines << drawNote();
    return lines.join(QLatin1Char('\n'));
}

void TMain::CopyResults1Click()
{
    // Before any draw the clipboard keeps what the user put there.
    if (last_)
        QGuiApplication::clipboard()->setText(resultsText());
}

void TMain::Replay1Click()
{
    const std::optional<QString> typed = asker_.askText(
        {QStringLiteral("Replay a draw"), QStringLiteral("Time of day the draw started, in UTC (hh:mm:ss.zzz):"),
         last_ ? QString::fromStdString(draw::formatTimeOfDay(last_->result.seed)) : QString()});
    if (!typed)
        return;
    const std::optional<std::uint32_t> seed = draw::parseTimeOfDay(typed->toStdString());
    if (!seed) {
        toolkit::messageBox(asker_, toolkit::BoxKind::Error,
                            QStringLiteral("This is not a time of day. Type the time the draw started as "
                                           "hh:mm:ss.zzz in UTC, for example 20:15:03.250."),
                            toolkit::Ok);
        return;
    }
    const int requested = Playersbar->value();
    showDraw(draw_.runSeeded(selectedTeams_, requested, *seed), requested, true);
}

void TMain::dragEnterEvent(QDragEnterEvent* event)
{
    toolkit::acceptLeagueDrop(event);
}

void TMain::dragMoveEvent(QDragMoveEvent* event)
{
    toolkit::acceptLeagueDrop(event);
}

// Loads as League > Load does, but leaves OpenDialog1 with the name last
// accepted in it: a dropped file was never chosen there.
void TMain::dropEvent(QDropEvent* event)
{
    const QString name = toolkit::acceptLeagueDrop(event);
    if (!name.isEmpty())
        toolkit::runGuarded(asker_, [this, &name] { loadQuietly(QFile::encodeName(name).toStdString()); });
}
