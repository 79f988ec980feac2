// SPDX-License-Identifier: GPL-3.0-or-later
// The league editor on the real form, shared by its test files: every dialog
// and box is answered through the scripted seam, files live in a fresh
// temporary folder.
#pragma once

#include "forms/change.h"

#include "league/teamlist.h"
#include "support/child.h"
#include "support/filedrag.h"
#include "support/ink.h"
#include "support/scriptedasker.h"
#include "toolkit/accessible.h"
#include "toolkit/controls/listbox.h"
#include "toolkit/controls/statusbar.h"
#include "toolkit/guard.h"
#include "toolkit/questions/qtasker.h"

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

// Makes these types known to QVariant, which is how QTest carries the columns of a data table to
// QFETCH.
Q_DECLARE_METATYPE(toolkit::BoxAnswer)
Q_DECLARE_METATYPE(toolkit::FileRequest::Mode)
Q_DECLARE_METATYPE(Qt::DropActions)

namespace {
// Compared word for word with what the form asks, so a change of wording in the form has to be
// made here too.
const QString kQuestion = QStringLiteral("Do you want to save the current league");
const QString kSaveTitle = QStringLiteral("Save your own LEAGUE files");
const QString kOpenTitle = QStringLiteral("Open a League file");
}  // namespace

// Gives each test, and each row of a data table, its own folder, scripted asker and visible form.
// init() builds them and cleanup() takes them down and checks the script. A test queues its
// answers first and then acts on the form, because the form asks for them during the click or the
// closing. The helpers look controls up by object name, so renaming one in the form breaks the
// lookup here.
class ChangeFixture : public QObject {
    Q_OBJECT

protected:
    // Members are destroyed in reverse order: the form goes before the asker it was built on, and
    // the folder goes last.
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<ScriptedAsker> asker_;
    std::unique_ptr<Tchangeform> form_;

    template <typename T>
    T* child(const QString& name) const
    {
        // The leading :: is needed: without it the name would mean this member template and not
        // the free function. The form owns what is returned, so the pointer must not be kept past
        // cleanup().
        return ::child<T>(*form_, name);
    }
    QPushButton* button(const QString& name) const { return child<QPushButton>(name); }
    QAction* action(const QString& name) const { return child<QAction>(name); }
    toolkit::ListBox* list() const { return child<toolkit::ListBox>(QStringLiteral("Nieuwlist")); }
    QLineEdit* edit() const { return child<QLineEdit>(QStringLiteral("Edit1")); }
    // The whole name, as assistive technology reads it: a long one is shown
    // shortened in the middle, and how long is too long depends on the fonts.
    QString currentFile() const
    {
        const QLabel* label = child<QLabel>(QStringLiteral("Label2"));
        // An invalid value means that the property was never set on the label; its text is then
        // taken as the whole name.
        const QVariant whole = label->property("toolkit_wholeText");
        return whole.isValid() ? whole.toString() : label->text();
    }

    // Reads the team list behind the control byte by byte, where rowTexts() reads what the model
    // displays. An accented letter shows the difference: "è" is two bytes here and one character
    // there.
    QByteArrayList rowBytes() const
    {
        QByteArrayList out;
        const league::TeamList& teams = list()->list();
        // The size is passed along, so the name needs no closing zero and any zero byte inside it
        // would be kept.
        for (std::size_t i = 0; i < teams.count(); ++i)
            out << QByteArray(teams.get(i).data(), static_cast<qsizetype>(teams.get(i).size()));
        return out;
    }
    QStringList rowTexts() const
    {
        QStringList out;
        auto* model = list()->model();
        for (int r = 0; r < model->rowCount(); ++r)
            out << model->data(model->index(r, 0)).toString();
        return out;
    }

    QString path(const QString& name) const { return dir_->filePath(name); }
    void writeFile(const QString& name, const QByteArray& bytes) const
    {
        // Opened without the Text flag, so line ends reach the disk exactly as given. The file is
        // closed when the function returns, before the form reads it.
        QFile file(path(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), bytes.size());
    }
    static QByteArray readFile(const QString& fullName)
    {
        QFile file(fullName);
        // The marker keeps a file that cannot be opened apart from an empty one, which gives an
        // empty array.
        if (!file.open(QIODevice::ReadOnly))
            return QByteArray("<missing>");
        return file.readAll();
    }

    void typeAndAdd(const QString& text)
    {
        // The text stays in the edit box after the row is added, and several tests count on that.
        edit()->setText(text);
        button(QStringLiteral("Add"))->click();
    }
    // Opens a league file through the Open button, answering its dialog.
    void openFile(const QString& fullName)
    {
        // The answer has to be waiting before the click, because the dialog is asked for while the
        // click is handled.
        asker_->answerFile(fullName);
        button(QStringLiteral("Open"))->click();
    }

    std::unique_ptr<QMimeData> filesMime(const QStringList& names) const
    {
        QStringList fullNames;
        for (const QString& name : names)
            fullNames << path(name);
        return filedrag::filesMime(fullNames);
    }
    static Qt::DropAction dragAndDrop(QWidget* target, const QMimeData& mime,
                                      Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction,
                                      Qt::KeyboardModifiers keys = Qt::NoModifier)
    {
        return filedrag::dragAndDrop(target, mime, actions, keys);
    }
    // Expects the drop to be taken as a copy. That says nothing about whether the file could be
    // read.
    void dropFile(const QString& name) { QCOMPARE(dragAndDrop(form_.get(), *filesMime({name})), Qt::CopyAction); }

    // Selects a row (none for -1) and puts the focus on `current`.
    void selectRow(int selected, int current)
    {
        QItemSelectionModel* selection = list()->selectionModel();
        selection->clearSelection();
        if (selected >= 0)
            selection->select(list()->model()->index(selected, 0), QItemSelectionModel::Select);
        // NoUpdate moves the current row without touching the selection, so the two can differ:
        // selectRow(-1, 2) selects nothing and puts the focus on row 2.
        selection->setCurrentIndex(list()->model()->index(current, 0), QItemSelectionModel::NoUpdate);
    }
    void selectRow(int row) { selectRow(row, row); }
    int selectedRow() const
    {
        const std::vector<std::size_t> rows = list()->selectedRows();
        // With several rows selected this gives the first one in the list's own order.
        return rows.empty() ? -1 : static_cast<int>(rows.front());
    }
    // Right-clicks the list, on the selected row if there is one, and returns
    // the menu that opened.
    QMenu* openContextMenu()
    {
        const int row = selectedRow();
        // Without a selection the click lands 5 pixels in from the left and bottom edges of the
        // viewport, below the rows of a short list.
        const QPoint at = row < 0 ? QPoint(5, list()->viewport()->height() - 5)
                                  : list()->visualRect(list()->model()->index(row, 0)).center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, list()->viewport()->mapToGlobal(at));
        QCoreApplication::sendEvent(list()->viewport(), &event);
        return child<QMenu>(QStringLiteral("listMenu"));
    }

    // Runs the form modally, lets `act` close it, and fails instead of
    // hanging when the form does not close.
    bool execAndClose(const std::function<void()>& act)
    {
        // Set only by the watchdog, so it tells a forced end from a normal closing.
        bool stuck = false;
        QTimer watchdog;
        watchdog.setSingleShot(true);
        connect(&watchdog, &QTimer::timeout, form_.get(), [&] {
            stuck = true;
            // The qualified call goes straight to QDialog and past any override in the form, so no
            // question can hold up the forced end.
            form_->QDialog::done(QDialog::Rejected);
        });
        // exec() blocks, so the action is queued first and runs once the modal loop has started.
        QTimer::singleShot(0, form_.get(), act);
        watchdog.start(5000);
        form_->exec();
        watchdog.stop();
        return !stuck;
    }

private slots:
    void initTestCase()
    {
        toolkit::setApplicationTitle(QStringLiteral("Veldor Team Picker"));
        toolkit::installAccessibleInterfaces();
    }

    void init()
    {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
        asker_ = std::make_unique<ScriptedAsker>();
        form_ = std::make_unique<Tchangeform>(*asker_);
        form_->show();
        // Tests of focus, label width and dragging need a window that is really on the screen.
        QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    }

    void cleanup()
    {
        // The form goes first because it was built on a reference to the asker.
        form_.reset();
        // The script must fit exactly: a question with no answer waiting fails the test, and so
        // does an answer that nobody asked for.
        QCOMPARE(asker_->unanswered, 0);
        QVERIFY(asker_->allAnswersUsed());
        asker_.reset();
        dir_.reset();
    }
};
