// SPDX-License-Identifier: GPL-3.0-or-later
// A league that does not fit in memory: the main window keeps both lists,
// both counts and Pick as they were, and says in words what failed. Memory
// runs out on cue: this executable's operator new refuses large blocks when
// told to, and one case lowers the address-space limit as `ulimit -v` does.
#include "forms/hoofd.h"
#include "support/child.h"
#include "support/fixedclock.h"
#include "support/sanitizer.h"
#include "support/scriptedasker.h"
#include "support/workfolder.h"
#include "toolkit/controls/listbox.h"
#include "toolkit/guard.h"

#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include <cstdlib>
#include <memory>
#include <new>

#include <sys/resource.h>

namespace {

// Blocks of at least this size are the league's own: its bytes and its rows.
constexpr std::size_t kLarge = 256 * 1024;
int largeBlocksLeft = -1;  // how many more large blocks succeed; -1 for all

void* allocate(std::size_t size)
{
    if (size >= kLarge && largeBlocksLeft >= 0) {
        if (largeBlocksLeft == 0)
            return nullptr;
        --largeBlocksLeft;
    }
    return std::malloc(size ? size : 1);
}

}  // namespace

void* operator new(std::size_t size)
{
    if (void* p = allocate(size))
        return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size)
{
    return operator new(size);
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete[](void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}

namespace {

QStringList rowsOf(const QWidget& main, const char* list)
{
    const auto* box = child<toolkit::ListBox>(main, list);
    QStringList rows;
    for (int r = 0; r < box->model()->rowCount(); ++r)
        rows << box->model()->index(r, 0).data().toString();
    return rows;
}

// A league of a few MB: large enough that its buffer and rows are large blocks.
QByteArray bigLeague(int names)
{
    QByteArray bytes;
    for (int i = 0; i < names; ++i)
        bytes += "Club " + QByteArray::number(i) + "\r\n";
    return bytes;
}

}  // namespace

class MemoryTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { toolkit::setApplicationTitle(QStringLiteral("Veldor Team Picker")); }

    void init()
    {
        folder_ = std::make_unique<WorkFolder>();
        QVERIFY(folder_->isValid());
        QVERIFY(folder_->write("belgium first division.lea", "Gent\r\nAalst\r\nGenk\r\n"));
        QVERIFY(folder_->write("big.lea", bigLeague(200'000)));
        asker_ = std::make_unique<ScriptedAsker>();
    }

    void cleanup()
    {
        largeBlocksLeft = -1;
        asker_.reset();
        folder_.reset();
    }

    // Which large block of the load fails: each leaves everything as it was.
    void loadButtonIsAllOrNothing_data()
    {
        QTest::addColumn<int>("succeeding");
        QTest::newRow("the file's bytes") << 0;
        QTest::newRow("the rows") << 1;
    }

    void loadButtonIsAllOrNothing()
    {
        QFETCH(int, succeeding);
        TMain main(*asker_, clock_);
        child<toolkit::ListBox>(main, "AvailableList")
            ->selectionModel()
            ->select(child<toolkit::ListBox>(main, "AvailableList")->model()->index(1, 0), QItemSelectionModel::Select);
        child<QPushButton>(main, "Select")->click();
        const QStringList available{"Aalst", "Genk", "Gent"};
        QCOMPARE(rowsOf(main, "SelectedList"), QStringList{"Genk"});

        const QString file = folder_->filePath("big.lea");
        asker_->answerFile(file);
        largeBlocksLeft = succeeding;
        child<QPushButton>(main, "LoadBut")->click();
        largeBlocksLeft = -1;

        QCOMPARE(rowsOf(main, "AvailableList"), available);
        QCOMPARE(rowsOf(main, "SelectedList"), QStringList{"Genk"});
        QCOMPARE(child<QLabel>(main, "AvAantal")->text(), QString("3"));
        QCOMPARE(child<QLabel>(main, "SeAantal")->text(), QString("1"));
        QVERIFY(child<QPushButton>(main, "Pick")->isEnabled());
        QCOMPARE(asker_->boxRequests.size(), std::size_t{1});
        QCOMPARE(asker_->boxRequests[0].caption, QString("Veldor Team Picker"));
        QCOMPARE(asker_->boxRequests[0].text, "Not enough memory to load " + file + ".");

        // Pick still draws from the league the lists show.
        child<QPushButton>(main, "Pick")->click();
        QCOMPARE(main.resultsColumn().keuze(1)->text(), QString("Genk"));

        // With memory back, the same file loads into both lists.
        asker_->answerFile(file);
        child<QPushButton>(main, "LoadBut")->click();
        QCOMPARE(child<QLabel>(main, "AvAantal")->text(), QString("200000"));
        QCOMPARE(child<QLabel>(main, "SeAantal")->text(), QString("200000"));
        QCOMPARE(asker_->boxRequests.size(), std::size_t{1});
    }

    // "<--" with most of a large league chosen: whichever large block fails
    // (the chosen rows, the new list's rows), both lists, both counts and
    // Pick stay as they were, and the box says so in words.
    void selectIsAllOrNothing_data()
    {
        QTest::addColumn<int>("succeeding");
        QTest::newRow("the chosen rows") << 0;
        QTest::newRow("the new list's rows") << 1;
    }

    void selectIsAllOrNothing()
    {
        QFETCH(int, succeeding);
        TMain main(*asker_, clock_);
        asker_->answerFile(folder_->filePath("big.lea"));
        child<QPushButton>(main, "LoadBut")->click();
        auto* available = child<toolkit::ListBox>(main, "AvailableList");
        available->selectionModel()->select(available->model()->index(0, 0), QItemSelectionModel::Select);
        child<QPushButton>(main, "Select")->click();
        const QStringList selected = rowsOf(main, "SelectedList");
        QCOMPARE(selected.size(), 1);
        // Every row but the first: no row set to share, a new one to build.
        available->selectAll();
        available->selectionModel()->select(available->model()->index(0, 0), QItemSelectionModel::Deselect);

        largeBlocksLeft = succeeding;
        child<QPushButton>(main, "Select")->click();
        largeBlocksLeft = -1;

        QCOMPARE(rowsOf(main, "SelectedList"), selected);
        QCOMPARE(child<QLabel>(main, "AvAantal")->text(), QString("200000"));
        QCOMPARE(child<QLabel>(main, "SeAantal")->text(), QString("1"));
        QVERIFY(child<QPushButton>(main, "Pick")->isEnabled());
        QCOMPARE(asker_->boxRequests.size(), std::size_t{1});
        QVERIFY2(asker_->boxRequests[0].text.startsWith(QStringLiteral("Not enough memory to ")),
                 qPrintable(asker_->boxRequests[0].text));

        // With memory back, the same choice goes through.
        child<QPushButton>(main, "Select")->click();
        QCOMPARE(child<QLabel>(main, "SeAantal")->text(), QString("199999"));
    }

    void startUpLeagueOutOfMemoryKeepsTheFirstCounts()
    {
        QVERIFY(QFile::remove(folder_->filePath("belgium first division.lea")));
        const QString file = folder_->filePath("big.lea");
        asker_->answerFile(file);
        largeBlocksLeft = 0;
        std::unique_ptr<TMain> main;
        try {
            main = std::make_unique<TMain>(*asker_, clock_);
        } catch (...) {
            largeBlocksLeft = -1;
            QFAIL("creating the main window let an error escape");
        }
        largeBlocksLeft = -1;
        QCOMPARE(rowsOf(*main, "AvailableList"), QStringList());
        QCOMPARE(rowsOf(*main, "SelectedList"), QStringList());
        QCOMPARE(child<QLabel>(*main, "AvAantal")->text(), QString("10"));
        QCOMPARE(child<QLabel>(*main, "SeAantal")->text(), QString("10"));
        QCOMPARE(asker_->boxRequests.size(), std::size_t{1});
        QCOMPARE(asker_->boxRequests[0].text, "Not enough memory to load " + file + ".");
    }

    // As `ulimit -v` does it: the address space ends a little above what the
    // window already uses, and the league is larger than what is left.
    void addressSpaceLimit()
    {
        if (kAddressSanitizer)
            QSKIP("AddressSanitizer reserves terabytes of address space; a lowered RLIMIT_AS would end it");
        QVERIFY(folder_->write("huge.lea", QByteArray("a\r\n").repeated(16 * 1024 * 1024)));  // 48 MiB
        TMain main(*asker_, clock_);
        const QString file = folder_->filePath("huge.lea");
        asker_->answerFile(file);

        rlimit old{};
        QCOMPARE(::getrlimit(RLIMIT_AS, &old), 0);
        QFile status(QStringLiteral("/proc/self/status"));
        QVERIFY(status.open(QIODevice::ReadOnly));
        const QByteArray text = status.readAll();
        const qsizetype at = text.indexOf("VmSize:");
        QVERIFY(at >= 0);
        const qulonglong usedKiB =
            text.mid(at + 7, text.indexOf('\n', at) - at - 7).trimmed().split(' ')[0].toULongLong();
        rlimit low = old;
        low.rlim_cur = (usedKiB + 24 * 1024) * 1024;  // 24 MiB more, half the file
        QCOMPARE(::setrlimit(RLIMIT_AS, &low), 0);
        child<QPushButton>(main, "LoadBut")->click();
        QCOMPARE(::setrlimit(RLIMIT_AS, &old), 0);

        QCOMPARE(rowsOf(main, "AvailableList"), (QStringList{"Aalst", "Genk", "Gent"}));
        QCOMPARE(rowsOf(main, "SelectedList"), (QStringList{"Aalst", "Genk", "Gent"}));
        QCOMPARE(child<QLabel>(main, "AvAantal")->text(), QString("3"));
        QCOMPARE(asker_->boxRequests.size(), std::size_t{1});
        QCOMPARE(asker_->boxRequests[0].text, "Not enough memory to load " + file + ".");
    }

private:
    std::unique_ptr<WorkFolder> folder_;
    std::unique_ptr<ScriptedAsker> asker_;
    FixedClock clock_{0};
};

QTEST_MAIN(MemoryTest)
#include "memory_test.moc"
