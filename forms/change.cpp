#include "forms/change.h"

#include "forms/branding.h"
#include "league/collation.h"
#include "league/leaguefile.h"
#include "toolkit/accessible.h"
#include "toolkit/filedrop.h"
#include "toolkit/fonts.h"
#include "toolkit/guard.h"
#include "toolkit/labels.h"
#include "toolkit/listbox.h"
#include "toolkit/noescape.h"
#include "toolkit/picturebutton.h"
#include "toolkit/pushbutton.h"
#include "toolkit/statusbar.h"
#include "toolkit/textcodec.h"
#include "toolkit/windowplacement.h"

#include <QAction>
#include <QDropEvent>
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

template <typename W>
W* placed(W* widget, const char* name, int left, int top, int width, int height)
{
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(left, top, width, height);
    return widget;
}

// Labels size themselves to their text, never narrower than laid out: the
// substitute for the original font runs a few pixels wider.
QLabel* label(QWidget* parent, const char* name, const QString& text, int left, int top, int width, int height)
{
    return toolkit::makeLabel(parent, QString::fromLatin1(name), text, QRect(left, top, width, height),
                              toolkit::TextWidth::Whole, Qt::AlignLeft | Qt::AlignTop);
}

QPushButton* button(QWidget* parent, const char* name, const QString& text, int left, int top, int width, int height)
{
    // No button is the default one: Enter in the edit box adds nothing.
    return placed(new toolkit::PushButton(text, parent), name, left, top, width, height);
}

}  // namespace

Tchangeform::Tchangeform(toolkit::Asker& asker, QWidget* parent)
    : QDialog(parent),
      asker_(asker),
      SaveDialog1(toolkit::FileRequest::Mode::Save, QStringLiteral("Save your own LEAGUE files"),
                  QStringLiteral("Veldor Picker League files|*.lea")),
      OpenDialog1(toolkit::FileRequest::Mode::Open, QStringLiteral("Open a League file"),
                  QStringLiteral("Veldor Team Picker League files|*.lea"))
{
    setObjectName(QStringLiteral("changeform"));
    setWindowTitle(QStringLiteral("Create/Change League file"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFont(toolkit::defaultFont());
    new toolkit::NoEscape(this);  // closed only by its Close button or close control
    SaveDialog1.setDefaultExt(QStringLiteral("lea"));
    OpenDialog1.setMustExist(false);

    // The menu bar sits above the client area, which keeps its own fixed size.
    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    League1 = MainMenu1->addMenu(QStringLiteral("&League"));
    League1->setObjectName(QStringLiteral("League1"));
    Open1 = League1->addAction(QStringLiteral("&Open"));
    Open1->setObjectName(QStringLiteral("Open1"));
    Save1 = League1->addAction(QStringLiteral("&Save"));
    Save1->setObjectName(QStringLiteral("Save1"));
    Team1 = MainMenu1->addMenu(QStringLiteral("&Team"));
    Team1->setObjectName(QStringLiteral("Team1"));
    Add1 = Team1->addAction(QStringLiteral("&Add"));
    Add1->setObjectName(QStringLiteral("Add1"));
    Deleteall1 = Team1->addAction(QStringLiteral("&Delete all"));
    Deleteall1->setObjectName(QStringLiteral("Deleteall1"));

    client_ = new QWidget(this);
    client_->setObjectName(QStringLiteral("client"));
    client_->setFixedSize(kClientWidth, kClientHeight);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(MainMenu1);
    layout->addWidget(client_);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Bevel and labels first: controls made later lie on top of them.
    Bevel1 = placed(new QFrame(client_), "Bevel1", 24, 40, 105, 169);
    Bevel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Label1 = label(client_, "Label1", QStringLiteral("Current file :"), 0, 328, 56, 13);
    Label2 = label(client_, "Label2", QString(), 64, 328, 0, 13);
    showCurrentFile(QStringLiteral("<void>"));
    Label3 = label(client_, "Label3", QStringLiteral("Fill in the team :"), 64, 10, 73, 13);
    Label4 = label(client_, "Label4", QStringLiteral("and press :"), 296, 10, 52, 13);

    Nieuwlist = placed(new toolkit::ListBox(teams_, client_), "Nieuwlist", 144, 40, 150, 280);
    Nieuwlist->setSelectionMode(QAbstractItemView::SingleSelection);
    Nieuwlist->setContextMenuPolicy(Qt::CustomContextMenu);
    Nieuwlist->installEventFilter(this);
    Edit1 = placed(toolkit::makeInFont<QLineEdit>(font(), client_), "Edit1", 144, 8, 150, 21);
    // The edit box takes dropped text for itself; a league file it passes on.
    Edit1->installEventFilter(this);
    Add = button(client_, "Add", QStringLiteral("+"), 352, 8, 25, 25);
    Save = button(client_, "Save", QStringLiteral("Save"), 40, 56, 75, 25);
    Open = button(client_, "Open", QStringLiteral("Open"), 40, 84, 75, 25);
    Empty = button(client_, "Empty", QStringLiteral("Delete All"), 40, 140, 75, 25);
    StatusBar1 = placed(new toolkit::StatusBar({{100, toolkit::Bevel::Sunken, Qt::AlignLeft, branding::credit()},
                                                {150, toolkit::Bevel::Sunken, Qt::AlignLeft, branding::homeAddress()},
                                                {0, toolkit::Bevel::Raised, Qt::AlignLeft, branding::version()}},
                                               client_),
                        "StatusBar1", 0, 345, 379, 19);
    BitBtn1 = placed(toolkit::PictureButton::closeButton(client_), "BitBtn1", 40, 168, 75, 25);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Remove1 = PopupMenu1->addAction(QStringLiteral("Remove team"));
    Remove1->setObjectName(QStringLiteral("Remove1"));
    setAcceptDrops(true);

    setTabOrder(Nieuwlist, Edit1);
    setTabOrder(Edit1, Add);
    setTabOrder(Add, Save);
    setTabOrder(Save, Open);
    setTabOrder(Open, Empty);
    setTabOrder(Empty, BitBtn1);
    Nieuwlist->setFocus();

    toolkit::onEvent(Add, &QPushButton::clicked, this, asker_, &Tchangeform::AddClick);
    toolkit::onEvent(Add1, &QAction::triggered, this, asker_, &Tchangeform::AddClick);
    toolkit::onEvent(Save, &QPushButton::clicked, this, asker_, &Tchangeform::SaveClick);
    toolkit::onEvent(Save1, &QAction::triggered, this, asker_, &Tchangeform::SaveClick);
    toolkit::onEvent(Open, &QPushButton::clicked, this, asker_, &Tchangeform::OpenClick);
    toolkit::onEvent(Open1, &QAction::triggered, this, asker_, &Tchangeform::OpenClick);
    toolkit::onEvent(Empty, &QPushButton::clicked, this, asker_, &Tchangeform::EmptyClick);
    toolkit::onEvent(Deleteall1, &QAction::triggered, this, asker_, &Tchangeform::EmptyClick);
    toolkit::onEvent(Remove1, &QAction::triggered, this, asker_, &Tchangeform::RemoveClick);
    connect(Nieuwlist, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { toolkit::runGuarded(asker_, [this, pos] { NieuwlistContextPopup(pos); }); });

    new toolkit::FramePlacement(this, QPoint(200, 109));
}

Tchangeform::~Tchangeform()
{
    // The view follows teams_, which as a member dies before the child widgets.
    delete Nieuwlist;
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
    // The new row is the last one; show it, whatever is selected.
    Nieuwlist->scrollTo(Nieuwlist->model()->index(static_cast<int>(teams_.count() - 1), 0));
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
    if (saveTo(SaveDialog1))
        showCurrentFile(SaveDialog1.fileName());
}

void Tchangeform::OpenClick()
{
    if (OpenDialog1.execute(asker_))
        openLeague(OpenDialog1.fileName());
}

void Tchangeform::openLeague(const QString& fileName)
{
    try {
        league::loadLeague(teams_, QFile::encodeName(fileName).toStdString());
    } catch (const league::LeagueError&) {
        // A file that cannot be read changes nothing and loses nothing.
        return;
    }
    showCurrentFile(fileName);
}

void Tchangeform::EmptyClick()
{
    teams_.clear();
}

void Tchangeform::RemoveClick()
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

void Tchangeform::NieuwlistContextPopup(const QPoint& pos)
{
    Remove1->setEnabled(!Nieuwlist->selectedRows().empty());
    PopupMenu1->popup(Nieuwlist->viewport()->mapToGlobal(pos));
}

void Tchangeform::FormClose()
{
    const toolkit::BoxAnswer answer = toolkit::messageBox(asker_, toolkit::BoxKind::Confirmation,
                                                          QStringLiteral("Do you want to save the current league"),
                                                          toolkit::Yes | toolkit::No);
    if (answer != toolkit::BoxAnswer::Yes)
        return;
    if (SaveDialog1.execute(asker_))
        saveTo(SaveDialog1);
}

bool Tchangeform::acceptLeagueDrag(QDropEvent* event)
{
    return !toolkit::acceptLeagueDrop(event).isEmpty();
}

void Tchangeform::dragEnterEvent(QDragEnterEvent* event)
{
    acceptLeagueDrag(event);
}

void Tchangeform::dragMoveEvent(QDragMoveEvent* event)
{
    acceptLeagueDrag(event);
}

void Tchangeform::dropEvent(QDropEvent* event)
{
    if (acceptLeagueDrag(event)) {
        const QString name = toolkit::draggedLeague(event->mimeData());
        toolkit::runGuarded(asker_, [this, &name] { openLeague(name); });
    }
}

bool Tchangeform::eventFilter(QObject* watched, QEvent* event)
{
    // Delete in the list removes a row; Delete in the edit box stays its own.
    if (watched == Nieuwlist && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->matches(QKeySequence::Delete)) {
        toolkit::runGuarded(asker_, [this] { RemoveClick(); });
        return true;
    }
    const bool drag = event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove ||
                      event->type() == QEvent::Drop;
    if (watched == Edit1 && drag && !toolkit::draggedLeague(static_cast<QDropEvent*>(event)->mimeData()).isEmpty()) {
        auto* dropped = static_cast<QDropEvent*>(event);
        if (event->type() == QEvent::Drop)
            dropEvent(dropped);
        else
            acceptLeagueDrag(dropped);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

bool Tchangeform::saveTo(const toolkit::FileDialog& dialog)
{
    try {
        league::saveLeague(teams_, dialog.fileNameBytes());
    } catch (const league::LeagueError& error) {
        toolkit::messageBox(asker_, toolkit::BoxKind::Error, toolkit::decodeText(error.what()), toolkit::Ok);
        return false;
    }
    return true;
}

void Tchangeform::showCurrentFile(const QString& name)
{
    // A long name is shortened in the middle, so that the file's own name
    // stays in view; assistive technology reads the whole of it.
    toolkit::setElidedLabelText(Label2, name, Qt::ElideMiddle, kClientWidth - kLabelMargin - Label2->x());
    toolkit::sizeToText(Label2, toolkit::TextWidth::Whole);
}
