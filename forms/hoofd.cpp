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
#include "toolkit/windowplacement.h"
#include "version.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <qdrawutil.h>

namespace {

const std::string kDefaultLeague = "belgium first division.lea";

constexpr int kClientWidth = 778;
constexpr int kClientHeight = 525;
// Every label of this window is one line of the default font high.
constexpr int kLabelHeight = 13;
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

TMain::TMain(toolkit::Asker& asker, const draw::Clock& clock, QWidget* parent)
    : QMainWindow(parent),
      asker_(asker),
      clock_(clock),
      results_(*this, asker, selectedTeams_, draw_, [this](std::uint32_t seed) { replayDraw(seed); }),
      OpenDialog1(toolkit::FileRequest::Mode::Open, QStringLiteral("Open a League file"),
                  QStringLiteral("Veldor Picker League files|*.lea"))
{
    setObjectName(QStringLiteral("Main"));
    setWindowTitle(QStringLiteral("Veldor Team  Picker v2.0"));
    setFont(toolkit::defaultFont());
    OpenDialog1.setMustExist(true);

    createMenu();
    createControls();
    results_.createMenu();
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

    results_.createResultLabels(client);

    SeAantal = makeLabel(client, QStringLiteral("SeAantal"), QStringLiteral("10"), {kSeAantalLeft, 144});
    AvAantal = makeLabel(client, QStringLiteral("AvAantal"), QStringLiteral("10"), {kAvAantalLeft, 144});

    results_.createPlayerNumbers(client);

    results_.createFrame(client);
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
        loadBoth(kDefaultLeague);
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

void TMain::showDraw(const draw::DrawResult& result, int requested, bool replayed)
{
    if (result.players < requested) {
        const QSignalBlocker quiet(Playersbar);
        Playersbar->setValue(result.players);
        setTextSized(Label20, QString::number(Playersbar->value()));
    }
    results_.show(result, replayed);
}

void TMain::replayDraw(std::uint32_t seed)
{
    const int requested = Playersbar->value();
    showDraw(draw_.runSeeded(selectedTeams_, requested, seed), requested, true);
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

// ---- the results column's menu and the drop ----------------------------

void TMain::contextMenuEvent(QContextMenuEvent* event)
{
    if (!results_.contextMenu(event, centralWidget()->mapFrom(this, event->pos())))
        QMainWindow::contextMenuEvent(event);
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
