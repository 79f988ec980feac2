// SPDX-License-Identifier: GPL-3.0-or-later
// What the user sees when a file is hostile, on the real windows: the main
// window's Load and the editor's Open say nothing and change nothing, the
// editor's Save shows the error and loses nothing, the help window shows its
// box or the text. Errors that escape a handler reach the unhandled-error
// box, and the window goes on working.
#include "sandbox.h"

#include "files/helptext.h"
#include "files/leaguefile.h"
#include "forms/change.h"
#include "forms/helppas.h"
#include "forms/hoofd.h"
#include "support/child.h"
#include "support/fixedclock.h"
#include "support/scriptedasker.h"
#include "support/workfolder.h"
#include "toolkit/controls/listbox.h"
#include "toolkit/guard.h"
#include "toolkit/textcodec.h"

#include <QAbstractButton>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QtTest>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using sandbox::Names;
using sandbox::namesOf;
using sandbox::written;

namespace {

// The application title, and so the caption a box must carry when an error escaped a handler.
// Boxes a window raises itself are captioned "Error", so the caption tells the two routes apart.
const QString kTitle = QStringLiteral("Veldor Team Picker");
const char* const kDefaultLeague = "belgium first division.lea";
// Four names; the literal "4" in the count checks below depends on this size.
const Names kLeague{"Zulte Waregem", "Anderlecht", "Club Brugge", "KRC Genk"};

// Runs the button's handlers before it returns, so a test can check the outcome on the next line.
// Whatever the handler will ask must be scripted on the asker before the click.
void click(const QObject& form, const char* name)
{
    child<QAbstractButton>(form, name)->click();
}

// Gives a reference into the list box, not a copy. A test may keep it across clicks and read the
// current names each time, but not beyond the life of the form.
league::TeamList& listOf(const QObject& form, const char* name)
{
    return child<toolkit::ListBox>(form, name)->list();
}

// Parameters and fetched columns called `text` hide this helper in answeredBox and in the last
// test, where the name means a plain QString.
QString text(const QObject& form, const char* name)
{
    return child<QLabel>(form, name)->text();
}

// Files a load must refuse, and the process that makes one of them hostile.
enum class Refused { Missing, Folder, HeldByAnotherProcess, LineOf4096Bytes, EndlessDevice, NamedPipe };

// A path to hand to the file dialog. For the locked file it also owns the process that holds the
// lock, so the caller must keep the whole struct alive until the load is over; for the other kinds
// `holder` is null.
struct RefusedFile {
    std::string path;
    std::unique_ptr<sandbox::Background> holder;
};

// Puts one hostile file in the work folder and returns its path. Missing creates nothing, and the
// endless device is a system path outside the folder.
RefusedFile prepare(Refused kind, const WorkFolder& dir)
{
    RefusedFile f;
    const std::string base = dir.path().toStdString();
    switch (kind) {
    case Refused::Missing:
        f.path = base + "/missing.lea";
        break;
    case Refused::Folder:
        f.path = base + "/folder.lea";
        ::mkdir(f.path.c_str(), 0755);
        break;
    case Refused::HeldByAnotherProcess: {
        f.path = base + "/held.lea";
        // The held file is a good league with names found nowhere else. If a load ignored the
        // lock, these two names would replace the old ones and the comparison would fail.
        sandbox::writeBytes(f.path, written({"Held A", "Held B"}));
        f.holder = sandbox::holdLock(f.path);
        break;
    }
    case Refused::LineOf4096Bytes:
        f.path = base + "/long.lea";
        // The first line is fine and the second is one byte over the 4095 allowed. A loader that
        // kept what it had read before the bad line would leave Aalst in the list.
        sandbox::writeBytes(f.path, "Aalst\r\n" + std::string(4096, 'x') + "\r\n");
        break;
    case Refused::EndlessDevice:
        // Reading this never reaches an end of file, so a loader that reads until the end would
        // hang here or run out of memory.
        f.path = "/dev/zero";
        break;
    case Refused::NamedPipe:
        // A plain blocking open of a pipe for reading waits until somebody opens it for writing.
        // Nobody does here, so such a load would hang the test.
        f.path = base + "/pipe.lea";
        ::mkfifo(f.path.c_str(), 0644);
        break;
    }
    return f;
}

// The rows shared by the main window's Load test and the editor's Open test. A new enum value
// needs a case in prepare and a row here, and the column name must match the QFETCH in both tests.
void refusedRows()
{
    QTest::addColumn<Refused>("kind");
    QTest::newRow("missing file") << Refused::Missing;
    QTest::newRow("folder given as a file") << Refused::Folder;
    QTest::newRow("held by another process") << Refused::HeldByAnotherProcess;
    QTest::newRow("line of 4096 bytes") << Refused::LineOf4096Bytes;
    QTest::newRow("endless device") << Refused::EndlessDevice;
    QTest::newRow("named pipe with no writer") << Refused::NamedPipe;
}

// Memo1's lines as they stand, joined by LF (toPlainText would turn
// no-break spaces into blanks).
QString shownText(const THelp& help)
{
    // One text block is one line, and the blocks are read directly. An empty document still has
    // one empty block, which gives an empty string.
    QStringList lines;
    const QTextDocument* document = child<QPlainTextEdit>(help, "Memo1")->document();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        lines << block.text();
    return lines.join(QLatin1Char('\n'));
}

}  // namespace

// Lets QTest carry the enum in a data column. The macro has to stand at global scope, hence its
// place between the unnamed namespace and the class.
Q_DECLARE_METATYPE(Refused)

class HostileFormsTest : public QObject {
    Q_OBJECT

private:
    // Held by pointer so that init can make a new folder for each data row and cleanup can drop
    // it.
    std::unique_ptr<WorkFolder> dir_;
    // Stands in for the user: tests queue file and box answers on it beforehand, and afterwards
    // read from it what the windows asked.
    ScriptedAsker asker_;
    FixedClock clock_{0};

    // The same location in two forms: std::string for the sandbox helpers and system calls,
    // QString (below) for dialog answers and labels.
    std::string path(const char* name) const { return dir_->filePath(QString::fromLatin1(name)).toStdString(); }
    QString qpath(const char* name) const { return dir_->filePath(QString::fromLatin1(name)); }

    // The main window as the program makes it, with the default league there.
    std::unique_ptr<TMain> mainWithLeague()
    {
        // The league has to be on disk before the window is built, because the constructor loads
        // it. Without it the start-up would ask for a file, and no answer is queued for that.
        sandbox::writeBytes(path(kDefaultLeague), written(kLeague));
        auto main = std::make_unique<TMain>(asker_, clock_);
        // A QCOMPARE cannot be used here: on failure it returns without a value, and this function
        // must return a window. A wrong count is therefore only logged.
        if (text(*main, "AvAantal") != QLatin1String("4"))
            qWarning("default league not loaded");
        return main;
    }

    // The editor holding `names`, typed in one by one.
    std::unique_ptr<Tchangeform> editorWith(const Names& names)
    {
        // The names go in through the edit field and the Add button, so they pass the same checks
        // as a user's typing; a name that Add refuses would raise a box no answer is queued for.
        auto editor = std::make_unique<Tchangeform>(asker_);
        for (const std::string& n : names) {
            child<QLineEdit>(*editor, "Edit1")->setText(toolkit::decodeText(n));
            click(*editor, "Add");
        }
        return editor;
    }

    // Checks a box that has a single OK button. A failed QCOMPARE leaves only this helper: the
    // test is marked as failed, but the caller carries on with its next line.
    void answeredBox(const toolkit::BoxRequest& box, toolkit::BoxKind kind, const QString& caption, const QString& text)
    {
        QCOMPARE(int(box.kind), int(kind));
        QCOMPARE(box.caption, caption);
        QCOMPARE(box.text, text);
        QCOMPARE(box.buttons, toolkit::BoxButtons(toolkit::BoxButton::Ok));
    }

private slots:
    void initTestCase() { toolkit::setApplicationTitle(kTitle); }

    // QTest runs this before each data row. The fresh asker means box and file requests count from
    // zero in every row, which the exact counts in the tests rely on.
    void init()
    {
        dir_ = std::make_unique<WorkFolder>();
        QVERIFY(dir_->isValid());
        asker_ = ScriptedAsker();
    }

    // Runs after each row and checks the script from both sides: no question without an answer,
    // and no answer left over. A test that queues an OK thus also fails if the box did not come
    // up. Windows are locals of the test, so they are gone before the folder is.
    void cleanup()
    {
        QCOMPARE(asker_.unanswered, 0);
        QVERIFY(asker_.allAnswersUsed());
        dir_.reset();
    }

    // ---- the main window's Load -----------------------------------------

    void mainLoadOfARefusedFileIsSilentAndKeepsTheLists_data() { refusedRows(); }
    void mainLoadOfARefusedFileIsSilentAndKeepsTheLists()
    {
        QFETCH(Refused, kind);
        auto main = mainWithLeague();
        child<toolkit::ListBox>(*main, "AvailableList")->selectAll();
        click(*main, "Select");
        // Read after Select and just before the load, so the later comparison is with the lists as
        // the user had arranged them, not with the default league.
        const Names available = namesOf(listOf(*main, "AvailableList"));
        const Names selected = namesOf(listOf(*main, "SelectedList"));
        QCOMPARE(selected.size(), kLeague.size());

        // Must stay a named local: the lock holder lives in it and has to outlast the click.
        const RefusedFile file = prepare(kind, *dir_);
        asker_.answerFile(QString::fromStdString(file.path));
        click(*main, "LoadBut");

        QCOMPARE(asker_.boxRequests.size(), std::size_t{0});
        QVERIFY(namesOf(listOf(*main, "AvailableList")) == available);
        QVERIFY(namesOf(listOf(*main, "SelectedList")) == selected);
        QCOMPARE(text(*main, "AvAantal"), QStringLiteral("4"));
        QCOMPARE(text(*main, "SeAantal"), QStringLiteral("4"));
    }

    // Each row gives the raw bytes, the count expected on both labels, and the first visible row.
    // Rows with a count of 0 have no first row, so that column is left null.
    void mainLoadShowsWhatTheFileHolds_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("firstRow");  // as shown in AvailableList
        QTest::newRow("zero bytes") << QByteArray() << "0" << QString();
        // A name ends at a NUL, and nothing after it is read, so a thousand NULs hold no name at
        // all.
        QTest::newRow("only NULs") << QByteArray(1000, '\0') << "0" << QString();
        // The mark is not stripped: it stays as U+FEFF at the front of the name. The last byte is
        // written in octal because a hex escape takes in every hex digit that follows, and would
        // swallow the "Aa" of Aalst; an octal one stops after three digits.
        QTest::newRow("byte order mark") << QByteArray("\xEF\xBB\277Aalst\r\n") << "1"
                                         << QChar(0xFEFF) + QStringLiteral("Aalst");
        // E8 followed by "g" is not valid UTF-8, so the bytes are taken as Windows-1252, where E8
        // is è. The expected text spells the same letter in UTF-8 as C3 A8.
        QTest::newRow("Windows-1252") << QByteArray("Li\xE8ge\r\n") << "1" << QString::fromUtf8("Li\xC3\xA8ge");
        // C3 opens a two-byte sequence, but 28 cannot continue it. The fallback to Windows-1252
        // reads the bytes one by one: C3 gives Ã and 28 gives an opening bracket.
        QTest::newRow("invalid UTF-8") << QByteArray("\xC3\x28\r\n") << "1" << QString::fromUtf8("\xC3\x83(");
        // A lone CR ends a line too, so this is two names. The file has b first while the first
        // row shown is a, so the row also shows that the visible order is not the file's order.
        QTest::newRow("CR only") << QByteArray("b\ra\r") << "2"
                                 << "a";
        // Replacing pairs without overlap turns 2,000,000 CRs into 1,000,000 CR LF pairs. Each is
        // an empty line, and each counts as a name.
        QTest::newRow("a million empty lines") << QByteArray(2000000, '\r').replace("\r\r", "\r\n") << "1000000"
                                               << "";
    }
    void mainLoadShowsWhatTheFileHolds()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, count);
        QFETCH(QString, firstRow);
        auto main = mainWithLeague();
        // toStdString copies by length, so the rows with NULs reach the disk whole.
        sandbox::writeBytes(path("hostile.lea"), bytes.toStdString());
        asker_.answerFile(qpath("hostile.lea"));
        click(*main, "LoadBut");

        QCOMPARE(asker_.boxRequests.size(), std::size_t{0});
        QCOMPARE(text(*main, "AvAantal"), count);
        // One load fills both lists, so both labels must show the same number.
        QCOMPARE(text(*main, "SeAantal"), count);
        auto* shown = child<toolkit::ListBox>(*main, "AvailableList");
        if (count != QLatin1String("0"))
            QCOMPARE(shown->model()->index(0, 0).data().toString(), firstRow);
        // The file itself is never touched by a load.
        QVERIFY(sandbox::readBytes(path("hostile.lea")) == bytes.toStdString());
    }

    // Another process rewrites the league, under its lock, while the user
    // loads it again and again: each Load gives both lists the same league
    // and counts that match them, or changes nothing.
    void mainLoadOfAFileBeingRewrittenKeepsBothListsAlike()
    {
        // The two leagues differ in length (3000 and 2000 names) and in every name, so a load that
        // mixed them, or read one half written, would show in the names or the counts.
        auto main = mainWithLeague();
        Names a;
        Names b;
        for (int i = 0; i < 3000; ++i) {
            a.push_back("Old club " + std::to_string(i));
            b.push_back("New club " + std::to_string(i));
        }
        b.resize(2000);
        const std::string target = path("busy.lea");
        // Written once before the writer starts, so the file already holds a full league at the
        // first load.
        sandbox::writeBytes(target, written(a));
        sandbox::Background writer([&](const std::function<void()>& ready) {
            // Both contents are built before ready() is called, so the loads begin when the writer
            // has nothing left to do but rewrite.
            const std::string bytes[2] = {written(a), written(b)};
            ready();
            for (long turn = 0;; ++turn) {
                // Even turns write the 3000 old names, odd turns the 2000 new ones, until the
                // parent stops the process.
                const std::string& content = bytes[turn % 2];
                // Opened without O_TRUNC on purpose: that flag would empty the file at once,
                // before the lock is held, and a load could then rightly see an empty league.
                const int fd = ::open(target.c_str(), O_WRONLY);
                // LOCK_EX waits while a load holds the file. Failures leave through _exit, which
                // skips the exit handlers this process shares with the test program; codes 3 and 4
                // tell the failing step.
                if (fd < 0 || ::flock(fd, LOCK_EX) != 0)
                    ::_exit(3);
                // Between the truncation and the end of the write the file is empty or partial.
                // Only the lock hides that state from a load, and it is given up when the
                // descriptor is closed, after the last byte.
                if (::ftruncate(fd, 0) != 0 || ::write(fd, content.data(), content.size()) != ssize_t(content.size()))
                    ::_exit(4);
                ::close(fd);
                // Between rewrites the file is free, so loads can get in even
                // when this writer has a core to itself.
                ::usleep(100);
            }
        });
        writer.waitReady();

        const league::TeamList& available = listOf(*main, "AvailableList");
        const league::TeamList& selected = listOf(*main, "SelectedList");
        int changed = 0;
        // On a busy machine most loads may find the file locked; go on past
        // 300 loads until one got in, within a bound.
        for (int i = 0; i < 300 || (changed == 0 && i < 5000); ++i) {
            // Each load is judged against the names just before it, since a load that finds the
            // file locked must leave them as they were.
            const Names before = namesOf(available);
            asker_.answerFile(QString::fromStdString(target));
            click(*main, "LoadBut");
            QCOMPARE(text(*main, "AvAantal"), QString::number(available.count()));
            QCOMPARE(text(*main, "SeAantal"), QString::number(selected.count()));
            QVERIFY2(namesOf(available) == namesOf(selected),
                     qPrintable(QStringLiteral("load %1: %2 available, %3 selected")
                                    .arg(i)
                                    .arg(available.count())
                                    .arg(selected.count())));
            // Adds 1 when this load changed the names. Loading the same league twice in a row adds
            // nothing, so the sum is a lower limit on the loads that got in.
            changed += namesOf(available) != before;
        }
        writer.stop();
        // Without this the test would also pass if every load had been turned away, as two
        // untouched lists are alike as well.
        QVERIFY(changed > 0);
        QCOMPARE(asker_.boxRequests.size(), std::size_t{0});
    }

    // ---- the editor's Open and Save ---------------------------------------

    void editorOpenOfARefusedFileIsSilentAndKeepsTheList_data() { refusedRows(); }
    void editorOpenOfARefusedFileIsSilentAndKeepsTheList()
    {
        QFETCH(Refused, kind);
        // A good file is opened over the typed names first, so the refused Open has both a list
        // and a file name in Label2 that it could wrongly replace.
        auto editor = editorWith({"Typed One", "", "Typed Two"});
        sandbox::writeBytes(path("first.lea"), written(kLeague));
        asker_.answerFile(qpath("first.lea"));
        click(*editor, "Open");
        QCOMPARE(text(*editor, "Label2"), qpath("first.lea"));

        const RefusedFile file = prepare(kind, *dir_);
        asker_.answerFile(QString::fromStdString(file.path));
        click(*editor, "Open");

        QCOMPARE(asker_.boxRequests.size(), std::size_t{0});
        QVERIFY(namesOf(listOf(*editor, "Nieuwlist")) == kLeague);
        QCOMPARE(text(*editor, "Label2"), qpath("first.lea"));
    }

    // A save of the league was killed part way and left its copy of the old
    // league beside it: Open and Save say where it is and what it holds, and
    // offer to open it, once; the copy is never removed by them.
    void editorOffersTheCopyAKilledSaveLeft_data()
    {
        QTest::addColumn<bool>("onSave");
        QTest::addColumn<bool>("take");
        QTest::newRow("open, copy opened") << false << true;
        QTest::newRow("open, copy declined") << false << false;
        QTest::newRow("save, copy opened") << true << true;
        QTest::newRow("save, copy declined") << true << false;
    }
    // Each row presses Open or Save and answers the offer with Yes or No. Three different leagues
    // are in play (torn on disk, old in the copy, typed in the editor), so the names in the list
    // tell which one was taken.
    void editorOffersTheCopyAKilledSaveLeft()
    {
        QFETCH(bool, onSave);
        QFETCH(bool, take);
        const Names torn{"Nieuwe Club 1", "Oude Cl"};
        const Names old{"Oude Club 1", "Oude Club 2", "Oude Club 3"};
        const Names typed{"Typed"};
        sandbox::writeBytes(path("league.lea"), written(torn));
        // The copy is recognised by its name: the league's file name, a dot, six characters and
        // ".old", in the same folder.
        const std::string copy = path("league.lea.Ab12Cd.old");
        sandbox::writeBytes(copy, written(old));
        // The box gives the copy's modification time to the minute, so it is read from the file
        // after writing and not from a clock.
        const QString since =
            QFileInfo(QString::fromStdString(copy)).lastModified().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
        auto editor = editorWith(typed);

        asker_.answerFile(qpath("league.lea"));
        asker_.answerBox(take ? toolkit::BoxAnswer::Yes : toolkit::BoxAnswer::No);
        click(*editor, onSave ? "Save" : "Open");

        QCOMPARE(asker_.boxRequests.size(), std::size_t{1});
        const toolkit::BoxRequest& box = asker_.boxRequests[0];
        QCOMPARE(int(box.kind), int(toolkit::BoxKind::Confirmation));
        QCOMPARE(box.caption, QStringLiteral("Confirm"));
        QCOMPARE(box.text, "A save of " + qpath("league.lea") +
                               " did not finish. Its old league, 3 names, is kept in " +
                               qpath("league.lea.Ab12Cd.old") + " since " + since + ". Open that copy?");
        QCOMPARE(box.buttons, toolkit::BoxButtons(toolkit::BoxButton::Yes | toolkit::BoxButton::No));
        // Yes shows the old league whichever button was pressed. After No, a Save keeps the typed
        // names and an Open shows the torn file as it stands.
        const Names shown = take ? old : onSave ? typed : torn;
        QVERIFY(namesOf(listOf(*editor, "Nieuwlist")) == shown);
        // Only a declined Save goes on to write the league. Taking the copy changes the editor
        // alone, and the torn file stays on disk until the next save.
        QVERIFY(sandbox::readBytes(path("league.lea")) == written(onSave && !take ? typed : torn));
        // After the copy is taken the label names the league itself, not the copy.
        if (take || !onSave)
            QCOMPARE(text(*editor, "Label2"), qpath("league.lea"));

        // Asked once: the next save goes through, and leaves the copy.
        asker_.answerFile(qpath("league.lea"));
        click(*editor, "Save");
        QCOMPARE(asker_.boxRequests.size(), std::size_t{1});
        QVERIFY(sandbox::readBytes(path("league.lea")) == written(shown));
        QVERIFY(sandbox::readBytes(copy) == written(old));
    }

    void editorSaveFailureShowsTheErrorAndLosesNothing_data()
    {
        // A relative name that is also used to choose the set-up in the test, so a renamed target
        // must be changed in both places.
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("error");  // %1 is the file name
        QTest::newRow("missing folder") << "no such folder/league.lea"
                                        << "Cannot create file %1";
        QTest::newRow("target is a folder") << "folder.lea"
                                            << "Cannot create file %1";
        QTest::newRow("held by another process") << "held.lea"
                                                 << "Cannot create file %1: another program is saving it";
        QTest::newRow("file size limit part way") << "full.lea"
                                                  << "Stream write error: %1 is larger than the file size limit";
    }
    void editorSaveFailureShowsTheErrorAndLosesNothing()
    {
        QFETCH(QString, target);
        QFETCH(QString, error);
        const std::string targetPath = dir_->filePath(target).toStdString();

        // A list far larger than the file size limit of its row.
        Names big;
        for (int i = 0; i < 5000; ++i)
            big.push_back("Koninklijke Sportvereniging " + std::to_string(i));
        // Written and opened before the file size limit is lowered, as the limit holds for the
        // whole process, test helpers included.
        sandbox::writeBytes(path("source.lea"), written(big));
        auto editor = std::make_unique<Tchangeform>(asker_);
        asker_.answerFile(qpath("source.lea"));
        click(*editor, "Open");
        QCOMPARE(listOf(*editor, "Nieuwlist").count(), big.size());

        std::unique_ptr<sandbox::Background> holder;
        if (target == QLatin1String("folder.lea")) {
            ::mkdir(targetPath.c_str(), 0755);
            // Gives the folder some content, so the snapshot would show it if Save replaced or
            // emptied the folder.
            sandbox::writeBytes(targetPath + "/inside.lea", written(kLeague));
        } else if (target != QLatin1String("no such folder/league.lea")) {
            // The other targets already hold a good league, which a failed save must leave byte
            // for byte.
            sandbox::writeBytes(targetPath, written(kLeague));
        }
        if (target == QLatin1String("held.lea")) {
            // Locked after the file is written, and kept in the outer variable so that the lock
            // lasts through the Save.
            holder = sandbox::holdLock(targetPath);
        }
        // Taken when the set-up is complete. Comparing the whole folder catches temporary files
        // left behind as well as a damaged target.
        const sandbox::Snapshot before = sandbox::snapshot(dir_->path().toStdString());

        rlimit oldLimit{};
        ::getrlimit(RLIMIT_FSIZE, &oldLimit);
        // SIGXFSZ left as it is: by default it would kill the program.
        if (target == QLatin1String("full.lea")) {
            // 65,536 bytes, while 5000 names of at least 29 bytes each need over 145,000, so the
            // write stops part way. Only the soft limit is lowered: an ordinary process could not
            // raise the hard one again.
            const rlimit small{64 * 1024, oldLimit.rlim_max};
            ::setrlimit(RLIMIT_FSIZE, &small);
        }
        asker_.answerFile(dir_->filePath(target));
        asker_.answerBox(toolkit::BoxAnswer::Ok);
        click(*editor, "Save");
        ::setrlimit(RLIMIT_FSIZE, &oldLimit);

        // The old limit is back before the first check, because a failing QCOMPARE returns at once
        // and would leave the small limit in force for the tests that follow.
        QCOMPARE(asker_.boxRequests.size(), std::size_t{1});
        answeredBox(asker_.boxRequests[0], toolkit::BoxKind::Error, QStringLiteral("Error"),
                    error.contains(QLatin1String("%1")) ? error.arg(QDir::cleanPath(dir_->filePath(target))) : error);
        QVERIFY(namesOf(listOf(*editor, "Nieuwlist")) == big);
        // A failed save must not take over the new file name either.
        QCOMPARE(text(*editor, "Label2"), qpath("source.lea"));
        const sandbox::Snapshot after = sandbox::snapshot(dir_->path().toStdString());
        QVERIFY2(after == before, sandbox::describe(after).c_str());

        // The next save to a good name works and writes the whole list.
        asker_.answerFile(qpath("good.lea"));
        click(*editor, "Save");
        QCOMPARE(asker_.boxRequests.size(), std::size_t{1});
        QVERIFY(sandbox::readBytes(path("good.lea")) == written(big));
        QCOMPARE(text(*editor, "Label2"), qpath("good.lea"));
    }

    // ---- the help text ----------------------------------------------------

    void helpTextOfAHostileReadme_data()
    {
        QTest::addColumn<int>("how");  // 0: no file, 1: a folder, 2: these bytes
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("box");
        QTest::addColumn<QString>("shown");  // Memo1, lines joined by LF

        // Every byte value but NUL, 64 times over: 64 x 255 = 16,320 bytes.
        QByteArray binary;
        for (int round = 0; round < 64; ++round)
            for (int b = 1; b < 256; ++b)
                binary += char(b);
        // What the memo should hold: each kind of line end becomes one LF. CR LF has to be
        // replaced first, or its CR would turn into a second line break.
        QByteArray binaryShown = binary;
        binaryShown.replace("\r\n", "\n").replace('\r', '\n');

        // When the file cannot be read, the memo keeps the text it was made with, "Memo1".
        QTest::newRow("missing") << 0 << QByteArray() << true << "Memo1";
        QTest::newRow("a folder") << 1 << QByteArray() << true << "Memo1";
        QTest::newRow("empty") << 2 << QByteArray() << false << "";
        QTest::newRow("NUL in the middle") << 2 << QByteArray("Help\r\nfirst\0after\r\n", 20) << false << "Help\nfirst";
        // The length is given because a QByteArray built from a plain literal stops at the first
        // NUL: 1 + 4 + 2 = 7 bytes. The text ends at that NUL, so nothing is shown, and this is no
        // error.
        QTest::newRow("NUL first") << 2 << QByteArray("\0Help\r\n", 7) << false << "";
        // A NUL and a second copy follow the first; only the first copy may appear.
        QTest::newRow("binary") << 2 << binary + QByteArray(1, '\0') + binary << false
                                << toolkit::decodeText(binaryShown.toStdString());
        // One byte too many is refused with the error box, not cut to size.
        QTest::newRow("over the size limit")
            << 2 << QByteArray(int(league::kHelpTextLimit) + 1, 'h') << true << "Memo1";
    }
    void helpTextOfAHostileReadme()
    {
        QFETCH(int, how);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, box);
        QFETCH(QString, shown);
        if (how == 1)
            QVERIFY(QDir().mkdir(QStringLiteral("readme.txt")));
        if (how == 2)
            sandbox::writeBytes("readme.txt", bytes.toStdString());
        // Queued before the window is made, since the constructor reads the file and raises the
        // box itself.
        if (box)
            asker_.answerBox(toolkit::BoxAnswer::Ok);

        THelp help(asker_);

        QCOMPARE(asker_.boxRequests.size(), std::size_t(box ? 1 : 0));
        if (box)
            answeredBox(asker_.boxRequests[0], toolkit::BoxKind::Error, QStringLiteral("Error"),
                        QStringLiteral("Can't open readme.txt"));
        const QString memo = shownText(help);
        QVERIFY(!memo.contains(QChar(0)));
        // Lengths first: a cut or doubled text then fails with two numbers instead of two texts of
        // thousands of characters.
        QCOMPARE(memo.size(), shown.size());
        QCOMPARE(memo, shown);
    }

    // The largest readme.txt the window takes is shown whole.
    void helpTextAtTheSizeLimitIsShownWhole()
    {
        QByteArray bytes;
        const QByteArray line = QByteArray(99, 'w') + '\n';
        // Adds whole 100-byte lines while they fit; the rest is filled with z up to the exact
        // limit. With a limit of 250 that would be two lines and 50 z.
        while (bytes.size() + line.size() <= int(league::kHelpTextLimit))
            bytes += line;
        bytes += QByteArray(int(league::kHelpTextLimit) - bytes.size(), 'z');
        QCOMPARE(bytes.size(), int(league::kHelpTextLimit));
        sandbox::writeBytes("readme.txt", bytes.toStdString());

        THelp help(asker_);

        QCOMPARE(asker_.boxRequests.size(), std::size_t{0});
        const auto* memo = child<QPlainTextEdit>(help, "Memo1");
        // One block for each full line plus the last one, which holds the z filling, or is empty
        // if the limit is a multiple of 100. For 250 bytes that gives 250 / 100 + 1 = 3.
        QCOMPARE(memo->document()->blockCount(), int(league::kHelpTextLimit) / 100 + 1);
        QCOMPARE(shownText(help).size(), bytes.size());
    }

    // ---- errors that escape a handler --------------------------------------

    void editorAddOfAnUnwritableNameReachesTheUnhandledBox_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("error");  // empty when the name is taken
        const QString tooLong = QStringLiteral("Team name is longer than 4095 bytes.");
        const QString hasBreak = QStringLiteral("Team name contains a line break or a NUL character.");
        QTest::newRow("4095 ASCII bytes") << QString(4095, 'x') << QString();
        QTest::newRow("4096 ASCII bytes") << QString(4096, 'x') << tooLong;
        // The limit counts encoded bytes, not letters. é takes two bytes in UTF-8, so 2047 of them
        // and an x make 4095 and pass, while 2048 make 4096 and are refused.
        QTest::newRow("2047 two-byte letters and one more byte") << QString(2047, QChar(0xE9)) + 'x' << QString();
        QTest::newRow("2048 two-byte letters") << QString(2048, QChar(0xE9)) << tooLong;
        // A copied draw result pasted whole: on reload it would be two names.
        QTest::newRow("line feed") << QStringLiteral("1: Charleroi\nDrawn at 20:15:03") << hasBreak;
        QTest::newRow("carriage return") << QStringLiteral("Charleroi\r") << hasBreak;
        // After a NUL every later name of the file would be gone.
        QTest::newRow("NUL") << QStringLiteral("Charleroi") + QChar(0) + QStringLiteral("Genk") << hasBreak;
    }
    void editorAddOfAnUnwritableNameReachesTheUnhandledBox()
    {
        QFETCH(QString, typed);
        QFETCH(QString, error);
        const bool refused = !error.isEmpty();
        auto editor = editorWith({"Aalst", "Brugge"});
        if (refused)
            asker_.answerBox(toolkit::BoxAnswer::Ok);

        child<QLineEdit>(*editor, "Edit1")->setText(typed);
        // Makes sure the edit field kept the text as given, line breaks and NUL included.
        // Otherwise Add would be tested with a tamer name than the row says.
        QCOMPARE(child<QLineEdit>(*editor, "Edit1")->text(), typed);
        click(*editor, "Add");

        const league::TeamList& list = listOf(*editor, "Nieuwlist");
        if (refused) {
            QCOMPARE(asker_.boxRequests.size(), std::size_t{1});
            // The caption is the application title, not "Error": the message came from an escaped
            // error, not from a box of the editor's own.
            answeredBox(asker_.boxRequests[0], toolkit::BoxKind::Error, kTitle, error);
            QVERIFY(namesOf(list) == (Names{"Aalst", "Brugge"}));
        } else {
            QCOMPARE(asker_.boxRequests.size(), std::size_t{0});
            QCOMPARE(list.count(), std::size_t{3});
            // Compared after decoding, so the accepted name must survive the way into bytes and
            // back.
            QCOMPARE(toolkit::decodeText(list.get(2)), typed);
        }

        // The next click works.
        child<QLineEdit>(*editor, "Edit1")->setText(QStringLiteral("Genk"));
        click(*editor, "Add");
        // The last entry is checked because its index depends on the row: 2 after a refusal, 3
        // after an accepted name.
        QCOMPARE(list.get(list.count() - 1), std::string_view("Genk"));
        QCOMPARE(asker_.boxRequests.size(), std::size_t(refused ? 1 : 0));
    }

    // The same kinds of bad file that the Load button passes over in silence are reported when
    // they are chosen at start-up.
    void mainStartUpWithAChosenFileThatFailsReachesTheUnhandledBox_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("error");  // %1 is the file name
        QTest::newRow("missing") << "gone.lea"
                                 << "Cannot open file %1.";
        QTest::newRow("a folder") << "folder.lea"
                                  << "Cannot open file %1.";
        QTest::newRow("line of 4096 bytes") << "long.lea"
                                            << "Line 2 of %1 is longer than 4095 bytes.";
        QTest::newRow("2 GB of sparse zeros")
            << "huge.lea"
            << "League file %1 is larger than 256 MiB, the largest league this program loads.";
    }
    void mainStartUpWithAChosenFileThatFailsReachesTheUnhandledBox()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, error);
        // All the files are made in every row and `chosen` picks one; gone.lea is the one that is
        // not created.
        QVERIFY(QDir().mkdir(QStringLiteral("folder.lea")));
        sandbox::writeBytes(path("long.lea"), "Aalst\r\n" + std::string(4096, 'x') + "\r\n");
        sandbox::writeBytes(path("huge.lea"), "Aalst\r\n");
        // Stretches the file to 2,147,483,648 bytes, far over the 256 MiB limit, without writing
        // the zeros to disk. off_t{2} keeps the shift out of int, which cannot hold that value.
        QCOMPARE(::truncate(path("huge.lea").c_str(), off_t{2} << 30), 0);
        // No default league here: the start-up asks for one.
        asker_.answerFile(dir_->filePath(chosen));
        asker_.answerBox(toolkit::BoxAnswer::Ok);

        auto main = std::make_unique<TMain>(asker_, clock_);

        // One request only: after the failure the start-up does not ask for another file.
        QCOMPARE(asker_.fileRequests.size(), std::size_t{1});
        QCOMPARE(asker_.boxRequests.size(), std::size_t{1});
        answeredBox(asker_.boxRequests[0], toolkit::BoxKind::Error, kTitle, error.arg(dir_->filePath(chosen)));
        // The lists stay empty and the counts keep the text they were made with.
        QCOMPARE(listOf(*main, "AvailableList").count(), std::size_t{0});
        QCOMPARE(text(*main, "AvAantal"), QStringLiteral("10"));

        // The next click works: Load takes a good league.
        sandbox::writeBytes(path("good.lea"), written(kLeague));
        asker_.answerFile(qpath("good.lea"));
        click(*main, "LoadBut");
        QCOMPARE(text(*main, "AvAantal"), QStringLiteral("4"));
        QCOMPARE(text(*main, "SeAantal"), QStringLiteral("4"));
        QCOMPARE(asker_.boxRequests.size(), std::size_t{1});
    }

    // Any window: whatever a handler throws is shown under the application
    // title, and the window's own buttons still work afterwards.
    void anythingThrownInAWindowReachesTheUnhandledBox_data()
    {
        QTest::addColumn<int>("what");  // 0: a std::exception, 1: anything else
        QTest::addColumn<QString>("text");
        // The thrown message has no full stop; the box adds it.
        QTest::newRow("a standard error") << 0 << "Memo1 refused the text.";
        QTest::newRow("something else") << 1 << "Unknown error.";
    }
    void anythingThrownInAWindowReachesTheUnhandledBox()
    {
        QFETCH(int, what);
        QFETCH(QString, text);
        // A readable help file keeps the constructor from raising its own box, which would upset
        // the count below.
        sandbox::writeBytes("readme.txt", "Help\r\n");
        THelp help(asker_);
        auto* close = child<QAbstractButton>(help, "BitBtn1");
        // Connected after the window's own handlers and so run after them, as Qt calls slots in
        // the order of connection. runGuarded stops the exception inside this slot, so it does not
        // travel through Qt's signal code.
        const auto connection = QObject::connect(close, &QAbstractButton::clicked, &help, [&] {
            toolkit::runGuarded(asker_, [what] {
                if (what == 0)
                    throw std::runtime_error("Memo1 refused the text");
                throw 42;
            });
        });
        asker_.answerBox(toolkit::BoxAnswer::Ok);
        help.show();
        // The window has to be really on screen first, or a later "not visible" would prove
        // nothing about the button.
        QVERIFY(QTest::qWaitForWindowExposed(&help));

        close->click();

        QCOMPARE(asker_.boxRequests.size(), std::size_t{1});
        answeredBox(asker_.boxRequests[0], toolkit::BoxKind::Error, kTitle, text);
        QTRY_VERIFY(!help.isVisible());  // the button's own job was done too
        // With the throwing slot gone, the second click tests the button alone, and the box count
        // must stay at one.
        QObject::disconnect(connection);
        help.show();
        close->click();
        QTRY_VERIFY(!help.isVisible());
        QCOMPARE(asker_.boxRequests.size(), std::size_t{1});
    }
};

// Makes the application object and runs the private slots, each once per data row. The moc file is
// included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(HostileFormsTest)
#include "hostile_forms_test.moc"
