// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/hoofd.h"

#include "files/leaguefile.h"
#include "forms/branding.h"
#include "forms/change.h"
#include "forms/helppas.h"
#include "forms/info.h"
#include "toolkit/accessible.h"
#include "toolkit/controls/labels.h"
#include "toolkit/controls/layout.h"
#include "toolkit/controls/listbox.h"
#include "toolkit/controls/picturebutton.h"
#include "toolkit/controls/pushbutton.h"
#include "toolkit/controls/statusbar.h"
#include "toolkit/controls/trackbar.h"
#include "toolkit/desktop/filedrop.h"
#include "toolkit/desktop/fonts.h"
#include "toolkit/desktop/menukeys.h"
#include "toolkit/desktop/windowplacement.h"
#include "toolkit/guard.h"
#include "version.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QSlider>
#include <qdrawutil.h>

namespace {

const std::string kDefaultLeague = "belgium first division.lea";

constexpr int kClientWidth = 778;
constexpr int kClientHeight = 525;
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

toolkit::PictureButton* makePictureButton(QWidget* parent, const QString& name, const QString& caption,
                                          const QString& picture, const QRect& geometry)
{
    auto* button = toolkit::placed(new toolkit::PictureButton(caption, parent), name, geometry);
    button->setGlyphFile(QStringLiteral(":/forms/%1.png").arg(picture));
    return button;
}

}  // namespace

TMain::TMain(toolkit::Asker& asker, const draw::Clock& clock, QWidget* parent, std::optional<std::string> startLeague)
    : WithLists(parent),
      asker_(asker),
      clock_(clock),
      startLeague_(startLeague ? std::move(*startLeague) : kDefaultLeague),
      startLeagueGiven_(startLeague.has_value()),
      results_(*this, asker, selectedTeams_, draw_,
               {[this] { return Playersbar->value(); }, [this](int players) { setPlayers(players); }},
               [this](std::uint32_t seed, std::optional<draw::FairDraw> fair) { replayDraw(seed, std::move(fair)); }),
      OpenDialog1(toolkit::FileRequest::Mode::Open, QStringLiteral("Open a League file"),
                  QStringLiteral("Veldor Picker League files|*.lea"))
{
    setObjectName(QStringLiteral("Main"));
    setWindowTitle(QStringLiteral("Veldor Team  Picker v2.0"));
    setFont(toolkit::defaultFont());
    OpenDialog1.setMustExist(true);

    createMenu();
    createControls();
    // Loads as League > Load does, but leaves OpenDialog1 with the name last
    // accepted in it: a dropped file was never chosen there.
    new toolkit::LeagueDrop(*this, asker_, [this](const std::string& name) { loadQuietly(name); });

    // The client area is fixed; the menu bar sits above it, outside. The
    // border is fixed too, yet the window maximises: the client area then
    // fills it, the controls staying where they are.
    new toolkit::FixedBorder(this, sizeHint(), centralWidget());
    new toolkit::FramePlacement(this, QPoint(-2, 25));

    toolkit::runGuarded(asker_, [this] { FormCreate(); });
}

void TMain::createMenu()
{
    MainMenu1 = menuBar();
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));

    File1 = toolkit::addMenu(MainMenu1, QStringLiteral("File1"), QStringLiteral("League"));
    Open1 = toolkit::addItem(File1, QStringLiteral("Open1"), QStringLiteral("Load"));
    ChangeCreate1 = toolkit::addItem(File1, QStringLiteral("ChangeCreate1"), QStringLiteral("Change/Create"));
    Info1 = toolkit::addMenu(MainMenu1, QStringLiteral("Info1"), QStringLiteral("Info"));
    Help1 = toolkit::addItem(Info1, QStringLiteral("Help1"), QStringLiteral("Help"));
    ComingSoon1 = toolkit::addItem(Info1, QStringLiteral("ComingSoon1"), QStringLiteral("Coming Soon"));
    About1 = toolkit::addItem(Info1, QStringLiteral("About1"), QStringLiteral("About ..."));

    toolkit::onEvent(Open1, &QAction::triggered, this, asker_, &TMain::Open1Click);
    toolkit::onEvent(ChangeCreate1, &QAction::triggered, this, asker_, &TMain::ChangeCreate1Click);
    toolkit::onEvent(Help1, &QAction::triggered, this, asker_, &TMain::HelpbutClick);
    toolkit::onEvent(ComingSoon1, &QAction::triggered, this, asker_, &TMain::InfobutClick);
    toolkit::onEvent(About1, &QAction::triggered, this, asker_, &TMain::About1Click);

    toolkit::addMenuBarKeys(MainMenu1);
    auto* helpKey = new QShortcut(QKeySequence(Qt::Key_F1), this);
    helpKey->setObjectName(QStringLiteral("helpKey"));
    helpKey->setContext(Qt::WindowShortcut);
    toolkit::onEvent(helpKey, &QShortcut::activated, this, asker_, &TMain::HelpbutClick);
}

// Created in the order of the layout: labels and bevels first, then the
// controls with a window of their own, so those lie on top.
void TMain::createControls()
{
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    // Larger only when maximised (FixedBorder): the controls stay where
    // they are, the status bar follows the bottom edge.
    client->setFixedSize(kClientWidth, kClientHeight);
    setCentralWidget(client);

    createLabels(client);
    createPlayersbar(client);
    createTitle(client);
    createStatusBar(client);
    createLists(client);
    createButtons(client);
    setFocusOrder();
    connectHandlers();
}

// The labels and bevels, the results column's among them.
void TMain::createLabels(QWidget* client)
{
    Label1 = toolkit::makeLineLabel(client, QStringLiteral("Label1"), QStringLiteral("Selected Teams"),
                                    QPoint(384, 144));
    Label2 = toolkit::makeLineLabel(client, QStringLiteral("Label2"), QStringLiteral("Available Teams"),
                                    QPoint(592, 144));

    results_.install(client, [this, client] {
        SeAantal = toolkit::makeLineLabel(client, QStringLiteral("SeAantal"), QStringLiteral("10"),
                                          QPoint(kSeAantalLeft, 144));
        SeAantal->setAccessibleName(QStringLiteral("Selected teams count"));
        AvAantal = toolkit::makeLineLabel(client, QStringLiteral("AvAantal"), QStringLiteral("10"),
                                          QPoint(kAvAantalLeft, 144));
        AvAantal->setAccessibleName(QStringLiteral("Available teams count"));
    });
    Bevel2 = toolkit::placed(new QFrame(client), QStringLiteral("Bevel2"), QRect(304, 136, 449, 313));
    Bevel2->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Bevel2->setLineWidth(1);

    Label19 = toolkit::makeLineLabel(client, QStringLiteral("Label19"), QStringLiteral("Players selected"),
                                     QPoint(312, 56));
    Label20 = toolkit::makeLineLabel(client, QStringLiteral("Label20"), QStringLiteral("1"), QPoint(296, 56));
    Label20->setAccessibleName(QStringLiteral("Number of players"));
}

void TMain::createPlayersbar(QWidget* client)
{
    Playersbar = toolkit::placed(new toolkit::TrackBar(client), QStringLiteral("Playersbar"), QRect(23, 72, 680, 33));
    Playersbar->setRange(1, draw::kMaxPlayers);
    Playersbar->setValue(1);
    Playersbar->setTickPosition(QSlider::TicksBelow);
    Playersbar->setTickInterval(1);
    Playersbar->setSingleStep(1);
    Playersbar->setPageStep(2);
    Playersbar->setAccessibleName(QStringLiteral("Players"));
    Playersbar->setAccessibleDescription(QStringLiteral("How many players take part, 1 to 16"));
    // The caption and the control point at each other for assistive
    // technology; no caption of this window has an "&", so no shortcut comes with it.
    Label19->setBuddy(Playersbar);
}

void TMain::createTitle(QWidget* client)
{
    Panel1 = toolkit::placed(new BevelPanel(QStringLiteral("Veldor Teampicker"), client), QStringLiteral("Panel1"),
                             QRect(31, 0, 680, 49));
    Panel1->setTextFormat(Qt::PlainText);
    Panel1->setAlignment(Qt::AlignCenter);
    QFont title = toolkit::namedFont(QStringLiteral("Arial Black"), 35, toolkit::Substitute::Sans);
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
}

void TMain::createStatusBar(QWidget* client)
{
    StatusBar1 = toolkit::placed(new toolkit::StatusBar(
                                     {
                                         {100, toolkit::Bevel::Sunken, Qt::AlignLeft, branding::credit()},
                                         {150, toolkit::Bevel::Raised, Qt::AlignLeft, branding::homeAddress()},
                                         {0, toolkit::Bevel::Sunken, Qt::AlignHCenter,
                                          QStringLiteral("Are u looking for an url of a soccerteam ? --> ") +
                                              branding::clubsAddress()},
                                     },
                                     client),
                                 QStringLiteral("StatusBar1"), QRect(0, 506, kClientWidth, 19));
    StatusBar1->setAccessibleName(QStringLiteral("Status bar"));
    toolkit::keepAtBottomEdge(StatusBar1);
}

// The two lists and the button between them.
void TMain::createLists(QWidget* client)
{
    SelectedList = toolkit::placed(new toolkit::ListBox(selectedTeams_, client), QStringLiteral("SelectedList"),
                                   QRect(344, 163, 150, 280));
    SelectedList->setSelectionMode(QAbstractItemView::SingleSelection);
    SelectedList->setAccessibleName(QStringLiteral("Selected Teams"));
    SelectedList->setAccessibleDescription(QStringLiteral("The teams the draw picks from"));
    Label1->setBuddy(SelectedList);

    AvailableList = toolkit::placed(new toolkit::ListBox(availableTeams_, client), QStringLiteral("AvailableList"),
                                    QRect(568, 163, 150, 280));
    AvailableList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    AvailableList->setToolTip(QStringLiteral("use CTRL and SHIFT to multiselect"));
    AvailableList->setAccessibleName(QStringLiteral("Available Teams"));
    // A list view does not read its tooltip out: it is the description.
    AvailableList->setAccessibleDescription(AvailableList->toolTip());
    Label2->setBuddy(AvailableList);

    Select = toolkit::placed(new toolkit::PushButton(QStringLiteral("<--"), client), QStringLiteral("Select"),
                             QRect(512, 224, 33, 33));
    Select->setAccessibleName(QStringLiteral("Select"));
    Select->setAccessibleDescription(QStringLiteral("Make the chosen available teams the selected teams"));
}

// The row of buttons along the bottom.
void TMain::createButtons(QWidget* client)
{
    Helpbut = makePictureButton(client, QStringLiteral("Helpbut"), QStringLiteral("Help"), QStringLiteral("help"),
                                QRect(72, 464, 97, 33));
    Helpbut->setAccessibleDescription(QStringLiteral("Show the help text"));
    Infobut = makePictureButton(client, QStringLiteral("Infobut"), QStringLiteral("Info"), QStringLiteral("info"),
                                QRect(186, 464, 97, 33));
    Infobut->setAccessibleDescription(QStringLiteral("Show what is coming"));
    Pick = makePictureButton(client, QStringLiteral("Pick"), QStringLiteral("Pick"), QStringLiteral("pick"),
                             QRect(300, 464, 97, 33));
    Pick->setAccessibleDescription(QStringLiteral("Draw a different team for each player"));
    LoadBut = makePictureButton(client, QStringLiteral("LoadBut"), QStringLiteral("Load League"),
                                QStringLiteral("load"), QRect(414, 464, 97, 33));
    LoadBut->setAccessibleDescription(QStringLiteral("Open a league file"));
    BitBtn2 = toolkit::placed(toolkit::PictureButton::closeButton(client), QStringLiteral("BitBtn2"),
                              QRect(528, 464, 97, 33));
    BitBtn2->setAccessibleDescription(QStringLiteral("Close the program"));
}

void TMain::setFocusOrder()
{
    QWidget* focusOrder[] = {SelectedList, AvailableList, Playersbar, Select, Helpbut, Infobut, Pick, LoadBut, BitBtn2};
    for (std::size_t i = 1; i < std::size(focusOrder); ++i)
        setTabOrder(focusOrder[i - 1], focusOrder[i]);
    SelectedList->setFocus();
}

void TMain::connectHandlers()
{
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
    // Owned by this window for the window manager or compositor, so that a
    // modal one stays above it (transient for it). Kept windows of their own.
    for (QWidget* window : {static_cast<QWidget*>(help), static_cast<QWidget*>(info), static_cast<QWidget*>(change)})
        if (window)
            window->setParent(this, window->windowFlags());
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
    results_.leagueChanged();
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
    } catch (const league::LeagueError& error) {
        loaded = false;
        // A league the user named gets its reason, in the box a chosen
        // league gets; a missing default league only the question.
        if (startLeagueGiven_)
            toolkit::showUnhandled(asker_, error);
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
    // All or nothing: a refusal leaves both lists, both counts and Pick as they were.
    // The chosen rows, top to bottom, are already in sorted order; they keep
    // referring to the names availableTeams_ holds, copying none.
    selectedTeams_.assignRows(availableTeams_, AvailableList->selectedRows());
    results_.selectionChanged();
    showCount(SeAantal, Label1, kSeAantalLeft, selectedTeams_.count());
    Pick->setEnabled(selectedTeams_.count() >= 1);
}

void TMain::PlayersbarChange()
{
    setTextSized(Label20, QString::number(Playersbar->value()));
}

void TMain::PickClick()
{
    results_.aboutToDraw();
    const int requested = Playersbar->value();
    showDraw(draw_.run(selectedTeams_, requested, clock_), requested, false);
}

void TMain::showDraw(const draw::DrawResult& result, int requested, bool replayed, std::optional<draw::FairDraw> fair)
{
    if (result.players < requested)
        setPlayers(result.players);
    results_.show(result, replayed, std::move(fair));
}

void TMain::setPlayers(int players)
{
    const QSignalBlocker quiet(Playersbar);
    Playersbar->setValue(players);
    setTextSized(Label20, QString::number(Playersbar->value()));
}

void TMain::replayDraw(std::uint32_t seed, std::optional<draw::FairDraw> fair)
{
    results_.aboutToDraw();
    const int requested = Playersbar->value();
    const bool replayed = !fair;
    showDraw(draw_.runSeeded(selectedTeams_, requested, seed), requested, replayed, std::move(fair));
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
                        toolkit::BoxButton::Ok);
}

// ---- the results column's menu ----------------------------------------

void TMain::contextMenuEvent(QContextMenuEvent* event)
{
    if (!results_.contextMenu(event, centralWidget()->mapFrom(this, event->pos())))
        QMainWindow::contextMenuEvent(event);
}
