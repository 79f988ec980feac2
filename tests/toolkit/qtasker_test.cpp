// SPDX-License-Identifier: GPL-3.0-or-later
// Qt's real file dialog behind the question seam: one dialog for each kind of
// question, shown again as if new, and nothing of it stored on disk.
#include "toolkit/questions/filedialog.h"
#include "toolkit/questions/qtasker.h"

#include <QAbstractItemView>
#include <QDialogButtonBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>
#include <QtTest>

#include <functional>

#ifdef _WIN32
#include <windows.h>
#endif

using namespace toolkit;

namespace {

QFileDialog* shownDialog()
{
    return qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
}

QLineEdit* nameBox(QFileDialog* dialog)
{
    return dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
}

// Runs `step` on the dialog once it shows, while `ask` waits for the answer.
template <typename Ask>
auto whileShown(const std::function<void(QFileDialog*)>& step, Ask&& ask)
{
    bool ran = false;
    // A step that fails before its dialog closes must not leave the test waiting.
    QObject context;
    QTimer::singleShot(10000, &context, [] {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<QDialog*>(window); dialog && dialog->isVisible())
                dialog->reject();
    });
    QTimer::singleShot(0, [&] {
        QFileDialog* dialog = nullptr;
        QTRY_VERIFY((dialog = shownDialog()) != nullptr);
        auto done = qScopeGuard([&] {
            if (dialog->isVisible())
                dialog->reject();
        });
        step(dialog);
        ran = true;
    });
    auto answer = ask();
    if (!ran)
        qWarning("the dialog step did not run to its end");
    return answer;
}

#ifdef _WIN32
// On Windows Qt's dialog keeps its settings in the registry, under QtProject.
const wchar_t* const kQtProject = L"Software\\QtProject";

QStringList stored(const QString&)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kQtProject, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return {};
    RegCloseKey(key);
    return {QStringLiteral("HKEY_CURRENT_USER\\Software\\QtProject")};
}

bool forget(const QString&)
{
    return RegDeleteTreeW(HKEY_CURRENT_USER, kQtProject) == ERROR_SUCCESS;
}
#else
QStringList stored(const QString& folder)
{
    QStringList found;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        found << it.next();
    return found;
}

bool forget(const QString& file)
{
    return QFile::remove(file);
}
#endif

}  // namespace

class QtAskerTest : public QObject {
    Q_OBJECT

private slots:
    // The second question of a kind gets the dialog the first one built, with
    // the name the form asks with (or none), in that name's folder, the name
    // box taking the keys.
    void oneDialogForEachKindShownAsNew()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir("sub"));
        for (const char* name : {"a.lea", "sub/b.lea"}) {
            QFile file(dir.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QVERIFY(QDir::setCurrent(dir.path()));
        QtAsker asker;
        FileDialog open(FileRequest::Mode::Open, "Open a League file", "Veldor Picker League files|*.lea");
        open.setMustExist(true);
        FileDialog save(FileRequest::Mode::Save, "Save your own LEAGUE files", "Veldor Picker League files|*.lea");
        save.setDefaultExt("lea");

        QFileDialog* first = nullptr;
        // Typed, then cancelled: the next showing does not bring it back.
        QVERIFY(!whileShown(
            [&](QFileDialog* dialog) {
                first = dialog;
                QCOMPARE(dialog->directory().absolutePath(), QDir(dir.path()).absolutePath());
                QCOMPARE(nameBox(dialog)->text(), QString());
                nameBox(dialog)->setText("half typed");
                dialog->setDirectory(dir.filePath("sub"));
                // As browsing leaves it in "Look in"'s list.
                dialog->setHistory({QDir::rootPath(), dir.path()});
            },
            [&] { return open.execute(asker); }));
        QVERIFY(whileShown(
            [&](QFileDialog* dialog) {
                QCOMPARE(dialog, first);
                QCOMPARE(dialog->windowTitle(), QString("Open a League file"));
                QCOMPARE(dialog->fileMode(), QFileDialog::ExistingFile);
                QCOMPARE(nameBox(dialog)->text(), QString());
                QTRY_VERIFY(nameBox(dialog)->hasFocus());
                // No folder of an earlier showing in "Look in"'s list.
                QVERIFY2(!dialog->history().contains(QDir::rootPath()), qPrintable(dialog->history().join(", ")));
                nameBox(dialog)->setText("b.lea");
                QTest::keyClick(nameBox(dialog), Qt::Key_Return);
            },
            [&] { return open.execute(asker); }));
        QCOMPARE(open.fileName(), QDir(dir.path()).filePath("sub/b.lea"));

        // From another folder, the last accepted name brings its own.
        QVERIFY(!whileShown(
            [&](QFileDialog* dialog) {
                QCOMPARE(dialog, first);
                QCOMPARE(dialog->directory().absolutePath(), QDir(dir.filePath("sub")).absolutePath());
                QCOMPARE(nameBox(dialog)->text(), QString("b.lea"));
                dialog->setDirectory(QDir::rootPath());
            },
            [&] { return open.execute(asker); }));
        QVERIFY(!whileShown(
            [&](QFileDialog* dialog) {
                QCOMPARE(dialog->directory().absolutePath(), QDir(dir.filePath("sub")).absolutePath());
                QCOMPARE(nameBox(dialog)->text(), QString("b.lea"));
            },
            [&] { return open.execute(asker); }));

        // Accepted with the completion list open: the list goes with the
        // dialog (it would take the next click), and the next question of
        // the kind still gets a dialog.
        QVERIFY(whileShown(
            [&](QFileDialog* dialog) {
                nameBox(dialog)->clear();
                QTest::keyClicks(nameBox(dialog), "b");
                QTRY_VERIFY(QApplication::activePopupWidget() != nullptr);
                // What the list picked up from the typing aside, as a click on
                // the name would leave it.
                for (const char* view : {"listView", "treeView"})
                    dialog->findChild<QAbstractItemView*>(view)->clearSelection();
                nameBox(dialog)->setText("b.lea");
                QMetaObject::invokeMethod(dialog, "accept");
            },
            [&] { return open.execute(asker); }));
        QCOMPARE(open.fileName(), QDir(dir.path()).filePath("sub/b.lea"));
        QTRY_COMPARE(QApplication::activePopupWidget(), nullptr);
        QVERIFY(!whileShown([&](QFileDialog* dialog) { QCOMPARE(nameBox(dialog)->text(), QString("b.lea")); },
                            [&] { return open.execute(asker); }));

        // Another kind of question, another dialog, with its own title and mode.
        QVERIFY(!whileShown(
            [&](QFileDialog* dialog) {
                QVERIFY(dialog != first);
                QCOMPARE(dialog->windowTitle(), QString("Save your own LEAGUE files"));
                QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptSave);
            },
            [&] { return save.execute(asker); }));
    }

    // Every column shows its whole text ("213 bytes", "plain text document",
    // the date), inside the view, and so do the places on the left, under
    // whatever font the platform theme brings; shown again too.
    void columnsShowTheirText()
    {
        QTemporaryDir dir;
        QFile league(dir.filePath("belgium first division.lea"));
        QVERIFY(league.open(QIODevice::WriteOnly));
        league.write(QByteArray(213, 'a').replace(20, 2, "\r\n"));
        league.close();
        QFile empty(dir.filePath("empty.lea"));
        QVERIFY(empty.open(QIODevice::WriteOnly));
        empty.close();
        QVERIFY(QDir::setCurrent(dir.path()));
        QtAsker asker;
        FileDialog open(FileRequest::Mode::Open, "Open a League file", "Veldor Picker League files|*.lea");
        for (int showing = 1; showing <= 2; ++showing) {
            whileShown(
                [&](QFileDialog* dialog) {
                    auto* view = dialog->findChild<QTreeView*>("treeView");
                    QVERIFY(view && view->isVisible());
                    QTRY_COMPARE(view->model()->rowCount(view->rootIndex()), 2);
                    const QHeaderView* header = view->header();
                    const auto* items = static_cast<const QAbstractItemView*>(view);
                    for (int column = 0; column < header->count(); ++column) {
                        if (column > 0)
                            QTRY_VERIFY2(items->sizeHintForColumn(column) <= header->sectionSize(column),
                                         qPrintable(QString("column %1 is %2 wide, shows %3")
                                                        .arg(column)
                                                        .arg(header->sectionSize(column))
                                                        .arg(items->sizeHintForColumn(column))));
                        QTRY_VERIFY2(header->sectionViewportPosition(column) + header->sectionSize(column) <=
                                         view->viewport()->width(),
                                     qPrintable(QString("column %1 ends beyond the view").arg(column)));
                    }
                    auto* places = dialog->findChild<QAbstractItemView*>("sidebar");
                    QVERIFY(places);
                    QTRY_VERIFY2(places->sizeHintForColumn(0) <= places->viewport()->width(),
                                 qPrintable(QString("the places need %1, have %2")
                                                .arg(places->sizeHintForColumn(0))
                                                .arg(places->viewport()->width())));
                },
                [&] { return open.execute(asker); });
        }
    }

    // A dialog built over a window that has gone is built anew.
    void dialogGoesWithItsWindow()
    {
        QtAsker asker;
        FileRequest request;
        request.title = "Open a League file";
        request.filter = "Veldor Picker League files|*.lea";
        auto window = std::make_unique<QWidget>();
        window->show();
        QApplication::setActiveWindow(window.get());
        QTRY_COMPARE(QApplication::activeWindow(), window.get());
        QPointer<QFileDialog> first;
        whileShown([&](QFileDialog* dialog) { first = dialog; }, [&] { return asker.askFile(request); });
        QVERIFY(first);
        QCOMPARE(first->parentWidget(), window.get());
        window.reset();
        QVERIFY(!first);
        QVERIFY(!whileShown([&](QFileDialog* dialog) { QCOMPARE(dialog->windowTitle(), request.title); },
                            [&] { return asker.askFile(request); }));
    }

    // Qt's dialog on its own does write into the folder this test gives as
    // the user's settings folder, so the check below would see a write.
    // Making an asker changes no settings path of the process; the setup
    // does, as the program body does at start-up.
    void initTestCase()
    {
        {
            QFileDialog plain;
            plain.setOption(QFileDialog::DontUseNativeDialog, true);
        }
        const QStringList written = stored(configHome());
        QVERIFY2(!written.isEmpty(), "Qt's own dialog wrote nothing; the check for nothing stored cannot work");
        for (const QString& file : written)
            QVERIFY(forget(file));

        const QString before = QSettings(QSettings::IniFormat, QSettings::UserScope, "QtProject").fileName();
        {
            QtAsker asker;
        }
        QCOMPARE(QSettings(QSettings::IniFormat, QSettings::UserScope, "QtProject").fileName(), before);
        storeNoDialogSettings();
        QVERIFY(QSettings(QSettings::IniFormat, QSettings::UserScope, "QtProject").fileName() != before);
    }

    // Open, cancel, save, close: the settings file Qt's dialog keeps for
    // every Qt program is never written (nor read: other programs' folders
    // would show in it).
    void nothingStored()
    {
        QTemporaryDir dir;
        QVERIFY(QDir::setCurrent(dir.path()));
        {
            QtAsker asker;
            FileDialog open(FileRequest::Mode::Open, "Open a League file", "Veldor Picker League files|*.lea");
            FileDialog save(FileRequest::Mode::Save, "Save your own LEAGUE files", "Veldor Picker League files|*.lea");
            QVERIFY(!whileShown([](QFileDialog*) {}, [&] { return open.execute(asker); }));
            QVERIFY(whileShown(
                [](QFileDialog* dialog) {
                    nameBox(dialog)->setText("new.lea");
                    QTest::keyClick(nameBox(dialog), Qt::Key_Return);
                },
                [&] { return save.execute(asker); }));
            QVERIFY(whileShown([](QFileDialog* dialog) { QTest::keyClick(nameBox(dialog), Qt::Key_Return); },
                               [&] { return save.execute(asker); }));
        }
        QCOMPARE(stored(configHome()), QStringList());
    }

#ifdef _WIN32
    // What another Qt program keeps there is its own: after the program's
    // dialogs came and went it holds what it held, and nothing more.
    void anotherProgramsDialogSettingsStay()
    {
        QTemporaryDir dir;
        QVERIFY(QDir::setCurrent(dir.path()));
        const QStringList history{QStringLiteral("file:///C:/elsewhere")};
        {
            QSettings other(QSettings::UserScope, QStringLiteral("QtProject"));
            other.beginGroup(QStringLiteral("FileDialog"));
            other.setValue(QStringLiteral("history"), history);
            other.setValue(QStringLiteral("viewMode"), QStringLiteral("Detail"));
        }
        {
            QtAsker asker;
            FileDialog open(FileRequest::Mode::Open, "Open a League file", "Veldor Picker League files|*.lea");
            QVERIFY(!whileShown([](QFileDialog*){}, [&] { return open.execute(asker); }));
        }
        {
            QSettings other(QSettings::UserScope, QStringLiteral("QtProject"));
            other.beginGroup(QStringLiteral("FileDialog"));
            QCOMPARE(other.childKeys(), QStringList({QStringLiteral("history"), QStringLiteral("viewMode")}));
            QCOMPARE(other.value(QStringLiteral("history")).toStringList(), history);
            QCOMPARE(other.value(QStringLiteral("viewMode")).toString(), QStringLiteral("Detail"));
        }
        QVERIFY(forget(QString()));
    }
#endif

    void cleanupTestCase()
    {
        QCOMPARE(stored(configHome()), QStringList());
    }

public:
    // Set before the application exists: Qt reads it once.
    static QString& configHome()
    {
        static QString path;
        return path;
    }
};

int main(int argc, char** argv)
{
    QTemporaryDir config;
    QtAskerTest::configHome() = config.path();
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    QApplication application(argc, argv);
    QtAskerTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "qtasker_test.moc"
