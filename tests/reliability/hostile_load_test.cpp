// SPDX-License-Identifier: GPL-3.0-or-later
// Hostile league files. Every case states what the load gives or the exact
// error text, and checks that nothing was lost: a refused file leaves the
// list as it was, the file itself is never touched, and whatever was read
// comes back unchanged through a save and a second load.
#include "sandbox.h"

#include "files/leaguefile.h"
#include "league/teamlist.h"
#include "support/nameorder.h"
#include "support/teamlists.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace std::string_literals;
using league::LeagueError;
using league::ListKind;
using league::TeamList;
using sandbox::Names;
using sandbox::namesOf;
using sandbox::TempDir;

// Every list is given these two names before a load. A refused load must leave them there, and a
// load that works must leave none of them, so even the case of an empty file shows that the old
// names were replaced.
const Names kBefore{"Kept One", "Kept Two"};

void fill(TeamList& list, const Names& names)
{
    assignNames(list, names);
}

// Takes the names by value and sorts that copy, so the caller's list stays in file order. The
// order comes from support::compareNames and not from the bytes, because that is the order the
// sorted lists are checked against.
Names sortedNames(Names names)
{
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return support::compareNames(a, b) < 0; });
    return names;
}

// What a child reports: the error text (empty when the load worked), then
// the list as it stands afterwards in its written form.
std::string outcome(const TeamList& list, const std::string& error)
{
    // The first line feed divides the two parts, so an error text must not contain one itself. A
    // refused load gives, for example, "Cannot open file x", a line feed, then the lines for Kept
    // One and Kept Two. A load that worked starts with the line feed.
    return error + "\n" + league::formatLeague(list);
}

struct Outcome {
    std::string error;
    Names names;
};

// Takes apart what outcome put together. A report with no line feed at all becomes the error text
// with no names, so it fails the checks and shows up in their message.
Outcome parse(const std::string& reported)
{
    const auto cut = reported.find('\n');
    if (cut == std::string::npos)
        return {reported, {}};
    Outcome o{reported.substr(0, cut), {}};
    // The view is cut from reported itself, which lives through the loop. A temporary std::string
    // in the range expression would be gone before the body ran, in C++ before C++23. Each name is
    // then copied into a string of its own.
    for (const std::string_view name : league::splitLeague(std::string_view(reported).substr(cut + 1)))
        o.names.emplace_back(name);
    return o;
}

// Loads into a list that already holds kBefore, in this process.
Outcome loadOver(ListKind kind, const std::string& path)
{
    TeamList list(kind);
    fill(list, kBefore);
    // Only LeagueError counts as a refusal. Another type of exception passes through and fails the
    // test, so it can't be mistaken for an expected error text.
    try {
        league::loadLeague(list, path);
        return {"", namesOf(list)};
    } catch (const LeagueError& e) {
        return {e.what(), namesOf(list)};
    }
}

// ---- Files that load -------------------------------------------------------

struct ReadableCase {
    // Also becomes part of the test's name through the generator given to
    // INSTANTIATE_TEST_SUITE_P, so it must be unique within its table and hold only letters,
    // digits and underscores.
    const char* name;
    // A function and not a string, so the megabyte inputs are built when their case runs and not
    // when the table is set up.
    std::function<std::string()> bytes;
    std::function<Names()> names;  // in file order
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name with a failure,
// where it would otherwise dump the bytes of the struct.
void PrintTo(const ReadableCase& c, std::ostream* os)
{
    *os << c.name;
}

class HostileFileLoads : public testing::TestWithParam<ReadableCase> {};

TEST_P(HostileFileLoads, GivesExactlyTheFileNamesAndLosesNothing)
{
    const ReadableCase& c = GetParam();
    TempDir dir;
    const std::string path = dir.file("hostile.lea");
    const std::string bytes = c.bytes();
    sandbox::writeBytes(path, bytes);
    const Names expected = c.names();

    const Outcome plain = loadOver(ListKind::Plain, path);
    EXPECT_EQ(plain.error, "");
    // The size is checked first and ends the test if wrong. The comparisons use EXPECT_TRUE with
    // ==, so a mismatch prints one short message and not the names or bytes themselves.
    ASSERT_EQ(plain.names.size(), expected.size());
    EXPECT_TRUE(plain.names == expected) << "plain list differs from the file's names";

    const Outcome sorted = loadOver(ListKind::Sorted, path);
    EXPECT_EQ(sorted.error, "");
    EXPECT_TRUE(sorted.names == sortedNames(expected)) << "sorted list is not the file's names in order";

    EXPECT_TRUE(sandbox::readBytes(path) == bytes) << "loading changed the file";

    // Saved by the editor and loaded again, every name comes back.
    TeamList list(ListKind::Plain);
    // Saves the names that were loaded, not the expected ones, and to a second file, so
    // hostile.lea stays as the evidence for the check above.
    fill(list, plain.names);
    league::saveLeague(list, dir.file("saved.lea"));
    EXPECT_TRUE(loadOver(ListKind::Plain, dir.file("saved.lea")).names == expected);
}

std::string repeat(const std::string& s, std::size_t times)
{
    std::string out;
    out.reserve(s.size() * times);
    for (std::size_t i = 0; i < times; ++i)
        out += s;
    return out;
}

// CR LF, a lone CR and a lone LF each end one line, and a break at the very end adds no further
// name. In mixed_line_ends, LF CR after d is two breaks and gives an empty name; CR CR LF after e
// is also two, a CR and then a CR LF, and gives another. Literals with a NUL inside need the s
// suffix, since a plain char pointer would end at the NUL.
const ReadableCase kReadable[] = {
    {"zero_bytes", [] { return ""s; }, [] { return Names{}; }},
    {"only_nuls", [] { return std::string(4096, '\0'); }, [] { return Names{}; }},
    {"nul_in_the_middle", [] { return "Aalst\r\nBrug\0ge\r\nGenk\r\n"s; },
     [] {
         // The text ends at the first NUL, so neither "ge" nor Genk becomes a name.
         return Names{"Aalst", "Brug"};
     }},
    {"byte_order_mark", [] { return "\xEF\xBB\277Aalst\r\nBrugge\r\n"s; },
     [] {
         // The mark is kept as part of the first name, so a save gives it back. Its last byte is
         // written in octal because a hex escape takes in every hex digit that follows, and the A
         // of Aalst is one.
         return Names{"\xEF\xBB\277Aalst", "Brugge"};
     }},
    {"cr_only_line_ends", [] { return "Aalst\rBrugge\rGenk\r"s; },
     [] {
         return Names{"Aalst", "Brugge", "Genk"};
     }},
    {"mixed_line_ends", [] { return "a\r\nb\nc\rd\n\re\r\r\nf"s; },
     [] { return Names{"a", "b", "c", "d", "", "e", "", "f"}; }},
    {"line_of_4095_bytes", [] { return std::string(4095, 'x') + "\r\nnext\r\n"; },
     [] {
         // 4095 bytes, not counting the break, is the longest line that loads; the refused cases
         // hold the one that is a byte longer.
         return Names{std::string(4095, 'x'), "next"};
     }},
    {"line_of_4095_bytes_without_break", [] { return "first\r\n" + std::string(4095, 'x'); },
     [] {
         return Names{"first", std::string(4095, 'x')};
     }},
    {"invalid_utf8", [] { return "\xC3\x28\r\n\xF0\x28\x8C\x28\r\n\xFF\xFE\xFD\r\n\xED\xA0\x80\r\n\xC0\xAF\r\n"s; },
     [] {
         return Names{"\xC3\x28", "\xF0\x28\x8C\x28", "\xFF\xFE\xFD", "\xED\xA0\x80", "\xC0\xAF"};
     }},
    {"windows_1252", [] { return "Li\xE8ge\r\nCercle Br\xFCgge\r\n\x80uro\x85\r\n\xC9toile\r\n"s; },
     [] {
         return Names{"Li\xE8ge", "Cercle Br\xFCgge", "\x80uro\x85", "\xC9toile"};
     }},
    {"every_byte_but_breaks_and_nul",
     [] {
         // 255 values less CR and LF leave one name of 253 bytes. NUL is left out because it would
         // end the text.
         std::string s;
         for (int b = 1; b < 256; ++b)
             if (b != '\r' && b != '\n')
                 s += static_cast<char>(b);
         return s + "\r\n";
     },
     [] {
         std::string s;
         for (int b = 1; b < 256; ++b)
             if (b != '\r' && b != '\n')
                 s += static_cast<char>(b);
         return Names{s};
     }},
    {"a_million_empty_lines", [] { return repeat("\r\n", 1000000); }, [] { return Names(1000000); }},
    {"a_million_lone_lfs", [] { return repeat("\n", 1000000); }, [] { return Names(1000000); }},
};

INSTANTIATE_TEST_SUITE_P(Reliability, HostileFileLoads, testing::ValuesIn(kReadable),
                         [](const testing::TestParamInfo<ReadableCase>& info) { return std::string(info.param.name); });

// ---- Files that are refused ------------------------------------------------

struct RefusedCase {
    const char* name;
    // Runs before the snapshot is taken, so whatever it creates belongs to the state that must not
    // change. The name it returns may lie outside the folder, as /dev/zero does.
    std::function<std::string(const TempDir&)> setUp;  // returns the name to load
    // Given the name that was loaded, because the messages quote it and the folder differs from
    // run to run.
    std::function<std::string(const std::string&)> error;
};

void PrintTo(const RefusedCase& c, std::ostream* os)
{
    *os << c.name;
}

class HostileFileIsRefused : public testing::TestWithParam<RefusedCase> {};

TEST_P(HostileFileIsRefused, WithItsMessageAndTheListAsItWas)
{
    const RefusedCase& c = GetParam();
    TempDir dir;
    const std::string path = c.setUp(dir);
    const sandbox::Snapshot before = sandbox::snapshot(dir.path());

    // Both kinds of list are tried on the same file, so the second load also shows that the first
    // refusal left nothing behind that alters the result.
    for (const ListKind kind : {ListKind::Plain, ListKind::Sorted}) {
        const Outcome o = loadOver(kind, path);
        EXPECT_EQ(o.error, c.error(path));
        EXPECT_EQ(o.names, kind == ListKind::Plain ? kBefore : sortedNames(kBefore));
    }
    EXPECT_TRUE(sandbox::snapshot(dir.path()) == before) << "loading changed the folder";
}

// One text serves for a missing file, a folder, a pipe, a device, a file without read permission
// and a locked file, so a change to the wording touches all those cases.
std::string cannotOpen(const std::string& path)
{
    return "Cannot open file " + path;
}

const RefusedCase kRefused[] = {
    {"missing_file", [](const TempDir& d) { return d.file("missing.lea"); }, cannotOpen},
    {"folder_given_as_a_file",
     [](const TempDir& d) {
         ::mkdir(d.file("folder.lea").c_str(), 0755);
         return d.file("folder.lea");
     },
     cannotOpen},
    {"named_pipe_with_no_writer",
     [](const TempDir& d) {
         ::mkfifo(d.file("pipe.lea").c_str(), 0644);
         // A plain blocking open for reading waits until some process opens the pipe for writing.
         // None does here, so the load has to come back with the message and not hang.
         return d.file("pipe.lea");
     },
     cannotOpen},
    {"endless_device", [](const TempDir&) { return "/dev/zero"s; }, cannotOpen},
    {"line_of_4096_bytes",
     [](const TempDir& d) {
         // The long line is the second, one byte over the limit, with good lines around it. This
         // checks that lines are counted from 1 and that "short", read before the error, does not
         // end up in the list.
         sandbox::writeBytes(d.file("long.lea"), "short\r\n" + std::string(4096, 'x') + "\r\nafter\r\n");
         return d.file("long.lea");
     },
     [](const std::string& path) { return "Line 2 of " + path + " is longer than 4095 bytes"; }},
};

INSTANTIATE_TEST_SUITE_P(Reliability, HostileFileIsRefused, testing::ValuesIn(kRefused),
                         [](const testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

// ---- Files that another process makes hostile -------------------------------

std::string loadInChild(const std::string& path)
{
    // Takes the same steps as loadOver, but hands the result back as one string for parse to take
    // apart in the parent.
    TeamList list(ListKind::Plain);
    fill(list, kBefore);
    try {
        league::loadLeague(list, path);
        return outcome(list, "");
    } catch (const LeagueError& e) {
        return outcome(list, e.what());
    }
}

TEST(HostileFileByOthers, UnreadableFileIsRefusedForAnOrdinaryUser)
{
    TempDir dir;
    const std::string path = dir.file("secret.lea");
    sandbox::writeBytes(path, "Aalst\r\n");
    // Permission bits don't stop root, so the load runs in a child as another user; otherwise a
    // test run by root would simply read the file.
    ASSERT_EQ(::chmod(path.c_str(), 0000), 0);

    const Outcome o = parse(sandbox::inChild([&] { return loadInChild(path); }, sandbox::As::Nobody));
    EXPECT_EQ(o.error, cannotOpen(path));
    EXPECT_EQ(o.names, kBefore);
    EXPECT_EQ(sandbox::readBytes(path), "Aalst\r\n");
}

TEST(HostileFileByOthers, FileLockedByAnotherProcessIsRefusedUntilReleased)
{
    TempDir dir;
    const std::string path = dir.file("held.lea");
    sandbox::writeBytes(path, "Aalst\r\nBrugge\r\n");
    const auto holder = sandbox::holdLock(path);

    // The load must refuse at once and not wait for the lock, since the holder is stopped only
    // after this call returns.
    const Outcome held = loadOver(ListKind::Plain, path);
    EXPECT_EQ(held.error, cannotOpen(path));
    EXPECT_EQ(held.names, kBefore);

    holder->stop();
    // The same file now loads, which shows that the refusal came from the lock and not from the
    // file.
    const Outcome released = loadOver(ListKind::Plain, path);
    EXPECT_EQ(released.error, "");
    EXPECT_EQ(released.names, (Names{"Aalst", "Brugge"}));
}

// Two versions of one league with lines of equal length, so that any mix
// of them would show as a name of the wrong version.
std::string version(char letter, int lines)
{
    std::string s;
    for (int i = 0; i < lines; ++i) {
        // A line is 15 bytes: a 13-character name such as a-club-000042, then CR LF. The six
        // digits keep that length for all the counts used here, up to 30000 lines.
        char line[32];
        std::snprintf(line, sizeof line, "%c-club-%06d\r\n", letter, i);
        s += line;
    }
    return s;
}

Names namesIn(const std::string& bytes)
{
    Names names;
    for (const std::string_view n : league::splitLeague(bytes))
        names.emplace_back(n);
    return names;
}

// The two ways the writer changes the file: through saveLeague, or by cutting and refilling the
// same file while it holds an exclusive flock.
enum class Rewrite { SavedByThisProgram, InPlaceUnderALock };

const char* rewriteName(Rewrite how)
{
    return how == Rewrite::SavedByThisProgram ? "saved_by_this_program" : "rewritten_in_place_under_a_lock";
}

void PrintTo(Rewrite how, std::ostream* os)
{
    *os << rewriteName(how);
}

class FileChangingWhileRead : public testing::TestWithParam<Rewrite> {};

// A background writer switches the file between two versions while this process loads it again and
// again for two seconds. Each load must give one whole version, or the refusal text with the list
// unchanged.
TEST_P(FileChangingWhileRead, LoadGivesTheOldOrTheNewNamesNeverAMix)
{
    TempDir dir;
    const std::string path = dir.file("busy.lea");
    const std::string oldBytes = version('a', 20000);
    const std::string newBytes = version('b', 30000);
    sandbox::writeBytes(path, oldBytes);
    const Rewrite how = GetParam();

    sandbox::Background writer([&](const std::function<void()>& ready) {
        TeamList a(ListKind::Plain);
        TeamList b(ListKind::Plain);
        fill(a, namesIn(oldBytes));
        fill(b, namesIn(newBytes));
        // Called once both lists are built, so the reading time isn't spent on the writer's
        // preparation. The file already holds the old version, so a load that comes before the
        // first rewrite is valid too.
        ready();
        for (long turn = 0;; ++turn) {
            const bool second = turn % 2 == 1;
            if (how == Rewrite::SavedByThisProgram) {
                league::saveLeague(second ? b : a, path);
            } else {
                const std::string& bytes = second ? newBytes : oldBytes;
                // Opened without O_TRUNC on purpose: that would empty the file before the lock is
                // held, and a reader could then see a cut file.
                const int fd = ::open(path.c_str(), O_WRONLY);
                if (fd < 0 || ::flock(fd, LOCK_EX) != 0)
                    ::_exit(3);
                // The cut is needed because the versions differ in length. Writing the old 300000
                // bytes over the new 450000 would otherwise leave the last 150000 bytes of the new
                // version behind. Closing the descriptor afterwards gives up the lock.
                if (::ftruncate(fd, 0) != 0 ||
                    ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
                    ::_exit(4);
                ::close(fd);
            }
            // A moment between rewrites, as between two saves: a writer that
            // took the lock back at once left a reader on two busy cores
            // (under the sanitizers) nothing but refusals, 10079 in 2 s.
            ::usleep(1000);
        }
    });
    writer.waitReady();

    const Names oldNames = namesIn(oldBytes);
    const Names newNames = namesIn(newBytes);
    int sawOld = 0;
    int sawNew = 0;
    int refused = 0;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (std::chrono::steady_clock::now() < until) {
        const Outcome o = loadOver(ListKind::Plain, path);
        if (!o.error.empty()) {
            // Only while the writer holds the file, and then the list is kept.
            EXPECT_EQ(o.error, cannotOpen(path));
            EXPECT_EQ(o.names, kBefore);
            ++refused;
        } else if (o.names == oldNames) {
            ++sawOld;
        } else if (o.names == newNames) {
            ++sawNew;
        } else {
            ADD_FAILURE() << "a load gave " << o.names.size() << " names that are neither version";
            break;
        }
    }
    writer.stop();
    std::printf("[ info ] loads while rewritten: %d old, %d new, %d refused\n", sawOld, sawNew, refused);
    // At least one load must have worked, or the loop would have proved nothing. Which version was
    // seen, and how often a load was refused, depends on timing and is only printed.
    EXPECT_GT(sawOld + sawNew, 0);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Reliability, FileChangingWhileRead,
                         testing::Values(Rewrite::SavedByThisProgram, Rewrite::InPlaceUnderALock),
                         [](const testing::TestParamInfo<Rewrite>& info) { return rewriteName(info.param); });
// clang-format on

// A writer that neither locks nor replaces can hand any reader a torn file;
// the load must still end normally with names of the right shape.
TEST(HostileFileByOthers, FileRewrittenInPlaceWithoutALockNeverCrashesTheLoad)
{
    TempDir dir;
    const std::string path = dir.file("torn.lea");
    const std::string oldBytes = version('a', 20000);
    const std::string newBytes = version('b', 30000);
    sandbox::writeBytes(path, oldBytes);
    sandbox::Background writer([&](const std::function<void()>& ready) {
        ready();
        for (long turn = 0;; ++turn) {
            const std::string& bytes = turn % 2 ? newBytes : oldBytes;
            // O_TRUNC with no lock means a load can meet an empty file or only the first part of
            // one.
            const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC);
            if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
                ::_exit(4);
            ::close(fd);
        }
    });
    writer.waitReady();
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    int loads = 0;
    while (std::chrono::steady_clock::now() < until) {
        const Outcome o = loadOver(ListKind::Sorted, path);
        // The writer takes no lock and its lines are short, so there is no reason for a refusal. A
        // torn file may give fewer names, or a cut last name, but not more than the 30000 lines of
        // the longer version or a name above 13 bytes.
        ASSERT_EQ(o.error, "");
        ASSERT_LE(o.names.size(), 30000u);
        for (const std::string& name : o.names)
            ASSERT_LE(name.size(), 13u);
        ++loads;
    }
    writer.stop();
    EXPECT_GT(loads, 0);
}

// ---- Size ------------------------------------------------------------------

// Files at and past the load limits, each loaded in a child that measures
// its own peak memory (VmHWM) and what the loaded list keeps resident. A
// refused file must be refused before its size is allocated, and a list
// keeps only its text, never the file's padding.
struct LimitCase {
    const char* name;
    std::function<std::string(const TempDir&)> setUp;      // returns the name to load
    std::function<std::string(const std::string&)> error;  // empty: loads
    std::size_t names;                                     // when it loads
    long peakMiB;                                          // bound on the child's peak memory during the load
    long keptMiB;                                          // bound on what the loaded list keeps resident
};

void PrintTo(const LimitCase& c, std::ostream* os)
{
    *os << c.name;
}

// `text`, then zeros up to `size` bytes, without writing the zeros.
std::string sparse(const TempDir& d, const std::string& text, std::uint64_t size)
{
    const std::string path = d.file("sparse.lea");
    sandbox::writeBytes(path, text);
    // Lengthening a file with truncate makes the new part read as zeros, and a file system with
    // sparse files gives it no disk blocks. Failure throws because GoogleTest's ASSERT macros work
    // only in functions that return void.
    if (::truncate(path.c_str(), static_cast<off_t>(size)) != 0)
        throw std::runtime_error("cannot make a sparse file");
    return path;
}

std::string tooLarge(const std::string& path)
{
    return "League file " + path + " is larger than 256 MiB, the largest league this program loads";
}

std::string tooManyNames(const std::string& path)
{
    return "League file " + path + " holds more than 67108864 names, the most this program loads";
}

// Fills the error column for files that load. The test takes an empty text here as the sign of
// success and then checks the name count and the memory kept.
std::string loads(const std::string&)
{
    return "";
}

// Each line feed is one empty name, so count bytes give count names. That reaches the limit of
// 67108864 names with a file of 64 MiB, well under the size limit, so the size message can't come
// first.
std::string lineFeeds(const TempDir& d, std::size_t count)
{
    const std::string path = d.file("names.lea");
    sandbox::writeBytes(path, std::string(count, '\n'));
    return path;
}

constexpr std::uint64_t kMiB = 1024 * 1024;

// Limits are tried exactly at the edge and one past it. The 2 GB file is refused although its text
// ends at a NUL after two names, so size is judged before content, and 32 MiB of peak leaves no
// room to read it first. For 64 Mi names, the 1024 MiB in the bounds comes to 16 bytes a name.
const LimitCase kLimits[] = {
    {"proc_pagemap_whose_size_says_zero",
     [](const TempDir& d) {
         // The kernel reports a size of 0 for this file yet delivers far more when read, so the
         // limit must also hold while reading. That is why the peak bound is 256 + 96 here and not
         // 32.
         const std::string path = d.file("pagemap.lea");
         if (::symlink("/proc/self/pagemap", path.c_str()) != 0)
             throw std::runtime_error("cannot link");
         return path;
     },
     tooLarge, 0, 256 + 96, 0},
    {"two_names_a_nul_and_2_gb_of_sparse_zeros",
     [](const TempDir& d) { return sparse(d, "Aalst\r\nGenk\r\n\0"s, 2048 * kMiB); }, tooLarge, 0, 32, 0},
    {"one_byte_over_256_mib", [](const TempDir& d) { return sparse(d, "Aalst\r\n", 256 * kMiB + 1); }, tooLarge, 0, 32,
     0},
    {"exactly_256_mib_text_ending_at_byte_12",
     [](const TempDir& d) { return sparse(d, "Aalst\r\nGenk\r\n", 256 * kMiB); }, loads, 2, 256 + 96, 8},
    {"200_mb_text_ending_at_byte_20",
     [](const TempDir& d) { return sparse(d, "Aalst\r\nGenk\r\nLier\r\n"s + '\0', 200 * 1000 * 1000); }, loads, 3,
     200 + 96, 8},
    {"one_name_over_64_mi_names", [](const TempDir& d) { return lineFeeds(d, 64 * kMiB + 1); }, tooManyNames, 0,
     64 + 96, 0},
    {"exactly_64_mi_names", [](const TempDir& d) { return lineFeeds(d, 64 * kMiB); }, loads, 64 * kMiB, 64 + 1024 + 96,
     64 + 1024 + 16},
};

class HostileFileSizeLimit : public testing::TestWithParam<LimitCase> {};

TEST_P(HostileFileSizeLimit, RefusedBeforeAllocatingOrLoadedKeepingOnlyTheText)
{
    const LimitCase& c = GetParam();
    TempDir dir;
    const std::string path = c.setUp(dir);

    const std::string reported = sandbox::inChild([&] {
        TeamList list(ListKind::Plain);
        fill(list, kBefore);
        // Reset after the list is filled and just before the load, so earlier memory use doesn't
        // count towards the peak.
        sandbox::resetPeakMemory();
        const long before = sandbox::currentRssKiB();
        std::string error;
        try {
            league::loadLeague(list, path);
        } catch (const LeagueError& e) {
            error = e.what();
        }
        // The division drops the fraction: growth of 9215 KiB counts as 8 MiB and still meets a
        // bound of 8.
        const long kept = (sandbox::currentRssKiB() - before) / 1024;
        // The last word is "changed" only if a refused load altered the list. The error is tested
        // first, so after a load that worked namesOf doesn't copy out up to 67108864 names.
        return error + "\n" + std::to_string(list.count()) + " " + std::to_string(sandbox::peakVmHwmMiB()) + " " +
               std::to_string(kept) + " " + (error.empty() || namesOf(list) == kBefore ? "kept" : "changed");
    });
    const auto cut = reported.find('\n');
    ASSERT_NE(cut, std::string::npos) << reported;
    EXPECT_EQ(reported.substr(0, cut), c.error(path));
    std::size_t count = 0;
    long peak = 0;
    long kept = 0;
    char listState[16] = {};
    // The width of 15 leaves room for the closing NUL in the 16-byte buffer.
    ASSERT_EQ(std::sscanf(reported.c_str() + cut + 1, "%zu %ld %ld %15s", &count, &peak, &kept, listState), 4)
        << reported;
    EXPECT_EQ(count, c.error(path).empty() ? c.names : kBefore.size());
    EXPECT_STREQ(listState, "kept");
    // AddressSanitizer adds shadow memory and padding around allocations, so the bounds would
    // measure the tool and not the load.
    if (!sandbox::kAddressSanitizer) {
        EXPECT_LE(peak, c.peakMiB) << "peak memory of the load, MiB";
        if (c.error(path).empty()) {
            EXPECT_LE(kept, c.keptMiB) << "resident after the load, MiB";
        }
    }
    std::printf("[ info ] %s: peak %ld MiB, kept %ld MiB\n", c.name, peak, kept);
}

INSTANTIATE_TEST_SUITE_P(Reliability, HostileFileSizeLimit, testing::ValuesIn(kLimits),
                         [](const testing::TestParamInfo<LimitCase>& info) { return std::string(info.param.name); });

TEST(HostileFileSize, FileOf200MegabytesLoadsWhole)
{
    TempDir dir;
    const std::string path = dir.file("huge.lea");
    std::size_t lines = 0;
    {
        // The inner block frees the chunk before the child is started, so it isn't part of the
        // memory the child begins with.
        std::string chunk;
        std::FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::size_t written = 0;
        char line[64];
        // Writes whole blocks of 100000 lines until 200 MiB is reached. At about 46 bytes a line
        // that takes 46 blocks, so 4600000 names in some 212 million bytes, still under the 256
        // MiB limit.
        while (written < 200u * 1024 * 1024) {
            chunk.clear();
            for (int i = 0; i < 100000; ++i) {
                // The multiplication and remainder scatter the numbers so that the file isn't
                // already in order: the first three are 000000000, 654435747 and 308871487. The
                // sorted load therefore has real sorting to do.
                const int n = std::snprintf(line, sizeof line, "Koninklijke Club %09zu van de grote liga\r\n",
                                            (lines * 2654435761u) % 1000000007u);
                chunk.append(line, static_cast<std::size_t>(n));
                ++lines;
            }
            ASSERT_EQ(std::fwrite(chunk.data(), 1, chunk.size(), f), chunk.size());
            written += chunk.size();
        }
        // Buffered bytes may be written only now, so a full disk can show up first in the result
        // of fclose.
        ASSERT_EQ(std::fclose(f), 0);
    }

    // In a child, so that its peak memory is the load's own.
    const std::string reported = sandbox::inChild([&] {
        const auto start = std::chrono::steady_clock::now();
        TeamList sorted(ListKind::Sorted);
        league::loadLeague(sorted, path);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // Time and peak are fixed here, before the checks below, so they cover the sorted load
        // alone.
        std::string result = std::to_string(sorted.count()) + " " + std::to_string(seconds) + " " +
                             std::to_string(sandbox::peakRssMiB());
        // Equal neighbours are allowed. A failure returns a sentence that doesn't begin with a
        // number, so the sscanf in the parent reads no fields and the assertion prints that
        // sentence.
        for (std::size_t i = 1; i < sorted.count(); ++i)
            if (support::compareNames(sorted.get(i - 1), sorted.get(i)) > 0)
                return "out of order at " + std::to_string(i);

        // Nothing lost: the plain list written out is the file itself.
        TeamList plain(ListKind::Plain);
        // Empties the first list before the second load, so the names aren't held twice.
        sorted.clear();
        league::loadLeague(plain, path);
        if (league::formatLeague(plain) != sandbox::readBytes(path))
            return "plain list written out differs from the file"s;
        return result;
    });
    std::size_t count = 0;
    double seconds = 0;
    long peak = 0;
    ASSERT_EQ(std::sscanf(reported.c_str(), "%zu %lf %ld", &count, &seconds, &peak), 3) << reported;
    EXPECT_EQ(count, lines);
    // Time and peak memory are only reported; the test puts no bound on them, as they depend on
    // the machine.
    std::printf("[ info ] 200 MB, %zu names: sorted load %.2f s, peak memory %ld MiB\n", count, seconds, peak);
}

}  // namespace
