// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/leaguefile.h"
#include "league/linesplit.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

using namespace std::string_literals;
using league::LeagueError;
using league::ListKind;
using league::TeamList;
using Names = std::vector<std::string>;

// Tests league files end to end, by writing bytes into a temporary folder, loading them into a
// TeamList, saving lists and comparing the bytes on disk. Tables of cases feed the parameterised
// tests, which run once per row; single tests cover observers, limits, permissions and failures
// part way. The failure tests compare the whole message, then check that what was there before is
// unchanged: the list and its observer for a load, the folder for a save. The helpers use plain
// binary streams, so the expected bytes don't depend on the code under test.
std::vector<std::string> namesOf(const TeamList& list)
{
    std::vector<std::string> names;
    for (std::size_t i = 0; i < list.count(); ++i)
        names.emplace_back(list.get(i));
    return names;
}

void fill(TeamList& list, const Names& names)
{
    for (const auto& name : names)
        list.add(name);
}

// Binary mode keeps Windows from turning "\n" into "\r\n", which would spoil the line break cases.
// ASSERT_TRUE returns from this helper only, so after a failed write the calling test still runs
// on.
void writeFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << path;
}

// A file that can't be opened reads as an empty string, the same as an empty file. Tests that
// expect zero bytes therefore also look at the folder's entries.
std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Writes down the order of the list's notifications and drops the row numbers. A load that added
// its rows one by one would show up here as insert events.
struct Recorder : league::TeamListObserver {
    std::vector<std::string> events;
    void aboutToReset() override { events.push_back("aboutToReset"); }
    void resetDone() override { events.push_back("resetDone"); }
    void aboutToInsert(std::size_t) override { events.push_back("aboutToInsert"); }
    void insertDone(std::size_t) override { events.push_back("insertDone"); }
};

// ---- Read form -------------------------------------------------------------

struct ReadCase {
    // Becomes the last part of the test's name, so it must be unique within its table and hold
    // only letters, digits and underscores.
    const char* name;
    // A std::string and not a C string, because some cases have a NUL in the middle. Those
    // literals need the s suffix: without it the text would stop at the NUL and the bytes after it
    // would never reach the test.
    std::string bytes;
    Names fileOrder;
    std::optional<Names> sorted;  // when a sorted list shows another order
};

// googletest finds this overload by the argument's type and prints the case by name in its
// messages, rather than as a dump of the object's bytes.
void PrintTo(const ReadCase& c, std::ostream* os)
{
    *os << c.name;
}

class ReadForm : public testing::TestWithParam<ReadCase> {};

TEST_P(ReadForm, SplitGivesTheNamesInFileOrder)
{
    const auto& c = GetParam();
    const auto views = league::splitLeague(c.bytes);
    // Each piece is turned into a std::string, so that the two sides are vectors of the same type.
    EXPECT_EQ(Names(views.begin(), views.end()), c.fileOrder);
    // The count the loader reserves rows for and checks against the limit.
    EXPECT_EQ(league::detail::countNames(league::detail::leagueText(c.bytes)), c.fileOrder.size());
}

TEST_P(ReadForm, LoadingFillsPlainAndSortedLists)
{
    const auto& c = GetParam();
    TempDir dir;
    const std::string path = dir.file("league.lea");
    writeFile(path, c.bytes);

    TeamList plain(ListKind::Plain);
    // Must be gone after the load: loading replaces the rows and doesn't add to them.
    plain.add("old row");
    league::loadLeague(plain, path);
    EXPECT_EQ(namesOf(plain), c.fileOrder);

    TeamList sorted(ListKind::Sorted);
    league::loadLeague(sorted, path);
    // Without a sorted order of its own, a case expects the sorted list to match the file order.
    EXPECT_EQ(namesOf(sorted), c.sorted.value_or(c.fileOrder));
}

// A break ends a name and doesn't start one: "b\r\na\r\n" holds two names, not three. In
// "a\r\r\nb" the lone CR ends "a", the CRLF ends an empty name and "b" needs no break, which makes
// three. The byte order mark ends in the octal \277 because a hex escape takes in every hex digit
// that follows: \xBFA would swallow the A of Aalst, while an octal escape stops after three
// digits.
const ReadCase kReadCases[] = {
    {"crlf_after_each_name", "b\r\na\r\n", {"b", "a"}, Names{"a", "b"}},
    {"two_lfs_give_an_empty_name", "a\n\nb", {"a", "", "b"}, Names{"", "a", "b"}},
    {"lone_cr_then_crlf", "a\r\r\nb", {"a", "", "b"}, Names{"", "a", "b"}},
    {"lf_cr_is_two_breaks", "a\n\rb", {"a", "", "b"}, Names{"", "a", "b"}},
    {"lone_cr_is_a_break", "a\rb\r", {"a", "b"}, std::nullopt},
    {"nul_ends_the_text", "x\0y\r\n"s, {"x"}, std::nullopt},
    {"nul_after_a_break", "a\r\n\0b\r\n"s, {"a"}, std::nullopt},
    {"empty_file", "", {}, std::nullopt},
    {"nul_first", "\0abc\r\n"s, {}, std::nullopt},
    {"no_break_at_all", "a", {"a"}, std::nullopt},
    {"one_name_with_crlf", "a\r\n", {"a"}, std::nullopt},
    {"only_crlf_is_one_empty_name", "\r\n", {""}, std::nullopt},
    {"only_lf_is_one_empty_name", "\n", {""}, std::nullopt},
    {"blanks_belong_to_the_name", " a \r\n\tb\r\n", {" a ", "\tb"}, Names{"\tb", " a "}},
    {"bom_stays_in_the_first_name",
     "\xEF\xBB\277Aalst\r\nBrugge\r\n",
     {"\xEF\xBB\277Aalst", "Brugge"},
     Names{"Brugge", "\xEF\xBB\277Aalst"}},
    {"high_bytes_are_kept", "Li\xE8ge\r\n\xC9toile\r\n", {"Li\xE8ge", "\xC9toile"}, Names{"\xC9toile", "Li\xE8ge"}},
};

INSTANTIATE_TEST_SUITE_P(LeagueFile, ReadForm, testing::ValuesIn(kReadCases),
                         [](const testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

// ---- Written form ------------------------------------------------------------

struct WriteCase {
    const char* name;
    Names names;
    std::string bytes;
};

void PrintTo(const WriteCase& c, std::ostream* os)
{
    *os << c.name;
}

class WrittenForm : public testing::TestWithParam<WriteCase> {};

TEST_P(WrittenForm, SavedFileHoldsExactlyTheseBytes)
{
    const auto& c = GetParam();
    TeamList list(ListKind::Plain);
    fill(list, c.names);
    // Checks the bytes in memory first, so a failure here points at the format and one only below
    // points at the writing.
    EXPECT_EQ(league::formatLeague(list), c.bytes);

    TempDir dir;
    league::saveLeague(list, dir.file("out.lea"));
    EXPECT_EQ(readFile(dir.file("out.lea")), c.bytes);
    // Shows that the file exists even when it is empty, and that the save left no helper file
    // beside it.
    EXPECT_EQ(dir.entries(), (Names{"out.lea"}));
}

// Works for empty names at the end because the last name gets its CRLF too: {"", "a", "", ""} is
// written with four breaks and read back as four names. One empty name is "\r\n", so it stays
// distinct from an empty list, which is zero bytes.
TEST_P(WrittenForm, LoadingTheSavedFileGivesTheNamesBack)
{
    const auto& c = GetParam();
    TeamList list(ListKind::Plain);
    fill(list, c.names);
    TempDir dir;
    league::saveLeague(list, dir.file("out.lea"));
    TeamList back(ListKind::Plain);
    league::loadLeague(back, dir.file("out.lea"));
    EXPECT_EQ(namesOf(back), c.names);
}

// The longest name has 4095 bytes without its CRLF; the limit counts the name and not the break.
const WriteCase kWriteCases[] = {
    {"empty_list_is_zero_bytes", {}, ""},
    {"one_empty_name_is_crlf", {""}, "\r\n"},
    {"crlf_after_the_last_name_too", {"Aalst", "Brugge"}, "Aalst\r\nBrugge\r\n"},
    {"empty_names_between", {"", "a", "", ""}, "\r\na\r\n\r\n\r\n"},
    {"bytes_unchanged",
     {" Li\xE8ge ", "\xC3\x89toile", "\xEF\xBB\xBFx"},
     " Li\xE8ge \r\n\xC3\x89toile\r\n\xEF\xBB\xBFx\r\n"},
    {"longest_name", {std::string(4095, 'n')}, std::string(4095, 'n') + "\r\n"},
};

INSTANTIATE_TEST_SUITE_P(LeagueFile, WrittenForm, testing::ValuesIn(kWriteCases),
                         [](const testing::TestParamInfo<WriteCase>& info) { return std::string(info.param.name); });

// ---- Loading -----------------------------------------------------------------

TEST(LoadLeague, IsOneResetOfTheList)
{
    TempDir dir;
    writeFile(dir.file("l.lea"), "c\r\nb\r\na\r\n");
    TeamList list(ListKind::Sorted);
    list.add("old");
    Recorder recorder;
    // Set after the first add, so that the insert of "old" isn't among the events.
    list.setObserver(&recorder);
    league::loadLeague(list, dir.file("l.lea"));
    EXPECT_EQ(recorder.events, (Names{"aboutToReset", "resetDone"}));
    EXPECT_EQ(namesOf(list), (Names{"a", "b", "c"}));
}

TEST(LoadLeague, LeagueMadeOnWindowsSortsByBaseLetters)
{
    TempDir dir;
    const std::string copy = dir.file("belgium.lea");
    // Loads a copy in the temporary folder, so the test data itself is only read.
    writeFile(copy, readFile(std::string(TEST_DATA_DIR) + "/cp1252-belgium.lea"));
    TeamList list(ListKind::Sorted);
    league::loadLeague(list, copy);
    // The byte C9 sorts as an E, which puts this name between "Eendracht" and "Eupen"; by byte
    // value it would come after "Zulte". The name that occurs twice stays in the list twice.
    EXPECT_EQ(namesOf(list), (Names{"Anderlecht", "Eendracht Aalst", "\xC9toile Carouge", "Eupen", "K. Beerschot",
                                    "Standard Li\xE8ge", "Standard Li\xE8ge", "Zulte Waregem"}));
}

TEST(LoadLeague, LineOf4095BytesLoadsAnd4096FailsWithItsLineNumber)
{
    TempDir dir;
    std::string bytes;
    for (int line = 1; line <= 11; ++line)
        bytes += "Team " + std::to_string(line) + "\r\n";
    writeFile(dir.file("ok.lea"), bytes + std::string(4095, 'x') + "\r\nlast\r\n");
    writeFile(dir.file("long.lea"), bytes + std::string(4096, 'x') + "\r\nlast\r\n");

    TeamList list(ListKind::Plain);
    league::loadLeague(list, dir.file("ok.lea"));
    EXPECT_EQ(list.count(), 13u);
    EXPECT_EQ(list.get(11), std::string(4095, 'x'));

    list.clear();
    list.add("kept");
    Recorder recorder;
    list.setObserver(&recorder);
    try {
        league::loadLeague(list, dir.file("long.lea"));
        // FAIL() returns from the test and throws nothing by default, so the catch below sees only
        // what the load threw.
        FAIL() << "a 4096-byte line was loaded";
    } catch (const LeagueError& e) {
        EXPECT_EQ(std::string(e.what()), "Line 12 of " + dir.file("long.lea") + " is longer than 4095 bytes");
    }
    EXPECT_EQ(namesOf(list), (Names{"kept"}));
    // Not even aboutToReset was sent: the line length is checked before the list is touched.
    EXPECT_TRUE(recorder.events.empty());
}

// Holds a file the way another program would: open with no sharing on
// Windows, an exclusive lock on its own open file description elsewhere.
class OtherHolder {
public:
#ifdef _WIN32
    // A share mode of 0 makes Windows refuse every other open of the file until this handle is
    // closed.
    explicit OtherHolder(const std::string& path)
        : handle_(CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr))
    {
        if (handle_ == INVALID_HANDLE_VALUE)
            throw std::runtime_error("cannot hold " + path);
    }
    ~OtherHolder()
    {
        CloseHandle(handle_);
    }
#else
    // flock() ties the lock to the open file description, not to the process. The code under test
    // opens the file anew and so meets this lock as if another program held it, although both run
    // in one process. LOCK_NB makes the constructor fail at once where it would otherwise wait.
    explicit OtherHolder(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC))
    {
        if (fd_ < 0 || ::flock(fd_, LOCK_EX | LOCK_NB) != 0)
            throw std::runtime_error("cannot lock " + path);
    }
    // Closing the only descriptor of this open file also gives up the lock.
    ~OtherHolder()
    {
        ::close(fd_);
    }
#endif
    // A copy would close the same handle or descriptor a second time.
    OtherHolder(const OtherHolder&) = delete;
    OtherHolder& operator=(const OtherHolder&) = delete;

private:
#ifdef _WIN32
    HANDLE handle_;
#else
    int fd_;
#endif
};

// Serves both the load and the save failures. The folder is made inside the test, so a row can't
// hold a finished path and carries a function that builds one. It is a plain function pointer,
// which fits existingLeague as well as lambdas without captures.
struct FailureCase {
    const char* name;
    // Prepares the folder and returns the file name to use.
    std::string (*prepare)(const TempDir& dir);
    bool lockIt;  // another holder keeps the prepared file locked
};

void PrintTo(const FailureCase& c, std::ostream* os)
{
    *os << c.name;
}

// Several save tests compare the file with these bytes afterwards, and the folder's entries with
// this one name.
std::string existingLeague(const TempDir& dir)
{
    writeFile(dir.file("held.lea"), "Old\r\nLeague\r\n");
    return dir.file("held.lea");
}

class LoadFailure : public testing::TestWithParam<FailureCase> {};

TEST_P(LoadFailure, FailsWithCannotOpenAndKeepsTheList)
{
    const auto& c = GetParam();
    TempDir dir;
    const std::string path = c.prepare(dir);
    // Declared after dir and so destroyed before it: the file is let go before the folder goes out
    // of scope. It stays empty for rows that lock nothing.
    std::optional<OtherHolder> holder;
    if (c.lockIt)
        holder.emplace(path);

    TeamList list(ListKind::Sorted);
    list.add("kept");
    Recorder recorder;
    list.setObserver(&recorder);
    try {
        league::loadLeague(list, path);
        FAIL() << "loaded " << path;
    } catch (const LeagueError& e) {
        // One text serves every cause. For the empty name the path adds nothing, and the message
        // ends in the space after "file".
        EXPECT_EQ(std::string(e.what()), "Cannot open file " + path);
    }
    EXPECT_EQ(namesOf(list), (Names{"kept"}));
    EXPECT_TRUE(recorder.events.empty());
}

const FailureCase kLoadFailures[] = {
    {"missing_file", [](const TempDir& dir) { return dir.file("missing.lea"); }, false},
    {"folder", [](const TempDir& dir) { return dir.path(); }, false},
    {"empty_name", [](const TempDir&) { return std::string(); }, false},
    {"held_by_another_program", existingLeague, true},
#ifndef _WIN32
    {"fifo_without_writer",
     [](const TempDir& dir) {
         ::mkfifo(dir.file("pipe.lea").c_str(), 0600);
         // An ordinary open for reading waits until a FIFO gets a writer. None comes here, so the
         // load has to fail without waiting, or the test would hang.
         return dir.file("pipe.lea");
     },
     false},
#endif
};

INSTANTIATE_TEST_SUITE_P(LeagueFile, LoadFailure, testing::ValuesIn(kLoadFailures),
                         [](const testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

// ---- Saving ------------------------------------------------------------------

TEST(SaveLeague, OverwritingALongerFileLeavesNoTraceOfIt)
{
    TempDir dir;
    const std::string path = dir.file("league.lea");
    // 10007 bytes, against 9 for the new list: "Aalst" and its CRLF, then the CRLF of the empty
    // name. Writing over the start without cutting the file would leave 9998 old bytes behind.
    writeFile(path, std::string(10000, 'o') + "\r\nold\r\n");
    TeamList list(ListKind::Plain);
    fill(list, {"Aalst", ""});
    league::saveLeague(list, path);
    EXPECT_EQ(readFile(path), "Aalst\r\n\r\n");
    EXPECT_EQ(dir.entries(), (Names{"league.lea"}));
}

#ifndef _WIN32
TEST(SaveLeague, ReplacedFileKeepsItsPermissions)
{
    TempDir dir;
    const std::string path = dir.file("league.lea");
    writeFile(path, "old\r\n");
    // Not the 0644 that a new file gets under the common umask of 022, so a save that lost the old
    // mode would show.
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    TeamList list(ListKind::Plain);
    list.add("new");
    league::saveLeague(list, path);
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // st_mode also holds the file type; the mask keeps the permission, set-id and sticky bits.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(readFile(path), "new\r\n");
}

TEST(SaveLeague, NewFileGetsTheModeOfAnyCreatedFile)
{
    TempDir dir;
    // With this umask a file created with 0666 ends up as 0640: the group loses write and others
    // lose everything. The umask belongs to the whole process, so the old one is put back right
    // after the save, ahead of the ASSERT that may leave the test early.
    const mode_t previous = ::umask(027);
    TeamList list(ListKind::Plain);
    list.add("new");
    league::saveLeague(list, dir.file("new.lea"));
    ::umask(previous);
    struct stat st {};
    ASSERT_EQ(::stat(dir.file("new.lea").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST(SaveLeague, ThroughASymbolicLinkReplacesTheFileItPointsTo)
{
    TempDir dir;
    writeFile(dir.file("real.lea"), "old\r\n");
    // A relative target is looked up from the link's own folder, not from the directory the test
    // runs in.
    ASSERT_EQ(::symlink("real.lea", dir.file("link.lea").c_str()), 0);
    TeamList list(ListKind::Plain);
    list.add("new");
    league::saveLeague(list, dir.file("link.lea"));
    EXPECT_EQ(readFile(dir.file("real.lea")), "new\r\n");
    struct stat st {};
    // lstat() looks at the link itself, where stat() would follow it. Renaming a new file over the
    // link's own path would have left an ordinary file here.
    ASSERT_EQ(::lstat(dir.file("link.lea").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
}

#endif  // !_WIN32

class SaveFailure : public testing::TestWithParam<FailureCase> {};

TEST_P(SaveFailure, FailsWithCannotCreateAndLeavesTheFolderAsItWas)
{
    const auto& c = GetParam();
    TempDir dir;
    const std::string path = c.prepare(dir);
    std::optional<OtherHolder> holder;
    if (c.lockIt)
        holder.emplace(path);
    // Taken after prepare, so what the row itself created counts as the state to keep.
    const Names before = dir.entries();
    const std::string oldBytes = c.lockIt ? readFile(path) : std::string();

    TeamList list(ListKind::Plain);
    fill(list, {"Aalst", "Brugge"});
    try {
        league::saveLeague(list, path);
        FAIL() << "saved to " << path;
    } catch (const LeagueError& e) {
#ifdef _WIN32
        const std::string cause;
#else
        // After a brief wait for the other program's save to end.
        const std::string cause = c.lockIt ? ": another program is saving it" : "";
#endif
        // The cause is added only to the message for a held file outside Windows; the other rows
        // expect the bare text.
        EXPECT_EQ(std::string(e.what()), "Cannot create file " + path + cause);
    }
    // A helper file left behind by the failed save would appear here as an extra entry.
    EXPECT_EQ(dir.entries(), before);
    if (c.lockIt) {
        EXPECT_EQ(readFile(path), oldBytes);
    }
}

// A save creates no missing folder, and it refuses a path that names a folder or ends without a
// file name.
const FailureCase kSaveFailures[] = {
    {"missing_folder", [](const TempDir& dir) { return dir.file("no such folder/league.lea"); }, false},
    {"target_is_a_folder",
     [](const TempDir& dir) {
         std::filesystem::create_directory(dir.file("sub.lea"));
         return dir.file("sub.lea");
     },
     false},
    {"name_ends_in_a_slash", [](const TempDir& dir) { return dir.path() + "/"; }, false},
    {"empty_name", [](const TempDir&) { return std::string(); }, false},
    {"held_by_another_program", existingLeague, true},
};

INSTANTIATE_TEST_SUITE_P(LeagueFile, SaveFailure, testing::ValuesIn(kSaveFailures),
                         [](const testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

#ifdef _WIN32
TEST(SaveLeague, ReadOnlyFileCannotBeCreated)
{
    TempDir dir;
    const std::string file = existingLeague(dir);
    ASSERT_TRUE(SetFileAttributesA(file.c_str(), FILE_ATTRIBUTE_READONLY));
    TeamList list(ListKind::Plain);
    list.add("new");
    try {
        league::saveLeague(list, file);
        // ADD_FAILURE() records the failure and runs on, where FAIL() would return before the
        // attribute is put back below.
        ADD_FAILURE() << "saved over a read-only file";
    } catch (const LeagueError& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot create file " + file);
    }
    EXPECT_EQ(readFile(file), "Old\r\nLeague\r\n");
    // Windows won't delete a file that is marked read-only, so the mark has to go before the
    // folder is cleared away.
    SetFileAttributesA(file.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(dir.entries(), (Names{"held.lea"}));
}
#else
TEST(SaveLeague, ReadOnlyFolderOrFileCannotBeCreated)
{
    // For root the kernel skips these permission checks, so the saves would succeed and the test
    // would fail for no fault of the code.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes through permission bits";
    TempDir dir;
    const std::string file = existingLeague(dir);
    TeamList list(ListKind::Plain);
    list.add("new");

    // The folder is still writable here, and that alone is enough to rename a new file over this
    // one. The save must therefore respect the file's own mode and refuse.
    ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
    EXPECT_THROW(league::saveLeague(list, file), LeagueError);
    EXPECT_EQ(readFile(file), "Old\r\nLeague\r\n");

    // Without write permission on the folder no new entry can be made in it. The mode is set back
    // after the catch, before the entries are compared.
    ASSERT_EQ(::chmod(dir.path().c_str(), 0555), 0);
    try {
        league::saveLeague(list, dir.file("new.lea"));
        ADD_FAILURE() << "saved into a read-only folder";
    } catch (const LeagueError& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot create file " + dir.file("new.lea"));
    }
    ::chmod(dir.path().c_str(), 0755);
    EXPECT_EQ(dir.entries(), (Names{"held.lea"}));
}

TEST(SaveLeague, WriteFailingPartWayLeavesTheOldFileIntact)
{
    TempDir dir;
    const std::string path = existingLeague(dir);
    TeamList list(ListKind::Plain);
    // More than ten times the 64 KiB limit set below, so the write is sure to run into it.
    for (int i = 0; i < 20000; ++i)
        list.add("Koninklijke Sportvereniging " + std::to_string(i));  // about 700 kB

    // The file size limit holds for a whole process, and a lowered hard limit can't be raised
    // again without privileges. Only the child takes it on, and the parent goes on to check the
    // files.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // A file size limit makes write() fail with EFBIG part way through,
        // once the save has SIGXFSZ ignored, as it must: by default the
        // signal kills the program.
        const rlimit limit{64 * 1024, 64 * 1024};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        // The exit status carries the outcome to the parent, since an assertion that failed in the
        // child would not count there. The child leaves through _exit(), which runs no
        // destructors, so its copy of dir does nothing to the folder that the parent still needs.
        int code = 3;
        try {
            league::saveLeague(list, path);
            code = 1;
        } catch (const LeagueError& e) {
            code = std::string(e.what()) == "Stream write error: " + path + " is larger than the file size limit" ? 0
                                                                                                                  : 2;
        } catch (...) {
            code = 4;
        }
        ::_exit(code);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Separates a child killed by a signal, such as SIGXFSZ, from one that ended by itself;
    // WEXITSTATUS has a meaning only for the latter.
    ASSERT_TRUE(WIFEXITED(status)) << "child died with signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: saved anyway, 2: another error text, 4: another exception";
    EXPECT_EQ(readFile(path), "Old\r\nLeague\r\n");
    EXPECT_EQ(dir.entries(), (Names{"held.lea"}));
}

#endif  // !_WIN32

TEST(SaveLeague, RoundTripOfALargeList)
{
    TempDir dir;
    TeamList list(ListKind::Plain);
    Names names;
    // Every seventh name is empty, the first one included. The others get mixed numbers, 2919 for
    // i = 1 and 838 for i = 2, so a load that sorted the names or dropped empty ones would not
    // match. The largest product, 4999 * 7919, is about 39.6 million and fits an int.
    for (int i = 0; i < 5000; ++i)
        names.push_back(i % 7 == 0 ? std::string() : "Club " + std::to_string(i * 7919 % 5000) + " \xE9");
    fill(list, names);
    league::saveLeague(list, dir.file("big.lea"));
    TeamList back(ListKind::Plain);
    league::loadLeague(back, dir.file("big.lea"));
    EXPECT_EQ(namesOf(back), names);
}

}  // namespace
