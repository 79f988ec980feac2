// SPDX-License-Identifier: GPL-3.0-or-later
// The league editor on the real form: every dialog and box is answered
// through the scripted seam, files live in a fresh temporary folder.
#include "forms/change.h"

#include "league/teamlist.h"
#include "support/filedrag.h"
#include "support/ink.h"
#include "support/scriptedasker.h"
#include "toolkit/accessible.h"
#include "toolkit/guard.h"
#include "toolkit/listbox.h"
#include "toolkit/qtasker.h"
#include "toolkit/statusbar.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <memory>

using toolkit::BoxAnswer;
using toolkit::BoxKind;

// Drives the league editor as a user would, with clicks, keys, drags and closing, and checks rows,
// label, files and the questions asked. init() gives each test a new temporary folder, a
// ScriptedAsker and a visible form built on that asker; cleanup() takes them down and checks the
// script. A test queues its answers first, then acts, then compares, because the handlers ask
// their questions while the action is still running. Helpers for finding controls, filling the
// list, dragging files and running the form modally come first, the test slots after them.
Q_DECLARE_METATYPE(toolkit::BoxAnswer)
Q_DECLARE_METATYPE(toolkit::FileRequest::Mode)
Q_DECLARE_METATYPE(Qt::DropActions)

namespace {
// Compared word for word by the tests that close the form, once against the text in the real
// message box.
const QString kQuestion = QStringLiteral("Do you want to save the current league");
// The two titles also serve to tell the dialogs apart: tests that look at several requests
// recognise a save or an open by its title.
const QString kSaveTitle = QStringLiteral("Save your own LEAGUE files");
const QString kOpenTitle = QStringLiteral("Open a League file");
}  // namespace

class ChangeformTest : public QObject {
    Q_OBJECT

private:
    // The form is built on the asker and works with files in the folder. Members are destroyed in
    // reverse order of declaration, so the form goes first here too, as in cleanup().
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<ScriptedAsker> asker;
    std::unique_ptr<Tchangeform> form;

    // Finds a control at any depth below the form by type and object name. A wrong name or a wrong
    // type ends the whole run through qFatal(), so callers use the result without a null check.
    template <typename T>
    T* child(const QString& name) const
    {
        T* found = form->findChild<T*>(name);
        if (!found)
            qFatal("no control %s", qPrintable(name));
        return found;
    }
    QPushButton* button(const QString& name) const { return child<QPushButton>(name); }
    // Menu entries are actions, so a test can trigger() one without opening its menu.
    QAction* action(const QString& name) const { return child<QAction>(name); }
    toolkit::ListBox* list() const { return child<toolkit::ListBox>(QStringLiteral("Nieuwlist")); }
    QLineEdit* edit() const { return child<QLineEdit>(QStringLiteral("Edit1")); }
    // This is the text on the label, so for a path too long for the window it is the shortened
    // form and not the full name.
    QString currentFile() const { return child<QLabel>(QStringLiteral("Label2"))->text(); }

    // The names as the list stores them, byte for byte, taken from the TeamList behind the list
    // box. Use this and not rowTexts() when the encoding matters: "Liège" is five letters but may
    // be five or six bytes.
    QByteArrayList rowBytes() const
    {
        QByteArrayList out;
        const league::TeamList& teams = list()->list();
        // The length is passed along, so each copy is exactly as long as the stored name, and an
        // empty name gives an empty entry.
        for (std::size_t i = 0; i < teams.count(); ++i)
            out << QByteArray(teams.get(i).data(), static_cast<qsizetype>(teams.get(i).size()));
        return out;
    }
    // The names as the user sees them, decoded by the model for display. Two rows with different
    // bytes can give the same text here.
    QStringList rowTexts() const
    {
        QStringList out;
        auto* model = list()->model();
        for (int r = 0; r < model->rowCount(); ++r)
            out << model->data(model->index(r, 0)).toString();
        return out;
    }

    QString path(const QString& name) const { return dir->filePath(name); }
    // Opened without the Text flag, so the bytes go to disk as given on any platform and line ends
    // stay as written in the test. An existing file of that name is emptied first.
    void writeFile(const QString& name, const QByteArray& bytes) const
    {
        QFile file(path(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), bytes.size());
    }
    // A file that cannot be opened gives "<missing>" and not an empty result. The test that saves
    // an empty list needs the difference, as it expects a file that exists and has no content.
    static QByteArray readFile(const QString& fullName)
    {
        QFile file(fullName);
        if (!file.open(QIODevice::ReadOnly))
            return QByteArray("<missing>");
        return file.readAll();
    }

    // setText() replaces whatever the edit box held, and the text stays there after the click,
    // which several tests rely on. click() runs the handler before it returns, so the row can be
    // checked right away.
    void typeAndAdd(const QString& text)
    {
        edit()->setText(text);
        button(QStringLiteral("Add"))->click();
    }
    // Opens a league file through the Open button, answering its dialog.
    void openFile(const QString& fullName)
    {
        // Queued first, because the click does not return before the dialog has been answered.
        asker->answerFile(fullName);
        button(QStringLiteral("Open"))->click();
    }

    // Names are taken relative to the temporary folder. The caller owns the result and has to keep
    // it for as long as the drag or drop event uses it.
    std::unique_ptr<QMimeData> filesMime(const QStringList& names) const
    {
        QStringList fullNames;
        for (const QString& name : names)
            fullNames << path(name);
        return filedrag::filesMime(fullNames);
    }
    // Returns the action the target settled on: CopyAction means that a league file was taken,
    // IgnoreAction that the drag was refused. By default both copy and move are on offer.
    static Qt::DropAction dragAndDrop(QWidget* target, const QMimeData& mime,
                                      Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction,
                                      Qt::KeyboardModifiers keys = Qt::NoModifier)
    {
        return filedrag::dragAndDrop(target, mime, actions, keys);
    }
    void dropFile(const QString& name) { QCOMPARE(dragAndDrop(form.get(), *filesMime({name})), Qt::CopyAction); }

    // Selects a row (none for -1) and puts the focus on `current`.
    void selectRow(int selected, int current)
    {
        // Selection and current row are set apart from each other. NoUpdate keeps the second call
        // from changing the selection, so a test can select row 1 with the focus on row 3, or have
        // a current row with nothing selected.
        QItemSelectionModel* selection = list()->selectionModel();
        selection->clearSelection();
        if (selected >= 0)
            selection->select(list()->model()->index(selected, 0), QItemSelectionModel::Select);
        selection->setCurrentIndex(list()->model()->index(current, 0), QItemSelectionModel::NoUpdate);
    }
    void selectRow(int row) { selectRow(row, row); }
    // The first selected row, or -1 for none, the same value that selectRow() and the test tables
    // use for no selection.
    int selectedRow() const
    {
        const std::vector<std::size_t> rows = list()->selectedRows();
        return rows.empty() ? -1 : static_cast<int>(rows.front());
    }
    // Right-clicks the list, on the selected row if there is one, and returns
    // the menu that opened.
    QMenu* openContextMenu()
    {
        // Without a selection the click lands 5 pixels from the lower left corner, which is below
        // the last row as long as the list is short.
        const int row = selectedRow();
        const QPoint at = row < 0 ? QPoint(5, list()->viewport()->height() - 5)
                                  : list()->visualRect(list()->model()->index(row, 0)).center();
        // The event is sent straight to the viewport, where a scroll area gets its mouse events.
        // It needs the global position besides the local one, since a menu is placed in screen
        // coordinates.
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, list()->viewport()->mapToGlobal(at));
        QCoreApplication::sendEvent(list()->viewport(), &event);
        return child<QMenu>(QStringLiteral("PopupMenu1"));
    }

    // Runs the form modally, lets `act` close it, and fails instead of
    // hanging when the form does not close.
    bool execAndClose(const std::function<void()>& act)
    {
        // Set by the watchdog through a reference, which holds because exec() does not return
        // before the form is closed and the timer is stopped right after it.
        bool stuck = false;
        QTimer watchdog;
        watchdog.setSingleShot(true);
        connect(&watchdog, &QTimer::timeout, form.get(), [&] {
            stuck = true;
            // The class name in the call goes past an override of done() in the form, so the
            // rescue can neither ask a question nor be held up by one.
            form->QDialog::done(QDialog::Rejected);
        });
        // exec() blocks, so the action has to be waiting before it starts. A timer of zero fires
        // as soon as the dialog's event loop runs.
        QTimer::singleShot(0, form.get(), act);
        watchdog.start(5000);
        form->exec();
        watchdog.stop();
        return !stuck;
    }

private slots:
    // Runs once, before the first form exists. The title is the caption that the test for overlong
    // names expects on its box, and the accessible interfaces have to be installed before the test
    // for long file names asks for one.
    void initTestCase()
    {
        toolkit::setApplicationTitle(QStringLiteral("Veldor Team Picker"));
        toolkit::installAccessibleInterfaces();
    }

    // Qt Test calls this before each row of a data table too, not just before each test, so rows
    // cannot affect one another through files or remembered names.
    void init()
    {
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
        asker = std::make_unique<ScriptedAsker>();
        form = std::make_unique<Tchangeform>(*asker);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    }

    // The form goes first, so anything it might still ask while being destroyed is counted. After
    // that the script must have come out even: nothing asked without an answer, and no answer left
    // over. A test that queues an answer which is not needed fails here.
    void cleanup()
    {
        form.reset();
        QCOMPARE(asker->unanswered, 0);
        QVERIFY(asker->allAnswersUsed());
        asker.reset();
        dir.reset();
    }

    // --- layout ---------------------------------------------------------

    void windowIsFixedAndPlaced()
    {
        QCOMPARE(form->windowTitle(), QString("Create/Change League file"));
        QCOMPARE(form->pos(), QPoint(200, 109));
        auto* client = child<QWidget>(QStringLiteral("client"));
        auto* menu = child<QMenuBar>(QStringLiteral("MainMenu1"));
        QCOMPARE(client->size(), QSize(379, 364));
        // The client area starts below the menu bar and fills the rest.
        QCOMPARE(client->mapTo(form.get(), QPoint(0, 0)), QPoint(0, menu->height()));
        QVERIFY(menu->height() > 0);
        // Only the 364 pixels of the client area are fixed; the height of the menu bar comes from
        // style and font and is added as measured.
        QCOMPARE(form->size(), QSize(379, 364 + menu->height()));
        QCOMPARE(form->minimumSize(), form->size());
        QCOMPARE(form->maximumSize(), form->size());
        QVERIFY(form->windowFlags() & Qt::MSWindowsFixedSizeDialogHint);
        QVERIFY(!(form->windowFlags() & Qt::WindowContextHelpButtonHint));
        QCOMPARE(form->font().pixelSize(), 11);
    }

    void controlsStandAtTheirPlaces_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QString>("text");
        // Places count from the top left corner of the client area. The bevel covers 24 to 129
        // across and 40 to 209 down, and the buttons Save, Open, Empty and BitBtn1 lie inside it;
        // moving one of them means checking that it still fits.
        QTest::newRow("Bevel1") << "Bevel1" << QRect(24, 40, 105, 169) << "";
        QTest::newRow("Nieuwlist") << "Nieuwlist" << QRect(144, 40, 150, 280) << "";
        QTest::newRow("Edit1") << "Edit1" << QRect(144, 8, 150, 21) << "";
        QTest::newRow("Add") << "Add" << QRect(352, 8, 25, 25) << "+";
        QTest::newRow("Save") << "Save" << QRect(40, 56, 75, 25) << "Save";
        QTest::newRow("Open") << "Open" << QRect(40, 84, 75, 25) << "Open";
        QTest::newRow("Empty") << "Empty" << QRect(40, 140, 75, 25) << "Delete All";
        QTest::newRow("StatusBar1") << "StatusBar1" << QRect(0, 345, 379, 19) << "";
        QTest::newRow("BitBtn1") << "BitBtn1" << QRect(40, 168, 75, 25) << "&Close";
    }
    void controlsStandAtTheirPlaces()
    {
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        QFETCH(QString, text);
        auto* widget = child<QWidget>(name);
        QCOMPARE(widget->parentWidget()->objectName(), QString("client"));
        QCOMPARE(widget->geometry(), geometry);
        // Stays empty for controls that are neither label, button nor edit box. The list and the
        // status bar have an empty text in the table for that reason.
        QString shown;
        if (auto* l = qobject_cast<QLabel*>(widget))
            shown = l->text();
        else if (auto* b = qobject_cast<QAbstractButton*>(widget))
            shown = b->text();
        else if (auto* e = qobject_cast<QLineEdit*>(widget))
            shown = e->text();
        QCOMPARE(shown, text);
    }

    // Labels stand at their places and show their whole text without
    // running into the control to their right.
    void labelsFitTheirText_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QPoint>("pos");
        QTest::addColumn<int>("width");  // as laid out; the text may need more
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("neighbour");
        // The right edge of each label is bounded by the control named last. Label4, for example,
        // starts at 296 and Add at 352, so the text has 56 pixels, 4 more than the layout asks
        // for. Label2 has no neighbour and no minimum width.
        QTest::newRow("Label1") << "Label1" << QPoint(0, 328) << 56 << "Current file :" << "Label2";
        QTest::newRow("Label2") << "Label2" << QPoint(64, 328) << 0 << "<void>" << "";
        QTest::newRow("Label3") << "Label3" << QPoint(64, 10) << 73 << "Fill in the team :" << "Edit1";
        QTest::newRow("Label4") << "Label4" << QPoint(296, 10) << 52 << "and press :" << "Add";
    }
    void labelsFitTheirText()
    {
        QFETCH(QString, name);
        QFETCH(QPoint, pos);
        QFETCH(int, width);
        QFETCH(QString, text);
        QFETCH(QString, neighbour);
        auto* label = child<QLabel>(name);
        QCOMPARE(label->parentWidget()->objectName(), QString("client"));
        QCOMPARE(label->pos(), pos);
        QCOMPARE(label->height(), 13);
        QCOMPARE(label->text(), text);
        QCOMPARE(label->textFormat(), Qt::PlainText);
        QVERIFY(label->width() >= width);
        QVERIFY(label->width() >= label->fontMetrics().horizontalAdvance(text));
        if (!neighbour.isEmpty())
            QVERIFY(label->x() + label->width() <= child<QWidget>(neighbour)->x());
    }

    void bevelLiesBelowTheButtons()
    {
        auto* client = child<QWidget>(QStringLiteral("client"));
        const QObjectList order = client->children();
        // Looks a name up in the list of children, whose order is also the stacking order.
        const auto at = [&](const char* name) { return order.indexOf(child<QObject>(QString::fromLatin1(name))); };
        // Later siblings are drawn on top.
        for (const char* over : {"Save", "Open", "Empty", "BitBtn1"})
            QVERIFY2(at("Bevel1") < at(over), over);
        QCOMPARE(child<QFrame>(QStringLiteral("Bevel1"))->frameShadow(), QFrame::Raised);
    }

    void focusMovesInTheGivenOrder()
    {
        QCOMPARE(form->focusWidget(), list());
        QStringList order;
        // A do loop, since the start and the end of the walk are the same widget: a plain while
        // would stop before the first step.
        QWidget* w = list();
        do {
            if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(form.get()) && w->isEnabled())
                order << w->objectName();
            w = w->nextInFocusChain();
        } while (w != list());
        QCOMPARE(order, (QStringList{"Nieuwlist", "Edit1", "Add", "Save", "Open", "Empty", "BitBtn1"}));
    }

    void statusBarPanels_data()
    {
        QTest::addColumn<int>("panel");
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("right");  // where the next panel starts
        QTest::addColumn<QFrame::Shadow>("bevel");
        QTest::addColumn<QString>("text");
        // Left and right edges in the bar, where right is the left edge of the next panel. Credit
        // runs from 0 to 101 and is 99 wide because of the gap; the last panel has no gap after
        // it, so its 128 pixels reach 379, the full width of the bar.
        QTest::newRow("credit") << 0 << 0 << 101 << QFrame::Sunken << "Veldor Team Picker";
        QTest::newRow("web address") << 1 << 101 << 251 << QFrame::Sunken << "www.example.org/teampicker";
        QTest::newRow("version, the rest") << 2 << 251 << 379 << QFrame::Raised << "Veldor Team Picker v2.12";
    }
    void statusBarPanels()
    {
        QFETCH(int, panel);
        QFETCH(int, left);
        QFETCH(int, right);
        QFETCH(QFrame::Shadow, bevel);
        QFETCH(QString, text);
        auto* bar = child<toolkit::StatusBar>(QStringLiteral("StatusBar1"));
        QCOMPARE(bar->panelCount(), 3);
        QLabel* p = bar->panel(panel);
        QCOMPARE(p->x(), left);
        // Panels keep a two-pixel gap; the last one reaches the bar's edge.
        QCOMPARE(p->x() + p->width() + (panel < 2 ? 2 : 0), right);
        QCOMPARE(p->frameShadow(), bevel);
        QCOMPARE(p->text(), text);
        // A blank column between the text and the bevel on either side.
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        const InkSpan ink = inkColumns(p, p->frameWidth());
        // Column p->frameWidth() is the first one inside the frame. The text must start after it,
        // which leaves that column blank; the check for the right side mirrors this one.
        QVERIFY(ink.first > p->frameWidth());
        QVERIFY2(ink.last < p->width() - 1 - p->frameWidth(),
                 qPrintable(QString("ink up to column %1 of %2").arg(ink.last).arg(p->width())));
    }

    void menuBar_data()
    {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("League1") << "League1" << "&League" << QStringList{"&Open", "&Save"}
                                 << QStringList{"Open1", "Save1"};
        QTest::newRow("Team1") << "Team1" << "&Team" << QStringList{"&Add", "&Delete all"}
                               << QStringList{"Add1", "Deleteall1"};
    }
    void menuBar()
    {
        QFETCH(QString, menu);
        QFETCH(QString, title);
        QFETCH(QStringList, items);
        QFETCH(QStringList, names);
        auto* bar = child<QMenuBar>(QStringLiteral("MainMenu1"));
        // Compared as whole lists, so that an added, lost or moved menu or entry is noticed and
        // not just a changed text.
        QStringList titles;
        for (QAction* a : bar->actions())
            titles << a->text();
        QCOMPARE(titles, (QStringList{"&League", "&Team"}));
        auto* m = child<QMenu>(menu);
        QCOMPARE(m->title(), title);
        QStringList texts, objectNames;
        for (QAction* a : m->actions()) {
            texts << a->text();
            objectNames << a->objectName();
        }
        QCOMPARE(texts, items);
        QCOMPARE(objectNames, names);
    }

    void dialogsAreSetUp_data()
    {
        QTest::addColumn<QString>("trigger");
        // The mode is an enum of the toolkit; the metatype declarations near the top of the file
        // let it travel through the table.
        QTest::addColumn<toolkit::FileRequest::Mode>("mode");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("defaultExt");
        // Only the save dialog has a default extension. Opening takes a name as it was typed, so
        // its row has an empty one.
        QTest::newRow("SaveDialog1") << "Save" << toolkit::FileRequest::Mode::Save << kSaveTitle
                                     << "Veldor Picker League files|*.lea" << "lea";
        QTest::newRow("OpenDialog1") << "Open" << toolkit::FileRequest::Mode::Open << kOpenTitle
                                     << "Veldor Team Picker League files|*.lea" << "";
    }
    void dialogsAreSetUp()
    {
        QFETCH(QString, trigger);
        QFETCH(toolkit::FileRequest::Mode, mode);
        QFETCH(QString, title);
        QFETCH(QString, filter);
        QFETCH(QString, defaultExt);
        asker->answerFile(std::nullopt);
        button(trigger)->click();
        QCOMPARE(asker->fileRequests.size(), std::size_t(1));
        // A reference into the asker's own record, which stays good here because no further dialog
        // is asked for in this test.
        const toolkit::FileRequest& r = asker->fileRequests.front();
        QCOMPARE(r.mode, mode);
        QCOMPARE(r.title, title);
        QCOMPARE(r.filter, filter);
        QCOMPARE(r.defaultExt, defaultExt);
        QVERIFY(!r.mustExist);  // a typed name is accepted whether or not the file exists
        QCOMPARE(r.fileName, QString());
    }

    // --- handlers -------------------------------------------------------

    // Buttons and menu items share their handlers; a cancelled dialog does nothing.
    void buttonsAndMenuItemsShareHandlers_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<bool>("isMenuItem");
        QTest::addColumn<QString>("dialog");  // title of the dialog that is cancelled, or empty
        QTest::addColumn<QStringList>("rows");
        // The list starts with Aalst, and Genk waits in the edit box. Adding gives both names,
        // deleting gives none, and a cancelled dialog leaves Aalst alone.
        QTest::newRow("Add button") << "Add" << false << "" << QStringList{"Aalst", "Genk"};
        QTest::newRow("Add1 item") << "Add1" << true << "" << QStringList{"Aalst", "Genk"};
        QTest::newRow("Delete All button") << "Empty" << false << "" << QStringList{};
        QTest::newRow("Deleteall1 item") << "Deleteall1" << true << "" << QStringList{};
        QTest::newRow("Save button, cancelled") << "Save" << false << kSaveTitle << QStringList{"Aalst"};
        QTest::newRow("Save1 item, cancelled") << "Save1" << true << kSaveTitle << QStringList{"Aalst"};
        QTest::newRow("Open button, cancelled") << "Open" << false << kOpenTitle << QStringList{"Aalst"};
        QTest::newRow("Open1 item, cancelled") << "Open1" << true << kOpenTitle << QStringList{"Aalst"};
    }
    void buttonsAndMenuItemsShareHandlers()
    {
        QFETCH(QString, control);
        QFETCH(bool, isMenuItem);
        QFETCH(QString, dialog);
        QFETCH(QStringList, rows);
        typeAndAdd(QStringLiteral("Aalst"));
        edit()->setText(QStringLiteral("Genk"));
        // Only the rows that name a dialog get an answer. One queued for Add or Delete All would
        // stay unused and fail in cleanup().
        if (!dialog.isEmpty())
            asker->answerFile(std::nullopt);
        if (isMenuItem)
            action(control)->trigger();
        else
            button(control)->click();
        QCOMPARE(rowTexts(), rows);
        QStringList asked;
        for (const auto& r : asker->fileRequests)
            asked << r.title;
        // One dialog with the right title, or none at all: a control that ran its handler twice
        // would show here.
        QCOMPARE(asked, dialog.isEmpty() ? QStringList{} : QStringList{dialog});
        QCOMPARE(currentFile(), QString("<void>"));
        // The folder must still be empty, so a cancelled save has not left even an empty file
        // behind.
        QCOMPARE(QDir(dir->path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{});
        QVERIFY(asker->boxRequests.empty());
    }

    void typedRowsAreAddedAndSavedUnchanged_data()
    {
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QByteArrayList>("rows");
        QTest::addColumn<QByteArray>("file");
        // The three columns follow a name from what is typed to the stored bytes and on to the
        // file, where each row ends in a carriage return and a line feed. An empty name is a row
        // like any other and becomes a bare line end, while a list without rows becomes a file of
        // no bytes.
        QTest::newRow("same name twice") << QStringList{"Club Brugge", "Club Brugge"}
                                         << QByteArrayList{"Club Brugge", "Club Brugge"}
                                         << QByteArray("Club Brugge\r\nClub Brugge\r\n");
        QTest::newRow("empty name") << QStringList{""} << QByteArrayList{""} << QByteArray("\r\n");
        QTest::newRow("blanks belong to the name") << QStringList{"  Genk "} << QByteArrayList{"  Genk "}
                                                   << QByteArray("  Genk \r\n");
        QTest::newRow("typed accent as UTF-8") << QStringList{QString::fromUtf8("Li\xc3\xa8ge")}
                                               << QByteArrayList{"Li\xc3\xa8ge"} << QByteArray("Li\xc3\xa8ge\r\n");
        QTest::newRow("in the order added, not sorted") << QStringList{"Zulte", "anderlecht", "Beveren"}
                                                        << QByteArrayList{"Zulte", "anderlecht", "Beveren"}
                                                        << QByteArray("Zulte\r\nanderlecht\r\nBeveren\r\n");
        QTest::newRow("nothing added") << QStringList{} << QByteArrayList{} << QByteArray("");
    }
    void typedRowsAreAddedAndSavedUnchanged()
    {
        QFETCH(QStringList, typed);
        QFETCH(QByteArrayList, rows);
        QFETCH(QByteArray, file);
        for (const QString& text : typed) {
            // Spelled out instead of calling typeAndAdd(), because the focus is put in the edit
            // box first. Text and focus must both be left alone by the add, so the user can go on
            // typing.
            edit()->setText(text);
            edit()->setFocus();
            button(QStringLiteral("Add"))->click();
            QCOMPARE(edit()->text(), text);
            QCOMPARE(form->focusWidget(), edit());
        }
        QCOMPARE(rowBytes(), rows);
        asker->answerFile(path("out.lea"));
        button(QStringLiteral("Save"))->click();
        QCOMPARE(readFile(path("out.lea")), file);
        // A save through the button makes the written file the current one, unlike a save made
        // while closing.
        QCOMPARE(currentFile(), path("out.lea"));
        QCOMPARE(rowBytes(), rows);
        QVERIFY(asker->boxRequests.empty());
    }

    void openShowsFileOrderAndFullName()
    {
        // This row must be gone after opening: the file replaces the list and is not added to it.
        // The names are neither in alphabetical order nor in one case, so sorting of either kind
        // would show.
        typeAndAdd(QStringLiteral("old row"));
        writeFile("league.lea", "Zulte\r\nAnderlecht\r\nbeveren\r\n");
        openFile(path("league.lea"));
        QCOMPARE(rowTexts(), (QStringList{"Zulte", "Anderlecht", "beveren"}));
        QCOMPARE(currentFile(), path("league.lea"));
        auto* label = child<QLabel>(QStringLiteral("Label2"));
        QVERIFY(label->width() >= label->fontMetrics().horizontalAdvance(label->text()));
        QVERIFY(asker->boxRequests.empty());
    }

    void saveNameGetsTheDefaultExtension_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("written");
        // A name with an extension keeps it, even a foreign one such as .txt. Dots at the end
        // count as no extension: they are dropped and .lea is added. That is why "my.league."
        // becomes "my.league.lea", although what is left after dropping the dot looks as if it had
        // an extension.
        QTest::newRow("no extension") << "mine" << "mine.lea";
        QTest::newRow("blank in the name") << "my league" << "my league.lea";
        QTest::newRow("own extension kept") << "mine.lea" << "mine.lea";
        QTest::newRow("other extension kept") << "mine.txt" << "mine.txt";
        QTest::newRow("trailing dot") << "dot." << "dot.lea";
        QTest::newRow("trailing dots") << "dot..." << "dot.lea";
        QTest::newRow("dot inside, none at the end") << "my.league." << "my.league.lea";
    }
    void saveNameGetsTheDefaultExtension()
    {
        QFETCH(QString, typed);
        QFETCH(QString, written);
        typeAndAdd(QStringLiteral("Eupen"));
        asker->answerFile(path(typed));
        button(QStringLiteral("Save"))->click();
        // The folder must hold this one file, so a second one written under the name as typed
        // would fail the test.
        QCOMPARE(QDir(dir->path()).entryList(QDir::Files), QStringList{written});
        QCOMPARE(readFile(path(written)), QByteArray("Eupen\r\n"));
        QCOMPARE(currentFile(), path(written));
    }

    void deleteAllThenNoKeepsFileAndEmptyList()
    {
        const QByteArray content("Antwerp\r\nGent\r\n");
        writeFile("league.lea", content);
        openFile(path("league.lea"));
        // A name typed but not added. Delete All and closing must both leave it in the edit box.
        edit()->setText(QStringLiteral("Seraing"));
        button(QStringLiteral("Empty"))->click();
        QCOMPARE(rowTexts(), QStringList{});
        // Emptying the list does not let go of the file: it stays the current one, and its content
        // is checked further down.
        QCOMPARE(currentFile(), path("league.lea"));

        asker->answerBox(BoxAnswer::No);
        form->close();
        QVERIFY(!form->isVisible());
        QCOMPARE(asker->boxRequests.size(), std::size_t(1));
        const toolkit::BoxRequest& box = asker->boxRequests.front();
        QCOMPARE(box.kind, BoxKind::Confirmation);
        QCOMPARE(box.caption, QString("Confirm"));
        QCOMPARE(box.text, kQuestion);
        // Just Yes and No, without Cancel: the question offers no button for staying in the
        // editor.
        QCOMPARE(box.buttons, toolkit::BoxButtons(toolkit::Yes | toolkit::No));
        QCOMPARE(readFile(path("league.lea")), content);

        // Only hidden: everything is still there when it shows again.
        form->show();
        QCOMPARE(rowTexts(), QStringList{});
        QCOMPARE(edit()->text(), QString("Seraing"));
        QCOMPARE(currentFile(), path("league.lea"));
        typeAndAdd(QStringLiteral("Lommel"));
        // Closing again asks again, so it needs an answer of its own.
        asker->answerBox(BoxAnswer::No);
        form->close();
        form->show();
        QCOMPARE(rowTexts(), QStringList{"Lommel"});
    }

    void yesThenCancelWritesNothingAndCloses()
    {
        typeAndAdd(QStringLiteral("Lierse"));
        // Yes leads to the save dialog, and cancelling that one does not bring the editor back:
        // the window closes with the row unsaved on disk.
        asker->answerBox(BoxAnswer::Yes);
        asker->answerFile(std::nullopt);
        form->close();
        QVERIFY(!form->isVisible());
        QCOMPARE(asker->fileRequests.size(), std::size_t(1));
        QCOMPARE(asker->fileRequests.front().title, kSaveTitle);
        QCOMPARE(QDir(dir->path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{});
        QCOMPARE(currentFile(), QString("<void>"));
    }

    void yesThenNameSavesButKeepsTheCurrentFile()
    {
        writeFile("league.lea", "Antwerp\r\n");
        openFile(path("league.lea"));
        typeAndAdd(QStringLiteral("Gent"));
        asker->answerBox(BoxAnswer::Yes);
        asker->answerFile(path("closing"));
        form->close();
        QVERIFY(!form->isVisible());
        QCOMPARE(readFile(path("closing.lea")), QByteArray("Antwerp\r\nGent\r\n"));
        // The name given while closing is written to but does not become the current file.
        QCOMPARE(currentFile(), path("league.lea"));

        // The same save dialog serves the Save button.
        form->show();
        // Cancelled, because only the request counts: it must offer the name accepted while
        // closing, with the extension that was added to it.
        asker->answerFile(std::nullopt);
        button(QStringLiteral("Save"))->click();
        QCOMPARE(asker->fileRequests.back().fileName, path("closing.lea"));
    }

    void unreadableOpenChangesNothingSilently_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("dropped");
        for (const bool dropped : {false, true}) {
            const char* how = dropped ? "dropped" : "opened";
            // For missing.lea no file is made. folder.lea exists but is a folder, and long.lea can
            // be opened but holds a line above the limit.
            QTest::addRow("missing file, %s", how) << "missing.lea" << dropped;
            QTest::addRow("a folder, %s", how) << "folder.lea" << dropped;
            QTest::addRow("name over 4095 bytes, %s", how) << "long.lea" << dropped;
        }
    }
    void unreadableOpenChangesNothingSilently()
    {
        QFETCH(QString, name);
        QFETCH(bool, dropped);
        QVERIFY(QDir(dir->path()).mkdir("folder.lea"));
        // The first line is fine and the second has 4096 bytes, one too many. The list must not
        // end up with the good line alone: a file is taken as a whole or not at all.
        writeFile("long.lea", "Ok\r\n" + QByteArray(4096, 'x') + "\r\n");
        writeFile("good.lea", "Kortrijk\r\nMechelen\r\n");
        openFile(path("good.lea"));
        // A row that is in no file yet, so losing it by reloading good.lea would be noticed.
        typeAndAdd(QStringLiteral("Mol"));

        if (dropped)
            dropFile(name);  // taken: whether it can be read shows only on the drop
        else
            openFile(path(name));
        QCOMPARE(rowTexts(), (QStringList{"Kortrijk", "Mechelen", "Mol"}));
        QCOMPARE(currentFile(), path("good.lea"));
        QVERIFY(asker->boxRequests.empty());
    }

    // --- dropping a league file -----------------------------------------

    void droppedFileOpensLikeOpen_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("file");
        QTest::addColumn<Qt::KeyboardModifiers>("keys");
        // "changeform" stands for the form itself; the other names are controls inside it. The
        // table covers the places where a user is likely to let go of the file, and each must have
        // the same effect.
        QTest::newRow("on the window") << "changeform" << "league.lea" << Qt::KeyboardModifiers();
        QTest::newRow("on the list") << "Nieuwlist" << "league.lea" << Qt::KeyboardModifiers();
        QTest::newRow("on a button") << "Save" << "league.lea" << Qt::KeyboardModifiers();
        QTest::newRow("on the edit box") << "Edit1" << "league.lea" << Qt::KeyboardModifiers();
        QTest::newRow("upper-case extension") << "changeform" << "LEAGUE.LEA" << Qt::KeyboardModifiers();
        QTest::newRow("blank in the name") << "changeform" << "my league.Lea" << Qt::KeyboardModifiers();
        // Shift asks the file manager for a move; the file must stay where it is.
        QTest::newRow("Shift held, still a copy") << "changeform" << "league.lea"
                                                  << Qt::KeyboardModifiers(Qt::ShiftModifier);
    }
    void droppedFileOpensLikeOpen()
    {
        QFETCH(QString, target);
        QFETCH(QString, file);
        QFETCH(Qt::KeyboardModifiers, keys);
        // child() searches below the form and cannot return the form itself, hence the special
        // case.
        QWidget* receiver = target == "changeform" ? form.get() : child<QWidget>(target);
        // A scroll area gets its drag events on the viewport, so a drag sent to the list widget
        // itself would not test what happens under the mouse.
        if (auto* view = qobject_cast<QAbstractScrollArea*>(receiver))
            receiver = view->viewport();
        // Leaves "old row" in the list, where the file must replace it, and in the edit box, where
        // it must stay.
        typeAndAdd(QStringLiteral("old row"));
        writeFile(file, "Zulte\r\nAnderlecht\r\nbeveren\r\n");

        // A file manager also offers the name as text; the edit box must not take it.
        const auto mime = filesMime({file});
        mime->setText(path(file));
        QCOMPARE(dragAndDrop(receiver, *mime, Qt::CopyAction | Qt::MoveAction, keys), Qt::CopyAction);
        QCOMPARE(rowTexts(), (QStringList{"Zulte", "Anderlecht", "beveren"}));
        QCOMPARE(currentFile(), path(file));
        QCOMPARE(edit()->text(), QString("old row"));
        auto* label = child<QLabel>(QStringLiteral("Label2"));
        QVERIFY(label->width() >= label->fontMetrics().horizontalAdvance(label->text()));
        // Reading the file back shows that it was not moved away: readFile() would give
        // "<missing>".
        QCOMPARE(readFile(path(file)), QByteArray("Zulte\r\nAnderlecht\r\nbeveren\r\n"));
        QVERIFY(asker->fileRequests.empty());
        QVERIFY(asker->boxRequests.empty());
    }

    // A dropped file is not a name accepted in a dialog: neither dialog
    // opens with it afterwards.
    void dropLeavesTheDialogsAlone()
    {
        writeFile("opened.lea", "Aalst\r\n");
        writeFile("dropped.lea", "Genk\r\n");
        openFile(path("opened.lea"));
        dropFile("dropped.lea");
        QCOMPARE(currentFile(), path("dropped.lea"));
        asker->answerFile(std::nullopt);
        button(QStringLiteral("Open"))->click();
        asker->answerFile(std::nullopt);
        button(QStringLiteral("Save"))->click();
        // Counts the opening through openFile() as well, so the two cancelled dialogs are entries
        // 1 and 2. Open offers the file accepted in it earlier, and Save, where nothing was
        // accepted, offers none.
        QCOMPARE(asker->fileRequests.size(), std::size_t(3));
        QCOMPARE(asker->fileRequests[1].fileName, path("opened.lea"));
        QCOMPARE(asker->fileRequests[2].fileName, QString());
        QCOMPARE(rowTexts(), QStringList{"Genk"});
    }

    void dragIsRefused_data()
    {
        QTest::addColumn<QStringList>("files");  // in the temporary folder
        QTest::addColumn<QString>("url");        // instead of files, when set
        QTest::addColumn<Qt::DropActions>("actions");
        const Qt::DropActions any = Qt::CopyAction | Qt::MoveAction;
        // What is accepted is a single local file whose name ends in .lea, offered for copying.
        // Each row breaks one of these conditions, for example "a.leag", whose extension merely
        // begins like the right one, or the web address, which ends in .lea but is no local file.
        QTest::newRow("two league files") << QStringList{"a.lea", "b.lea"} << "" << any;
        QTest::newRow("a league and a text file") << QStringList{"a.lea", "b.txt"} << "" << any;
        QTest::newRow("a text file") << QStringList{"a.txt"} << "" << any;
        QTest::newRow("extension only inside") << QStringList{"a.lea.txt"} << "" << any;
        QTest::newRow("longer extension") << QStringList{"a.leag"} << "" << any;
        QTest::newRow("no file at all") << QStringList{} << "" << any;
        QTest::newRow("a web address") << QStringList{} << "https://example.org/a.lea" << any;
        QTest::newRow("only a move offered") << QStringList{"a.lea"} << "" << Qt::DropActions(Qt::MoveAction);
    }
    void dragIsRefused()
    {
        QFETCH(QStringList, files);
        QFETCH(QString, url);
        QFETCH(Qt::DropActions, actions);
        // The files are really there, so a refusal cannot come from a missing file.
        for (const QString& name : files)
            writeFile(name, "Dropped\r\n");
        auto mime = filesMime(files);
        if (!url.isEmpty())
            mime->setUrls({QUrl(url)});
        // Plain text is offered as well. The form and the list must not take the drag on account
        // of it.
        mime->setText(QStringLiteral("Dropped"));
        typeAndAdd(QStringLiteral("Kept"));

        QCOMPARE(dragAndDrop(form.get(), *mime, actions), Qt::IgnoreAction);
        QCOMPARE(dragAndDrop(list()->viewport(), *mime, actions), Qt::IgnoreAction);
        // A drop that comes anyway is refused as well.
        QDropEvent drop(QPointF(10, 10), actions, mime.get(), Qt::LeftButton, Qt::NoModifier);
        // Sent without the enter and move events that come before a normal drop, so the drop
        // handler has to do its own check and cannot lean on the earlier refusal.
        QCoreApplication::sendEvent(form.get(), &drop);
        QVERIFY(!drop.isAccepted());
        QCOMPARE(rowTexts(), QStringList{"Kept"});
        QCOMPARE(currentFile(), QString("<void>"));
    }

    // Dragged text still lands in the edit box.
    void textDropStaysWithTheEditBox()
    {
        QMimeData mime;
        mime.setText(QStringLiteral("Lokeren"));
        edit()->clear();
        // Whether the edit box copies or moves the text is left open; it only has to take it. The
        // form's handling of files must not get in the way.
        QVERIFY(dragAndDrop(edit(), mime) != Qt::IgnoreAction);
        QCOMPARE(edit()->text(), QString("Lokeren"));
        QCOMPARE(rowTexts(), QStringList{});
        QCOMPARE(currentFile(), QString("<void>"));
    }

    // --- removing one team ----------------------------------------------

    void removeTakesExactlyTheSelectedRow_data()
    {
        QTest::addColumn<bool>("byMenu");
        QTest::addColumn<int>("selected");  // -1: none
        QTest::addColumn<int>("current");   // the row with the focus
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<int>("selectedAfter");
        const QString a("Aalst"), b("Beveren"), c("Club Brugge");
        // The selected row is removed wherever the focus is. The selection then stays on the same
        // number, or moves to the new last row if that number is gone: after removing row 3 of 4,
        // row 2 is selected.
        for (const bool byMenu : {false, true}) {
            const char* how = byMenu ? "Remove team" : "Delete key";
            QTest::addRow("%s, first row", how) << byMenu << 0 << 0 << QStringList{b, c, c} << 0;
            QTest::addRow("%s, middle row", how) << byMenu << 1 << 1 << QStringList{a, c, c} << 1;
            // Of two equal names only the selected one goes.
            QTest::addRow("%s, one of two equal", how) << byMenu << 2 << 2 << QStringList{a, b, c} << 2;
            QTest::addRow("%s, last row", how) << byMenu << 3 << 3 << QStringList{a, b, c} << 2;
            QTest::addRow("%s, focus on another row", how) << byMenu << 1 << 3 << QStringList{a, c, c} << 1;
            QTest::addRow("%s, none selected", how) << byMenu << -1 << 1 << QStringList{a, b, c, c} << -1;
        }
    }
    void removeTakesExactlyTheSelectedRow()
    {
        QFETCH(bool, byMenu);
        QFETCH(int, selected);
        QFETCH(int, current);
        QFETCH(QStringList, rows);
        QFETCH(int, selectedAfter);
        for (const char* name : {"Aalst", "Beveren", "Club Brugge", "Club Brugge"})
            typeAndAdd(QString::fromLatin1(name));
        list()->setFocus();
        // Goes last, after the rows are added and the focus is on the list, so nothing changes the
        // selection before the row is removed.
        selectRow(selected, current);

        if (byMenu) {
            QMenu* menu = openContextMenu();
            QVERIFY(menu->isVisible());
            QAction* remove = action(QStringLiteral("Remove1"));
            QCOMPARE(menu->actions(), QList<QAction*>{remove});
            QCOMPARE(remove->text(), QString("Remove team"));
            // Without a selection the entry is still in the menu, but greyed out.
            QCOMPARE(remove->isEnabled(), selected >= 0);
            // Clicks where the entry is drawn, so a disabled one is tried as well and must leave
            // the rows alone.
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(remove).center());
            menu->close();
        } else {
            QTest::keyClick(list(), Qt::Key_Delete);
        }
        QCOMPARE(rowTexts(), rows);
        QCOMPARE(selectedRow(), selectedAfter);
        QCOMPARE(currentFile(), QString("<void>"));
        QVERIFY(asker->boxRequests.empty());
    }

    // The row that takes the place of a removed one is selected, so Delete
    // pressed again goes on down the list and then up from its end.
    void repeatedDeleteEmptiesTheList()
    {
        for (const char* name : {"A", "B", "C", "D"})
            typeAndAdd(QString::fromLatin1(name));
        list()->setFocus();
        selectRow(1);
        // One state for each key press: B goes, then C, then D, which leaves A as the only row and
        // selected. The fourth press empties the list and the fifth has nothing to remove.
        const QList<QStringList> after{{"A", "C", "D"}, {"A", "D"}, {"A"}, {}, {}};
        for (const QStringList& rows : after) {
            QTest::keyClick(list(), Qt::Key_Delete);
            QCOMPARE(rowTexts(), rows);
        }
        QCOMPARE(selectedRow(), -1);
        QVERIFY(!openContextMenu()->actions().front()->isEnabled());
        QVERIFY(asker->boxRequests.empty());
    }

    void deleteInTheEditBoxDeletesText()
    {
        typeAndAdd(QStringLiteral("Aalst"));
        typeAndAdd(QStringLiteral("Genk"));
        selectRow(1);
        edit()->setFocus();
        edit()->setCursorPosition(0);
        // The key must go to the control with the focus. Row 1 is selected all the while, so it
        // would be the one to vanish if the list took the key.
        QTest::keyClick(edit(), Qt::Key_Delete);
        QCOMPARE(edit()->text(), QString("enk"));
        QCOMPARE(rowTexts(), (QStringList{"Aalst", "Genk"}));
        QCOMPARE(selectedRow(), 1);
    }

    void savingAgainOverwritesWithoutQuestion()
    {
        // Longer than the three short rows that replace it, so a file that was overwritten but not
        // cut to length would keep a tail of the old text.
        writeFile("x.lea", "a much longer old content\r\nthat must go\r\n");
        for (const char* name : {"A", "B", "C"})
            typeAndAdd(QString::fromLatin1(name));
        asker->answerFile(path("x.lea"));
        button(QStringLiteral("Save"))->click();
        QCOMPARE(readFile(path("x.lea")), QByteArray("A\r\nB\r\nC\r\n"));

        button(QStringLiteral("Empty"))->click();
        typeAndAdd(QStringLiteral("D"));
        asker->answerFile(path("x.lea"));
        button(QStringLiteral("Save"))->click();
        QCOMPARE(asker->fileRequests.size(), std::size_t(2));
        QCOMPARE(asker->fileRequests[1].fileName, path("x.lea"));
        QCOMPARE(readFile(path("x.lea")), QByteArray("D\r\n"));
        QVERIFY(asker->boxRequests.empty());
    }

    void eachDialogRemembersOnlyItsOwnName()
    {
        writeFile("opened.lea", "Aalst\r\n");
        // Given without an extension on purpose: what the dialog remembers is the name actually
        // written, saved.lea.
        asker->answerFile(path("saved"));
        button(QStringLiteral("Save"))->click();
        openFile(path("opened.lea"));
        asker->answerFile(std::nullopt);
        button(QStringLiteral("Save"))->click();
        asker->answerFile(std::nullopt);
        button(QStringLiteral("Open"))->click();

        // Each dialog opens with the name last accepted in it, and only that.
        QStringList prefilled;
        for (const auto& r : asker->fileRequests)
            prefilled << (r.title == kSaveTitle ? "save: " : "open: ") + r.fileName;
        QCOMPARE(prefilled, (QStringList{"save: ", "open: ", "save: " + path("saved.lea"),
                                         "open: " + path("opened.lea")}));
    }

    void saveFailureIsShownAndChangesNothing_data()
    {
        QTest::addColumn<bool>("onClosing");
        QTest::newRow("Save button") << false;
        QTest::newRow("closing, Yes") << true;
    }
    void saveFailureIsShownAndChangesNothing()
    {
        QFETCH(bool, onClosing);
        writeFile("good.lea", "Kortrijk\r\n");
        openFile(path("good.lea"));
        typeAndAdd(QStringLiteral("Mol"));
        // Creating the file fails because its folder does not exist, and saving must not create
        // that folder.
        const QString target = path("no such folder/x.lea");

        if (onClosing) {
            // In the order in which closing asks: save or not, the file name, then the error
            // message.
            asker->answerBox(BoxAnswer::Yes);
            asker->answerFile(target);
            asker->answerBox(BoxAnswer::Ok);
            form->close();
            QVERIFY(!form->isVisible());
            form->show();
        } else {
            asker->answerFile(target);
            asker->answerBox(BoxAnswer::Ok);
            button(QStringLiteral("Save"))->click();
        }
        QVERIFY(!asker->boxRequests.empty());
        // The last box, since on closing the question whether to save comes before the error.
        const toolkit::BoxRequest& box = asker->boxRequests.back();
        QCOMPARE(box.kind, BoxKind::Error);
        QCOMPARE(box.caption, QString("Error"));
        QCOMPARE(box.text, "Cannot create file " + target);
        QCOMPARE(box.buttons, toolkit::BoxButtons(toolkit::Ok));
        // A failed save leaves the label on the file opened before, and the typed row in the list.
        QCOMPARE(currentFile(), path("good.lea"));
        QCOMPARE(rowTexts(), (QStringList{"Kortrijk", "Mol"}));
        QVERIFY(!QFile::exists(target));
    }

    void nonUtf8NamesSurviveOpenAndSave()
    {
        // 0xe8 and 0xfc are è and ü in Windows-1252. As UTF-8 the file would be invalid, so a
        // detour through decoded text could replace these bytes; saving has to give back the very
        // same ones.
        const QByteArray content("Li\xe8ge\r\nSint-Truiden\r\nZ\xfc" "rich\r\n");
        writeFile("cp1252.lea", content);
        openFile(path("cp1252.lea"));
        QCOMPARE(rowBytes(), (QByteArrayList{"Li\xe8ge", "Sint-Truiden", "Z\xfc" "rich"}));
        // Shown decoded, kept as bytes.
        QCOMPARE(rowTexts().front(), QString::fromUtf8("Li\xc3\xa8ge"));
        asker->answerFile(path("copy.lea"));
        button(QStringLiteral("Save"))->click();
        QCOMPARE(readFile(path("copy.lea")), content);
    }

    // A typed name takes the encoding of the league it joins, so a file made
    // on Windows keeps one encoding; what cannot be written there is UTF-8,
    // and the user is told.
    void typedNamesFollowTheLeaguesEncoding_data()
    {
        // The bytes are written as hex escapes, and such an escape runs on for as long as hex
        // digits follow. In the row for Łódź the literal has to be split after \xb3, or the letter
        // d would be read as part of the number.
        QTest::addColumn<QByteArray>("file");  // what the list was opened from
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("stored");
        // One name that is not valid UTF-8 settles the encoding for the whole league. Zürich is
        // stored with the single byte 0xfc, so the new name gets 0xe8 for its è.
        QTest::newRow("windows-1252 list, Liège") << QByteArray("Z\xfc" "rich\r\nGenk\r\n")
                                                 << QString::fromUtf8("Liège") << QByteArray("Li\xe8ge");
        QTest::newRow("windows-1252 list, the 0x80 row") << QByteArray("Z\xfc" "rich\r\n")
                                                        << QString::fromUtf8("€ Šž") << QByteArray("\x80 \x8a\x9e");
        // No Windows-1252 byte for Ł: the name is kept whole, in UTF-8.
        QTest::newRow("windows-1252 list, Łódź") << QByteArray("Genk\r\nZ\xfc" "rich\r\n")
                                                << QString::fromUtf8("Łódź")
                                                << QByteArray("\xc5\x81\xc3\xb3" "d\xc5\xba");
        QTest::newRow("utf-8 list, Liège") << QByteArray("Z\xc3\xbc" "rich\r\n") << QString::fromUtf8("Liège")
                                          << QByteArray("Li\xc3\xa8ge");
        // Plain ASCII reads the same in both encodings and decides nothing, so the typed name is
        // stored as UTF-8.
        QTest::newRow("ascii list, Liège") << QByteArray("Genk\r\n") << QString::fromUtf8("Liège")
                                          << QByteArray("Li\xc3\xa8ge");
        QTest::newRow("empty list, Liège") << QByteArray() << QString::fromUtf8("Liège")
                                          << QByteArray("Li\xc3\xa8ge");
    }
    void typedNamesFollowTheLeaguesEncoding()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, typed);
        QFETCH(QByteArray, stored);
        writeFile("league.lea", file);
        openFile(path("league.lea"));
        typeAndAdd(typed);
        QCOMPARE(rowBytes().constLast(), stored);
        QCOMPARE(rowTexts().constLast(), typed);
        // Adding asks nothing and reports nothing.
        QCOMPARE(asker->boxRequests.size(), std::size_t(0));
        // The names read from the file keep their bytes.
        asker->answerFile(path("saved.lea"));
        button(QStringLiteral("Save"))->click();
        // Old bytes, new name, line end: neither opening nor adding may convert the names that
        // were there before.
        QCOMPARE(readFile(path("saved.lea")), file + stored + "\r\n");
    }

    // Each "+" shows the row it added, and leaves the selection alone.
    void addScrollsTheNewRowIntoView()
    {
        typeAndAdd(QStringLiteral("Team 1"));
        // Sets the current row and the selection to the first team, the state that must still hold
        // after 39 more rows.
        list()->setCurrentIndex(list()->model()->index(0, 0));
        for (int k = 2; k <= 40; ++k) {
            typeAndAdd(QStringLiteral("Team %1").arg(k));
            // Asked for after each add, because the rectangle depends on how far the list is
            // scrolled at that moment.
            const QRect row = list()->visualRect(list()->model()->index(k - 1, 0));
            QVERIFY2(list()->viewport()->rect().contains(row), qPrintable(QString("row %1 out of view").arg(k)));
        }
        QCOMPARE(list()->selectedRows(), std::vector<std::size_t>{0});
        QCOMPARE(list()->currentIndex().row(), 0);
        // Shows that the rows did not all fit. Without scrolling, the checks in the loop would
        // prove nothing.
        QVERIFY(list()->verticalScrollBar()->value() > 0);
    }

    // A long current-file name is shortened in the middle: the file's own
    // name stays in view and the label ends inside the window.
    void longCurrentFileIsElidedInTheMiddle()
    {
        QString folder = dir->path();
        // Six long folder names make the path far wider than the label's room, whatever the
        // temporary folder is called.
        for (int k = 0; k < 6; ++k)
            folder += QStringLiteral("/a folder with a long name %1").arg(k);
        QVERIFY(QDir().mkpath(folder));
        const QString full = folder + QStringLiteral("/belgium first division.lea");
        {
            // Lives in its own scope so that it is closed and written out before the editor reads
            // it.
            QFile league(full);
            QVERIFY(league.open(QIODevice::WriteOnly));
            league.write("Genk\r\n");
        }
        openFile(full);
        auto* label = child<QLabel>(QStringLiteral("Label2"));
        const QString shown = label->text();
        // The character is the ellipsis. The two checks after this one hold its place: the end of
        // the file name and the start of the path must both survive, so it stands somewhere
        // between them.
        QVERIFY2(shown.contains(QChar(0x2026)), qPrintable(shown));
        QVERIFY2(shown.endsWith(QStringLiteral("division.lea")), qPrintable(shown));
        QVERIFY2(shown.startsWith(dir->path().left(4)), qPrintable(shown));
        QVERIFY(label->x() + label->width() <= child<QWidget>(QStringLiteral("client"))->width());
        QVERIFY(label->width() >= label->fontMetrics().horizontalAdvance(shown));
        // Read out whole.
        QAccessibleInterface* read = QAccessible::queryAccessibleInterface(label);
        QVERIFY(read && read->textInterface());
        // The label's own text is the shortened one, so name and text for a screen reader have to
        // come from the full path instead.
        QCOMPARE(read->text(QAccessible::Name), full);
        QCOMPARE(read->textInterface()->text(0, read->textInterface()->characterCount()), full);

        // A short name is shown whole again.
        writeFile("short.lea", "Genk\r\n");
        openFile(path("short.lea"));
        QCOMPARE(currentFile(), path("short.lea"));
        // The interface fetched earlier must follow the label and not keep the long path.
        QCOMPARE(read->text(QAccessible::Name), path("short.lea"));
    }

    void tooLongNameReachesTheUnhandledBox_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("4095 bytes") << QString(4095, 'x') << true;
        QTest::newRow("4096 bytes") << QString(4096, 'x') << false;
        // The limit is on the stored bytes. Aalst is plain ASCII, so the typed name becomes UTF-8,
        // with two bytes for each è: 2048 letters are 4096 bytes, one too many.
        QTest::newRow("4096 bytes in 2048 letters") << QString(2048, QChar(0xe8)) << false;
        QTest::newRow("4095 bytes in 2048 letters") << QString(2047, QChar(0xe8)) + 'x' << true;
    }
    void tooLongNameReachesTheUnhandledBox()
    {
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        typeAndAdd(QStringLiteral("Aalst"));
        // A name that fits opens no box, so an answer queued for it would be left over and fail in
        // cleanup().
        if (!accepted)
            asker->answerBox(BoxAnswer::Ok);
        typeAndAdd(typed);
        // Aalst is there in both cases. A refused name must not leave a partial row behind.
        QCOMPARE(list()->list().count(), std::size_t(accepted ? 2 : 1));
        QCOMPARE(asker->boxRequests.size(), std::size_t(accepted ? 0 : 1));
        if (!accepted) {
            const toolkit::BoxRequest& box = asker->boxRequests.front();
            QCOMPARE(box.caption, QString("Veldor Team Picker"));
            QCOMPARE(box.kind, BoxKind::Error);
            QCOMPARE(box.buttons, toolkit::BoxButtons(toolkit::Ok));
            QVERIFY(box.text.contains("4095"));
        }
    }

    // Writes the editor with its list's context menu open, for the
    // documentation, when asked to: TEAMPICKER_EDITOR_MENU_SCREENSHOT=/path/x.png
    void contextMenuScreenshot()
    {
        // An ordinary run has no such variable, so the test is skipped and writes no picture.
        const QString target = qEnvironmentVariable("TEAMPICKER_EDITOR_MENU_SCREENSHOT");
        if (target.isEmpty())
            QSKIP("TEAMPICKER_EDITOR_MENU_SCREENSHOT not set");
        writeFile("belgium first division.lea",
                  "Anderlecht\r\nClub Brugge\r\nStandard Luik\r\nAA Gent\r\nKRC Genk\r\nAntwerp\r\n"
                  "Cercle Brugge\r\nKV Mechelen\r\nSint-Truiden\r\nOH Leuven\r\nKV Kortrijk\r\nEupen\r\n");
        dropFile("belgium first division.lea");
        edit()->setText(QStringLiteral("Zulte Waregem"));
        list()->setFocus();
        // Selects KRC Genk, so the menu opens at that row with its entry enabled.
        selectRow(4);
        QMenu* menu = openContextMenu();
        QVERIFY(menu->isVisible());

        // The menu is a window of its own: paint it over the editor where it stands.
        const QPoint origin = form->mapToGlobal(QPoint(0, 0));
        const QRect formRect(QPoint(0, 0), form->size());
        // The menu's position is on the screen, so the form's origin is taken off to get a place
        // in the picture.
        const QRect menuRect(menu->pos() - origin, menu->size());
        // Large enough for both. With a form 379 wide and a menu 100 wide that starts at 320, the
        // picture is 420 wide.
        QImage shot(formRect.united(menuRect).size(), QImage::Format_ARGB32);
        // A new image has undefined content, and the corners outside form and menu are painted by
        // nothing else.
        shot.fill(Qt::white);
        QPainter painter(&shot);
        painter.drawPixmap(0, 0, form->grab());
        painter.drawPixmap(menuRect.topLeft(), menu->grab());
        painter.end();
        QVERIFY(shot.save(target));
    }

    // --- closing --------------------------------------------------------

    void questionComesOnEveryClosing_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<BoxAnswer>("answer");
        // "close" and "reject" stand for calls on the form, anything else for a button's name. A
        // box that is closed without an answer counts like No: the window still closes and no save
        // dialog appears.
        QTest::newRow("Close button, No") << "BitBtn1" << BoxAnswer::No;
        QTest::newRow("close control, No") << "close" << BoxAnswer::No;
        QTest::newRow("reject, No") << "reject" << BoxAnswer::No;
        QTest::newRow("Close button, box closed") << "BitBtn1" << BoxAnswer::Cancel;
        QTest::newRow("close control, box closed") << "close" << BoxAnswer::Cancel;
    }
    void questionComesOnEveryClosing()
    {
        QFETCH(QString, how);
        QFETCH(BoxAnswer, answer);
        // init() has shown the form already. It is hidden so that exec() can show it modally, and
        // hiding alone must not bring up the question: the count of boxes below would be off by
        // one.
        form->hide();
        const auto act = [&] {
            if (how == "close")
                form->close();
            else if (how == "reject")
                form->reject();
            else
                button(how)->click();
        };
        // Twice: the question comes also when nothing changed since the last time.
        for (std::size_t round = 1; round <= 2; ++round) {
            asker->answerBox(answer);
            QVERIFY2(execAndClose(act), "the window did not close");
            QVERIFY(!form->isVisible());
            // One box for each closing. The total grows with the rounds, as the asker keeps its
            // record between them.
            QCOMPARE(asker->boxRequests.size(), round);
            QCOMPARE(asker->boxRequests.back().text, kQuestion);
        }
        QVERIFY(asker->fileRequests.empty());
    }

    void realConfirmationBox()
    {
        // The one test that uses the real message box. It needs an editor of its own, since the
        // one from init() is tied to the scripted asker.
        toolkit::QtAsker real;
        Tchangeform editor(real);
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));

        // Filled in while the box is open and compared only after it has closed. A comparison that
        // failed inside the callback would return before the click on No and leave the box
        // standing.
        QString caption, text;
        QStringList buttons;
        bool seen = false;
        // Set up before close(), which blocks while the box is open; the callback runs in the
        // event loop of the box.
        QTimer::singleShot(0, [&] {
            QWidget* box = nullptr;
            // Keeps trying for a while, as the box may not be up yet when the timer fires. The
            // object name makes sure that the active window is the message box and no other one.
            QTRY_VERIFY((box = QApplication::activeModalWidget()) && box->objectName() == "MessageBox");
            seen = true;
            caption = box->windowTitle();
            text = box->findChild<QLabel*>("message")->text();
            auto found = box->findChildren<QPushButton*>();
            // findChildren() does not return the buttons by their place on screen, so they are
            // sorted from left to right to check the order the user sees.
            std::sort(found.begin(), found.end(), [](auto* a, auto* b) { return a->x() < b->x(); });
            for (auto* b : found)
                buttons << b->text();
            // Ends the box, which lets editor.close() return.
            box->findChild<QPushButton*>("no")->click();
        });
        editor.close();
        // Without this a closing that asked nothing would be reported only as wrong texts.
        QVERIFY(seen);
        QCOMPARE(caption, QString("Confirm"));
        QCOMPARE(text, kQuestion);
        QCOMPARE(buttons, (QStringList{"&Yes", "&No"}));
        QVERIFY(!editor.isVisible());
    }
};

QTEST_MAIN(ChangeformTest)
#include "change_test.moc"
