// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/change.h"

#include "files/leaguefile.h"
#include "forms/branding.h"
#include "league/collation.h"
#include "toolkit/accessible.h"
#include "toolkit/controls/labels.h"
#include "toolkit/controls/layout.h"
#include "toolkit/controls/listbox.h"
#include "toolkit/controls/picturebutton.h"
#include "toolkit/controls/pushbutton.h"
#include "toolkit/controls/statusbar.h"
#include "toolkit/desktop/filedrop.h"
#include "toolkit/desktop/fonts.h"
#include "toolkit/desktop/maximise.h"
#include "toolkit/desktop/menukeys.h"
#include "toolkit/desktop/noescape.h"
#include "toolkit/desktop/windowplacement.h"
#include "toolkit/guard.h"
#include "toolkit/textcodec.h"

#include <QAction>
#include <QDateTime>
#include <QFile>
#include <QFrame>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kClientWidth = 379;
constexpr int kClientHeight = 364;
constexpr int kLabelMargin = 4;  // between the current file's name and the window's edge

// No button is the default one: Enter in the edit box adds nothing.
QPushButton* button(QWidget* parent, const QString& name, const QString& text, const QRect& geometry)
{
    return toolkit::placed(new toolkit::PushButton(text, parent), name, geometry);
}

bool tabbedInto(const QFocusEvent* event)
{
    return event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
}

}  // namespace

Tchangeform::Tchangeform(toolkit::Asker& asker, QWidget* parent)
    : WithLists(parent),
      asker_(asker),
      SaveDialog1(toolkit::FileRequest::Mode::Save, QStringLiteral("Save your own LEAGUE files"),
                  QStringLiteral("Veldor Picker League files|*.lea")),
      OpenDialog1(toolkit::FileRequest::Mode::Open, QStringLiteral("Open a League file"),
                  QStringLiteral("Veldor Team Picker League files|*.lea"))
{
    setObjectName(QStringLiteral("changeform"));
    setWindowTitle(QStringLiteral("Create/Change League file"));
    setWindowFlags(toolkit::kFixedDialogFlags);
    setFont(toolkit::defaultFont());
    new toolkit::NoEscape(this);  // closed only by its Close button or close control
    SaveDialog1.setDefaultExt(QStringLiteral("lea"));
    OpenDialog1.setMustExist(false);

    createMenuBar();
    createClientArea();
    createLabels();
    createListAndEdit();
    createButtons();
    // The list's changes that move no focus: a team added, the list emptied,
    // the file saved to.
    announcer_ = new toolkit::Announcer(client_);
    announcer_->setObjectName(QStringLiteral("announcer"));

    createListMenu();
    // One league file dropped anywhere on the window opens it as Open does;
    // the edit box takes dropped text for itself and passes a league file on.
    auto* drop = new toolkit::LeagueDrop(*this, asker_, [this](const std::string& name) { openLeague(name); });
    drop->passOnFrom(Edit1);
    setFocusOrder();
    connectHandlers();

    new toolkit::FramePlacement(this, QPoint(200, 109));
    toolkit::followMaximising(this, toolkit::WhenMaximised::GoBack);
}

void Tchangeform::createMenuBar()
{
    // The menu bar sits above the client area, which keeps its own fixed size.
    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    League1 = toolkit::addMenu(MainMenu1, QStringLiteral("League1"), QStringLiteral("&League"));
    Open1 = toolkit::addItem(League1, QStringLiteral("Open1"), QStringLiteral("&Open"));
    Save1 = toolkit::addItem(League1, QStringLiteral("Save1"), QStringLiteral("&Save"));
    Team1 = toolkit::addMenu(MainMenu1, QStringLiteral("Team1"), QStringLiteral("&Team"));
    Add1 = toolkit::addItem(Team1, QStringLiteral("Add1"), QStringLiteral("&Add"));
    Deleteall1 = toolkit::addItem(Team1, QStringLiteral("Deleteall1"), QStringLiteral("&Delete all"));
    toolkit::addMenuBarKeys(MainMenu1);
}

void Tchangeform::createClientArea()
{
    client_ = new QWidget(this);
    client_->setObjectName(QStringLiteral("client"));
    client_->setFixedSize(kClientWidth, kClientHeight);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(MainMenu1);
    layout->addWidget(client_);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void Tchangeform::createLabels()
{
    // Bevel and labels first: controls made later lie on top of them.
    Bevel1 = toolkit::placed(new QFrame(client_), QStringLiteral("Bevel1"), QRect(24, 40, 105, 169));
    Bevel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Label1 = toolkit::makeBoxLabel(client_, QStringLiteral("Label1"), QStringLiteral("Current file :"),
                                   QRect(0, 328, 56, 13));
    Label2 = toolkit::makeBoxLabel(client_, QStringLiteral("Label2"), QString(), QRect(64, 328, 0, 13));
    Label2->setAccessibleName(QStringLiteral("Current file"));
    // The caption and what it captions point at each other for assistive
    // technology; no caption here has an "&", so no shortcut comes with it.
    Label1->setBuddy(Label2);
    showCurrentFile(QStringLiteral("<void>"));
    Label3 = toolkit::makeBoxLabel(client_, QStringLiteral("Label3"), QStringLiteral("Fill in the team :"),
                                   QRect(64, 10, 73, 13));
    Label4 = toolkit::makeBoxLabel(client_, QStringLiteral("Label4"), QStringLiteral("and press :"),
                                   QRect(296, 10, 52, 13));
}

void Tchangeform::createListAndEdit()
{
    Nieuwlist = toolkit::placed(new toolkit::ListBox(teams_, client_), QStringLiteral("Nieuwlist"),
                                QRect(144, 40, 150, 280));
    Nieuwlist->setSelectionMode(QAbstractItemView::SingleSelection);
    Nieuwlist->setAccessibleName(QStringLiteral("League teams"));
    Nieuwlist->setAccessibleDescription(QStringLiteral("The teams of the league, in the order they were added"));
    Nieuwlist->setContextMenuPolicy(Qt::CustomContextMenu);
    Nieuwlist->installEventFilter(this);
    Edit1 = toolkit::placed(toolkit::withApplicationFont(font(), [this] { return new QLineEdit(client_); }),
                            QStringLiteral("Edit1"), QRect(144, 8, 150, 21));
    Edit1->setAccessibleName(QStringLiteral("Team name"));
    Edit1->setAccessibleDescription(QStringLiteral("Fill in the team and press +"));
    Label3->setBuddy(Edit1);
    // A box never set reports its caret as it first takes the focus, before
    // the focus itself; a screen reader then takes the focus over without a
    // word. Set once, it has a caret to report from the start.
    Edit1->clear();
}

// The buttons, and the status bar, made between them.
void Tchangeform::createButtons()
{
    Add = button(client_, QStringLiteral("Add"), QStringLiteral("+"), QRect(352, 8, 25, 25));
    Add->setAccessibleName(QStringLiteral("Add"));
    Add->setAccessibleDescription(QStringLiteral("Add the typed team at the end of the list"));
    // As a toolbar button: a click leaves the focus in the edit box, so the
    // next name typed goes there and Space cannot press "+" again.
    Add->setFocusPolicy(Qt::TabFocus);
    Save = button(client_, QStringLiteral("Save"), QStringLiteral("Save"), QRect(40, 56, 75, 25));
    Save->setAccessibleDescription(QStringLiteral("Save the list as a league file"));
    Open = button(client_, QStringLiteral("Open"), QStringLiteral("Open"), QRect(40, 84, 75, 25));
    Open->setAccessibleDescription(QStringLiteral("Open a league file"));
    Empty = button(client_, QStringLiteral("Empty"), QStringLiteral("Delete All"), QRect(40, 140, 75, 25));
    Empty->setAccessibleDescription(QStringLiteral("Empty the list"));
    StatusBar1 =
        toolkit::placed(new toolkit::StatusBar({{100, toolkit::Bevel::Sunken, Qt::AlignLeft, branding::credit()},
                                                {150, toolkit::Bevel::Sunken, Qt::AlignLeft, branding::homeAddress()},
                                                {0, toolkit::Bevel::Raised, Qt::AlignLeft, branding::version()}},
                                               client_),
                        QStringLiteral("StatusBar1"), QRect(0, 345, 379, 19));
    StatusBar1->setAccessibleName(QStringLiteral("Status bar"));
    BitBtn1 = toolkit::placed(toolkit::PictureButton::closeButton(client_), QStringLiteral("BitBtn1"),
                              QRect(40, 168, 75, 25));
    BitBtn1->setAccessibleDescription(QStringLiteral("Close the window"));
}

void Tchangeform::createListMenu()
{
    listMenu_ = new QMenu(this);
    listMenu_->setObjectName(QStringLiteral("listMenu"));
    removeItem_ = toolkit::addItem(listMenu_, QStringLiteral("removeItem"), QStringLiteral("Remove team"));
}

void Tchangeform::setFocusOrder()
{
    setTabOrder(Nieuwlist, Edit1);
    setTabOrder(Edit1, Add);
    setTabOrder(Add, Save);
    setTabOrder(Save, Open);
    setTabOrder(Open, Empty);
    setTabOrder(Empty, BitBtn1);
    Nieuwlist->setFocus();
}

void Tchangeform::connectHandlers()
{
    toolkit::onEvent(Add, &QPushButton::clicked, this, asker_, &Tchangeform::AddClick);
    toolkit::onEvent(Add1, &QAction::triggered, this, asker_, &Tchangeform::AddClick);
    toolkit::onEvent(Save, &QPushButton::clicked, this, asker_, &Tchangeform::SaveClick);
    toolkit::onEvent(Save1, &QAction::triggered, this, asker_, &Tchangeform::SaveClick);
    toolkit::onEvent(Open, &QPushButton::clicked, this, asker_, &Tchangeform::OpenClick);
    toolkit::onEvent(Open1, &QAction::triggered, this, asker_, &Tchangeform::OpenClick);
    toolkit::onEvent(Empty, &QPushButton::clicked, this, asker_, &Tchangeform::EmptyClick);
    toolkit::onEvent(Deleteall1, &QAction::triggered, this, asker_, &Tchangeform::EmptyClick);
    toolkit::onEvent(removeItem_, &QAction::triggered, this, asker_, &Tchangeform::removeTeam);
    connect(Nieuwlist, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { toolkit::runGuarded(asker_, [this, pos] { showListMenu(pos); }); });
}

void Tchangeform::done(int result)
{
    // A hidden window has nothing to close and nothing to ask about.
    if (isVisible())
        toolkit::runGuarded(asker_, [this] { FormClose(); });
    // Closing is never refused, whatever was answered.
    QDialog::done(result);
}

void Tchangeform::AddClick()
{
    // A typed name takes the encoding of the names already there: a league
    // made on Windows stays in Windows-1252, which is all its program reads.
    const QString typed = Edit1->text();
    std::string bytes = toolkit::encodeText(typed);
    // A character Windows-1252 has no byte for leaves the name in UTF-8:
    // kept whole rather than lost, though read as Windows-1252 it shows wrongly.
    if (holdsWindowsNames())
        if (std::optional<std::string> windows = toolkit::encodeCp1252(typed))
            bytes = std::move(*windows);
    // A refused name (too long, list full) reaches the handler guard.
    teams_.add(bytes);
    // The text stays, selected: the next name typed replaces it.
    Edit1->selectAll();
    // The new row is the last one; show it, whatever is selected.
    Nieuwlist->scrollTo(Nieuwlist->model()->index(static_cast<int>(teams_.count() - 1), 0));
    announcer_->announce(QStringLiteral("%1 added as row %2")
                             .arg(Nieuwlist->model()->index(static_cast<int>(teams_.count() - 1), 0).data().toString())
                             .arg(teams_.count()));
}

bool Tchangeform::holdsWindowsNames() const
{
    for (std::size_t row = 0; row < teams_.count(); ++row)
        if (!league::isValidUtf8(teams_.get(row)))
            return true;
    return false;
}

void Tchangeform::SaveClick()
{
    if (!SaveDialog1.execute(asker_))
        return;
    if (offerLeftoverCopy(SaveDialog1.fileNameBytes()))
        return;
    if (saveTo(SaveDialog1)) {
        showCurrentFile(SaveDialog1.fileName());
        announceCurrentFile(SaveDialog1.fileName());
    }
}

void Tchangeform::OpenClick()
{
    if (OpenDialog1.execute(asker_))
        openLeague(OpenDialog1.fileNameBytes());
}

void Tchangeform::openLeague(const std::string& fileName)
{
    try {
        league::loadLeague(teams_, fileName);
    } catch (const league::LeagueError&) {
        // A file that cannot be read changes nothing and loses nothing.
        return;
    }
    const QString shown = QFile::decodeName(QByteArray::fromStdString(fileName));
    showCurrentFile(shown);
    announceCurrentFile(shown);
    offerLeftoverCopy(fileName);
}

bool Tchangeform::offerLeftoverCopy(const std::string& fileName)
{
    for (const league::LeftoverCopy& copy : league::leftoverCopies(fileName)) {
        if (!offeredCopies_.insert(copy.path).second)
            continue;
        league::TeamList names(league::ListKind::Plain);
        try {
            league::loadLeague(names, copy.path);
        } catch (const league::LeagueError&) {
            continue;  // what cannot be read back cannot be offered
        }
        const QString kept = QDateTime::fromSecsSinceEpoch(copy.modified).toString(QStringLiteral("yyyy-MM-dd HH:mm"));
        const QString text = QStringLiteral("A save of %1 did not finish. Its old league, %2 names, is kept in %3 "
                                            "since %4. Open that copy?")
                                 .arg(QFile::decodeName(QByteArray::fromStdString(fileName)))
                                 .arg(names.count())
                                 .arg(QFile::decodeName(QByteArray::fromStdString(copy.path)), kept);
        if (toolkit::messageBox(asker_, toolkit::BoxKind::Confirmation, text,
                                toolkit::BoxButton::Yes | toolkit::BoxButton::No) != toolkit::BoxAnswer::Yes)
            continue;
        try {
            league::loadLeague(teams_, copy.path);
        } catch (const league::LeagueError&) {
            return false;
        }
        const QString shown = QFile::decodeName(QByteArray::fromStdString(fileName));
        showCurrentFile(shown);
        announceCurrentFile(shown);
        return true;
    }
    return false;
}

void Tchangeform::EmptyClick()
{
    teams_.clear();
    announcer_->announce(Nieuwlist->accessibleName() + QStringLiteral(": empty"));
}

void Tchangeform::removeTeam()
{
    const std::vector<std::size_t> rows = Nieuwlist->selectedRows();
    if (rows.empty())
        return;
    const std::size_t row = rows.front();
    teams_.remove(row);
    // The row that took its place is selected, so Delete can be pressed again.
    if (teams_.count() == 0)
        return;
    const QModelIndex next = Nieuwlist->model()->index(static_cast<int>(std::min(row, teams_.count() - 1)), 0);
    Nieuwlist->selectionModel()->setCurrentIndex(next, QItemSelectionModel::ClearAndSelect);
    Nieuwlist->scrollTo(next);
}

void Tchangeform::showListMenu(const QPoint& pos)
{
    removeItem_->setEnabled(!Nieuwlist->selectedRows().empty());
    listMenu_->popup(Nieuwlist->viewport()->mapToGlobal(pos));
}

void Tchangeform::FormClose()
{
    const toolkit::BoxAnswer answer = toolkit::messageBox(asker_, toolkit::BoxKind::Confirmation,
                                                          QStringLiteral("Do you want to save the current league"),
                                                          toolkit::BoxButton::Yes | toolkit::BoxButton::No);
    if (answer != toolkit::BoxAnswer::Yes)
        return;
    if (SaveDialog1.execute(asker_))
        saveTo(SaveDialog1);
}

bool Tchangeform::eventFilter(QObject* watched, QEvent* event)
{
    // Delete in the list removes a row; Delete in the edit box stays its own.
    if (watched == Nieuwlist && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->matches(QKeySequence::Delete)) {
        toolkit::runGuarded(asker_, [this] { removeTeam(); });
        return true;
    }
    // Tabbed into with nothing selected, the row with the focus frame is the
    // selected one, so Delete removes the row the user sees marked.
    if (watched == Nieuwlist && event->type() == QEvent::FocusIn && tabbedInto(static_cast<QFocusEvent*>(event)) &&
        Nieuwlist->selectedRows().empty() && teams_.count() > 0) {
        QModelIndex current = Nieuwlist->currentIndex();
        if (!current.isValid())
            current = Nieuwlist->model()->index(0, 0);
        Nieuwlist->selectionModel()->setCurrentIndex(current, QItemSelectionModel::ClearAndSelect);
    }
    return QDialog::eventFilter(watched, event);
}

bool Tchangeform::saveTo(const toolkit::FileDialog& dialog)
{
    try {
        league::saveLeague(teams_, dialog.fileNameBytes());
    } catch (const league::LeagueError& error) {
        toolkit::messageBox(asker_, toolkit::BoxKind::Error, toolkit::decodeText(error.what()), toolkit::BoxButton::Ok);
        return false;
    }
    return true;
}

// The focus stays where it was (a button, a menu), so the list and the file
// it now stands for are told.
void Tchangeform::announceCurrentFile(const QString& name)
{
    announcer_->announce(Label1->text() + QLatin1Char(' ') + name);
}

void Tchangeform::showCurrentFile(const QString& name)
{
    // A long name is shortened in the middle, so that the file's own name
    // stays in view; assistive technology reads the whole of it.
    toolkit::setElidedLabelText(Label2, name, Qt::ElideMiddle, kClientWidth - kLabelMargin - Label2->x());
    toolkit::sizeToText(Label2, toolkit::TextWidth::Whole);
}
