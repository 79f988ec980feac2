// SPDX-License-Identifier: GPL-3.0-or-later
// Saving where it cannot work. In every case the save fails with its
// message, the old file is byte for byte what it was, the folder holds
// nothing new (no temporary file), and the list in memory is unchanged.
// Each save runs in a child, so that it can be an ordinary user, have a
// small file size limit, or be killed half way.
#include "sandbox.h"

#include "league/leaguefile.h"
#include "league/teamlist.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace std::string_literals;
using league::LeagueError;
using league::ListKind;
using league::TeamList;
using sandbox::TempDir;

const std::string kOldBytes = "Old Club\r\n\r\nAnother Old Club\r\n";

// About 1.4 MB, far over the file size limit of the disk-full case.
TeamList& newList()
{
    static TeamList list(ListKind::Plain);
    if (list.count() == 0)
        for (int i = 0; i < 40000; ++i)
            list.add("Koninklijke Sportvereniging " + std::to_string(i));
    return list;
}

enum class Child { Root, Nobody, SmallFileLimit };

struct SaveCase {
    const char* name;
    // Prepares the folder and returns the name to save to.
    std::function<std::string(const TempDir&)> setUp;
    Child child;
    std::function<std::string(const std::string&)> error;
};

void PrintTo(const SaveCase& c, std::ostream* os)
{
    *os << c.name;
}

std::string cannotCreate(const std::string& path)
{
    return "Cannot create file " + path;
}

std::string streamWriteError(const std::string&)
{
    return "Stream write error";
}

std::string oldLeague(const TempDir& d, const std::string& name = "league.lea", mode_t mode = 0644)
{
    const std::string path = d.file(name);
    sandbox::writeBytes(path, kOldBytes);
    ::chmod(path.c_str(), mode);
    return path;
}

class SaveFails : public testing::TestWithParam<SaveCase> {};

TEST_P(SaveFails, WithItsMessageLeavingOldFileFolderAndListAsTheyWere)
{
    const SaveCase& c = GetParam();
    TempDir dir;
    const std::string path = c.setUp(dir);
    const sandbox::Snapshot before = sandbox::snapshot(dir.path());
    const std::string listBefore = league::formatLeague(newList());

    const std::string reported = sandbox::inChild(
        [&] {
            if (c.child == Child::SmallFileLimit) {
                // write() then fails with EFBIG part way, as on a full disk.
                std::signal(SIGXFSZ, SIG_IGN);
                const rlimit limit{64 * 1024, 64 * 1024};
                ::setrlimit(RLIMIT_FSIZE, &limit);
            }
            std::string error = "saved";
            try {
                league::saveLeague(newList(), path);
            } catch (const LeagueError& e) {
                error = e.what();
            }
            return error + "\n" + (league::formatLeague(newList()) == listBefore ? "list kept" : "list changed");
        },
        c.child == Child::Nobody ? sandbox::As::Nobody : sandbox::As::Self);

    EXPECT_EQ(reported, c.error(path) + "\nlist kept");
    const sandbox::Snapshot after = sandbox::snapshot(dir.path());
    EXPECT_TRUE(after == before) << "before:\n" << sandbox::describe(before) << "after:\n" << sandbox::describe(after);
}

const SaveCase kSaveFailures[] = {
    {"missing_folder", [](const TempDir& d) { return d.file("no such folder/league.lea"); }, Child::Root, cannotCreate},
    {"target_is_a_folder",
     [](const TempDir& d) {
         ::mkdir(d.file("league.lea").c_str(), 0755);
         sandbox::writeBytes(d.file("league.lea/inside.lea"), kOldBytes);
         return d.file("league.lea");
     },
     Child::Root, cannotCreate},
    {"read_only_folder_over_an_old_file",
     [](const TempDir& d) {
         ::mkdir(d.file("shelf").c_str(), 0755);
         const std::string path = oldLeague(d, "shelf/league.lea", 0666);
         ::chmod(d.file("shelf").c_str(), 0555);
         return path;
     },
     Child::Nobody, cannotCreate},
    {"read_only_folder_new_file",
     [](const TempDir& d) {
         ::mkdir(d.file("shelf").c_str(), 0755);
         ::chmod(d.file("shelf").c_str(), 0555);
         return d.file("shelf/league.lea");
     },
     Child::Nobody, cannotCreate},
    {"read_only_file_in_a_writable_folder",
     [](const TempDir& d) {
         ::mkdir(d.file("open").c_str(), 0777);
         ::chmod(d.file("open").c_str(), 0777);
         return oldLeague(d, "open/league.lea", 0444);
     },
     Child::Nobody, cannotCreate},
    {"disk_full_part_way", [](const TempDir& d) { return oldLeague(d); }, Child::SmallFileLimit, streamWriteError},
    {"disk_full_part_way_new_file", [](const TempDir& d) { return d.file("league.lea"); }, Child::SmallFileLimit,
     streamWriteError},
};

INSTANTIATE_TEST_SUITE_P(Reliability, SaveFails, testing::ValuesIn(kSaveFailures),
                         [](const testing::TestParamInfo<SaveCase>& info) { return std::string(info.param.name); });

TEST(SaveWhileHeld, FileLockedByAnotherProcessIsNotReplaced)
{
    TempDir dir;
    const std::string path = oldLeague(dir);
    const auto holder = sandbox::holdLock(path);
    const sandbox::Snapshot before = sandbox::snapshot(dir.path());
    const std::string listBefore = league::formatLeague(newList());

    try {
        league::saveLeague(newList(), path);
        ADD_FAILURE() << "saved over a file another process holds";
    } catch (const LeagueError& e) {
        EXPECT_EQ(std::string(e.what()), cannotCreate(path));
    }
    EXPECT_TRUE(sandbox::snapshot(dir.path()) == before);
    EXPECT_EQ(league::formatLeague(newList()), listBefore);

    holder->stop();
    league::saveLeague(newList(), path);
    EXPECT_EQ(sandbox::readBytes(path), listBefore);
}

// The save is killed after its temporary file appeared. The old league must
// be untouched; the half-written temporary file is all that remains.
TEST(SaveKilled, HalfWayThroughALargeListTheOldFileStaysWhole)
{
    TempDir dir;
    const std::string path = oldLeague(dir);
    TeamList big(ListKind::Plain);
    for (int i = 0; i < 3000000; ++i)
        big.add("Koninklijke Sportvereniging van de grote liga nummer " + std::to_string(i));

    bool killedWhileWriting = false;
    for (int attempt = 0; attempt < 5 && !killedWhileWriting; ++attempt) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            try {
                league::saveLeague(big, path);
            } catch (...) {
                ::_exit(2);
            }
            ::_exit(0);
        }
        // Kill once a temporary file holds some bytes, i.e. during the write.
        std::optional<std::filesystem::path> temp;
        int status = 0;
        for (;;) {
            if (::waitpid(child, &status, WNOHANG) == child)
                break;
            for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
                std::error_code ec;
                if (e.path() != path && e.file_size(ec) > 0 && !ec)
                    temp = e.path();
            }
            if (temp) {
                ::kill(child, SIGKILL);
                ::waitpid(child, &status, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        if (!WIFSIGNALED(status)) {
            // The save won the race; put the old file back and try again.
            sandbox::writeBytes(path, kOldBytes);
            continue;
        }
        killedWhileWriting = true;
        EXPECT_EQ(sandbox::readBytes(path), kOldBytes);
        TeamList reread(ListKind::Plain);
        league::loadLeague(reread, path);
        EXPECT_EQ(league::formatLeague(reread), kOldBytes);

        // Only the temporary file is new, hidden and named after the league.
        std::vector<std::string> entries;
        for (const auto& e : std::filesystem::directory_iterator(dir.path()))
            entries.push_back(e.path().filename().string());
        ASSERT_EQ(entries.size(), 2u);
        EXPECT_EQ(temp->filename().string().rfind(".league.lea.", 0), 0u) << temp->filename();
        EXPECT_LT(std::filesystem::file_size(*temp), league::formatLeague(big).size());

        // The next save still works and replaces the old file whole.
        TeamList small(ListKind::Plain);
        small.add("Nieuw");
        league::saveLeague(small, path);
        EXPECT_EQ(sandbox::readBytes(path), "Nieuw\r\n");
    }
    EXPECT_TRUE(killedWhileWriting) << "every save finished before it could be killed";
}

}  // namespace
