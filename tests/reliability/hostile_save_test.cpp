// SPDX-License-Identifier: GPL-3.0-or-later
// Saving where it cannot work: the save fails with its message, the old
// file is byte for byte what it was, the folder holds nothing new (no
// temporary file), and the list in memory is unchanged. And saving over
// files that other users share: owner, group, mode, ACL, attributes and
// links stay as they were. Each save runs in a child, so that it can be
// another user, have a small file size limit, or be killed half way.
#include "sandbox.h"

#include "files/leaguefile.h"
#include "league/teamlist.h"
#include "support/teamlists.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <acl/libacl.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/acl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

using namespace std::string_literals;
using league::LeagueError;
using league::ListKind;
using league::TeamList;
using sandbox::TempDir;

using sandbox::kOldBytes;

// About 1.4 MB, far over the file size limit of the disk-full case.
TeamList& newList()
{
    return sandbox::longNames(40000);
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

std::string overFileSizeLimit(const std::string& path)
{
    return "Stream write error: " + path + " is larger than the file size limit";
}

std::string noRoom(const std::string& path)
{
    return "Stream write error: not enough room on the disk for " + path;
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
                // write() then fails with EFBIG part way, once the save has
                // SIGXFSZ ignored (left as it is, the signal kills).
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
    {"read_only_folder_over_a_file_we_may_not_write",
     [](const TempDir& d) {
         ::mkdir(d.file("shelf").c_str(), 0755);
         const std::string path = oldLeague(d, "shelf/league.lea", 0644);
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
    {"file_size_limit_part_way", [](const TempDir& d) { return oldLeague(d); }, Child::SmallFileLimit,
     overFileSizeLimit},
    {"file_size_limit_part_way_new_file", [](const TempDir& d) { return d.file("league.lea"); }, Child::SmallFileLimit,
     overFileSizeLimit},
};

INSTANTIATE_TEST_SUITE_P(Reliability, SaveFails, testing::ValuesIn(kSaveFailures),
                         [](const testing::TestParamInfo<SaveCase>& info) { return std::string(info.param.name); });

// ---- Saves that keep who may use the league ---------------------------------
//
// Each row sets up a league in a folder of its own on a tmpfs (ACLs and user
// attributes work there), has one of the test's users save a new list over
// it, and checks that the file holds the new list and that owner, group,
// mode, ACL, attributes and links are what they were. Where access is the
// point, another user's open is tried too.

struct KeepCase {
    const char* name;
    // Prepares the league (as root) and returns its name.
    std::function<std::string(const sandbox::TmpfsFolder&)> setUp;
    std::function<sandbox::Account()> saver;
    bool replaced;  // a new file renamed over the old one, or the old one rewritten
    // Who may read the league afterwards, checked as each of these users.
    std::vector<std::pair<std::function<sandbox::Account()>, bool>> readers;
};

void PrintTo(const KeepCase& c, std::ostream* os)
{
    *os << c.name;
}

void own(const std::string& path, const sandbox::Account& who, gid_t group, mode_t mode)
{
    if (::chown(path.c_str(), who.uid, group) != 0 || ::chmod(path.c_str(), mode) != 0)
        throw std::runtime_error("cannot set up " + path);
}

std::string leagueOf(const sandbox::TmpfsFolder& t, const sandbox::Account& owner, gid_t group, mode_t mode,
                     mode_t folderMode = 0755)
{
    const std::string folder = t.file("share");
    ::mkdir(folder.c_str(), 0700);
    const std::string path = folder + "/league.lea";
    sandbox::writeBytes(path, kOldBytes);
    own(path, owner, group, mode);
    own(folder, owner, group, folderMode);
    return path;
}

void setAcl(const std::string& path, const std::string& text)
{
    acl_t acl = ::acl_from_text(text.c_str());
    if (!acl || ::acl_set_file(path.c_str(), ACL_TYPE_ACCESS, acl) != 0)
        throw std::runtime_error("cannot set the ACL " + text + " on " + path + ": " + std::strerror(errno));
    ::acl_free(acl);
}

// "saved", or the error text of a save of the big list as that user.
std::string saveAs(const sandbox::Account& who, const std::string& path)
{
    return sandbox::inChildAs(who, [&] {
        try {
            league::saveLeague(newList(), path);
            return "saved"s;
        } catch (const LeagueError& e) {
            return std::string(e.what());
        }
    });
}

std::string id(unsigned n)
{
    return std::to_string(n);
}

const KeepCase kKeeps[] = {
    {"another_users_file_keeps_owner_and_group",
     [](const sandbox::TmpfsFolder& t) { return leagueOf(t, sandbox::alice(), sandbox::clubGroup(), 0660, 0770); },
     sandbox::bob,
     false,
     {{sandbox::alice, true}, {sandbox::carol, true}}},
    {"own_file_of_a_shared_group_keeps_the_group",
     [](const sandbox::TmpfsFolder& t) { return leagueOf(t, sandbox::alice(), sandbox::clubGroup(), 0640); },
     sandbox::alice,
     true,
     {{sandbox::bob, true}}},
    {"root_saving_keeps_owner_and_group",
     [](const sandbox::TmpfsFolder& t) { return leagueOf(t, sandbox::alice(), sandbox::clubGroup(), 0640); },
     [] {
         return sandbox::Account{0, 0, {}};
     },
     true,
     {{sandbox::alice, true}, {sandbox::bob, true}}},
    {"acl_with_a_mask_wider_than_the_group",
     [](const sandbox::TmpfsFolder& t) {
         const std::string path = leagueOf(t, sandbox::alice(), sandbox::clubGroup(), 0600);
         setAcl(path, "u::rw-,u:" + id(sandbox::bob().uid) + ":rw-,g::---,m::rw-,o::---");
         return path;
     },
     sandbox::alice,
     true,
     {{sandbox::bob, true}, {sandbox::carol, false}}},
    {"user_attribute",
     [](const sandbox::TmpfsFolder& t) {
         const std::string path = leagueOf(t, sandbox::alice(), sandbox::alice().gid, 0644);
         if (::setxattr(path.c_str(), "user.league.origin", "Veldor", 6, 0) != 0)
             throw std::runtime_error(std::string("cannot set a user attribute: ") + std::strerror(errno));
         return path;
     },
     sandbox::alice,
     true,
     {}},
    {"hard_link",
     [](const sandbox::TmpfsFolder& t) {
         const std::string path = leagueOf(t, sandbox::alice(), sandbox::alice().gid, 0644);
         if (::link(path.c_str(), t.file("share/second name.lea").c_str()) != 0)
             throw std::runtime_error("cannot link");
         return path;
     },
     sandbox::alice,
     false,
     {}},
    // An attribute the attribute copy leaves out on purpose (/etc/xattr.conf
    // says "skip"): only the file itself keeps it.
    {"attribute_the_copy_skips",
     [](const sandbox::TmpfsFolder& t) {
         const std::string path = leagueOf(t, sandbox::alice(), sandbox::alice().gid, 0644);
         if (::setxattr(path.c_str(), "user.Beagle.index", "kept", 4, 0) != 0)
             throw std::runtime_error(std::string("cannot set a user attribute: ") + std::strerror(errno));
         return path;
     },
     sandbox::alice,
     false,
     {}},
    {"trusted_attribute_saved_by_root",
     [](const sandbox::TmpfsFolder& t) {
         const std::string path = leagueOf(t, sandbox::alice(), sandbox::alice().gid, 0644);
         if (::setxattr(path.c_str(), "trusted.league", "kept", 4, 0) != 0)
             throw std::runtime_error(std::string("cannot set a trusted attribute: ") + std::strerror(errno));
         return path;
     },
     [] {
         return sandbox::Account{0, 0, {}};
     },
     true,
     {}},
    // chattr +d: a new file would not have it.
    {"attribute_flag",
     [](const sandbox::TmpfsFolder& t) {
         const std::string path = leagueOf(t, sandbox::alice(), sandbox::alice().gid, 0644);
         const int fd = ::open(path.c_str(), O_RDONLY);
         int flags = 0;
         if (fd < 0 || ::ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0 ||
             (flags |= FS_NODUMP_FL, ::ioctl(fd, FS_IOC_SETFLAGS, &flags)) != 0)
             throw std::runtime_error(std::string("cannot set the nodump flag: ") + std::strerror(errno));
         ::close(fd);
         return path;
     },
     sandbox::alice,
     false,
     {}},
    {"writable_file_in_a_read_only_folder",
     [](const sandbox::TmpfsFolder& t) { return leagueOf(t, sandbox::alice(), sandbox::alice().gid, 0644, 0555); },
     sandbox::alice,
     false,
     {}},
    {"set_group_id_bit",
     [](const sandbox::TmpfsFolder& t) { return leagueOf(t, sandbox::alice(), sandbox::clubGroup(), 02640); },
     sandbox::alice,
     true,
     {{sandbox::bob, true}}},
};

class SaveKeeps : public testing::TestWithParam<KeepCase> {};

TEST_P(SaveKeeps, OwnerGroupModeAclAttributesAndLinks)
{
    const KeepCase& c = GetParam();
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can act as the test's users";
    sandbox::TmpfsFolder disk(16 << 20);
    if (!disk.mounted())
        GTEST_SKIP() << disk.why();
    const std::string path = c.setUp(disk);
    const std::string before = sandbox::accessOf(path);
    struct stat old {};
    ASSERT_EQ(::stat(path.c_str(), &old), 0);
    std::vector<bool> mayReadBefore;
    for (const auto& [who, may] : c.readers) {
        mayReadBefore.push_back(sandbox::mayRead(who(), path));
        EXPECT_EQ(mayReadBefore.back(), may) << "set-up gives the wrong access";
    }

    const std::string listBytes = league::formatLeague(newList());
    const std::string reported = saveAs(c.saver(), path);

    EXPECT_EQ(reported, "saved");
    EXPECT_TRUE(sandbox::readBytes(path) == listBytes) << "the league does not hold the new list";
    EXPECT_EQ(sandbox::accessOf(path), before);
    struct stat now {};
    ASSERT_EQ(::stat(path.c_str(), &now), 0);
    EXPECT_EQ(now.st_ino != old.st_ino, c.replaced) << (c.replaced ? "rewritten in place" : "replaced");
    for (std::size_t i = 0; i < c.readers.size(); ++i)
        EXPECT_EQ(sandbox::mayRead(c.readers[i].first(), path), mayReadBefore[i]) << "reader " << i;
    // Nothing left beside it, every other name of the file sees the new list.
    for (const auto& e : std::filesystem::directory_iterator(disk.file("share"))) {
        EXPECT_EQ(e.path().filename().string().rfind(".league.lea.", 0), std::string::npos) << e.path();
        EXPECT_TRUE(sandbox::readBytes(e.path()) == listBytes) << e.path();
    }
}

INSTANTIATE_TEST_SUITE_P(Reliability, SaveKeeps, testing::ValuesIn(kKeeps),
                         [](const testing::TestParamInfo<KeepCase>& info) { return std::string(info.param.name); });

// A save in place on a full disk fails before it touches the old file.
TEST(SaveOnAFullDisk, InPlaceSaveFailsAndTheOldFileStaysByteForByte)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can act as the test's users";
    sandbox::TmpfsFolder disk(1 << 20);  // smaller than the 1.4 MB list
    if (!disk.mounted())
        GTEST_SKIP() << disk.why();
    struct Row {
        const char* name;
        std::function<std::string()> setUp;
        sandbox::Account saver;
    };
    const Row rows[] = {
        {"another_users_file", [&] { return leagueOf(disk, sandbox::alice(), sandbox::clubGroup(), 0660, 0770); },
         sandbox::bob()},
        {"hard_link",
         [&] {
             const std::string path = leagueOf(disk, sandbox::alice(), sandbox::alice().gid, 0644);
             EXPECT_EQ(::link(path.c_str(), disk.file("share/second name.lea").c_str()), 0) << "the second name";
             return path;
         },
         sandbox::alice()},
        {"own_file_replaced", [&] { return leagueOf(disk, sandbox::alice(), sandbox::alice().gid, 0644); },
         sandbox::alice()},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::filesystem::remove_all(disk.file("share"));
        const std::string path = row.setUp();
        const std::string access = sandbox::accessOf(path);
        const sandbox::Snapshot before = sandbox::snapshot(disk.path());
        const std::string reported = saveAs(row.saver, path);
        EXPECT_EQ(reported, noRoom(path));
        EXPECT_TRUE(sandbox::snapshot(disk.path()) == before) << sandbox::describe(sandbox::snapshot(disk.path()));
        EXPECT_EQ(sandbox::accessOf(path), access);
    }
}

// Adds names enough for about `bytes` of league.
void fillAbout(TeamList& list, std::size_t bytes, const std::string& stem)
{
    for (std::size_t i = 0; list.count() * (stem.size() + 10) < bytes; ++i)
        list.add(stem + " " + std::to_string(1000000 + i));
}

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
        EXPECT_EQ(std::string(e.what()), "Cannot create file " + path + ": another program is saving it");
    }
    EXPECT_TRUE(sandbox::snapshot(dir.path()) == before);
    EXPECT_EQ(league::formatLeague(newList()), listBefore);

    holder->stop();
    league::saveLeague(newList(), path);
    EXPECT_EQ(sandbox::readBytes(path), listBefore);
}

// Another program's save that ends within a moment is waited for.
TEST(SaveWhileHeld, LockReleasedSoonIsWaitedFor)
{
    TempDir dir;
    const std::string path = oldLeague(dir);
    auto holder = sandbox::holdLock(path);
    std::thread release([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        holder->stop();
    });
    std::string reported = "saved";
    try {
        league::saveLeague(newList(), path);
    } catch (const LeagueError& e) {
        reported = e.what();
    }
    release.join();
    EXPECT_EQ(reported, "saved");
    EXPECT_TRUE(sandbox::readBytes(path) == league::formatLeague(newList()));
}

// A save in a child, reporting "saved" or its error through a pipe.
struct SaveChild {
    pid_t pid = -1;
    int out = -1;
    std::string result()
    {
        std::string text;
        char buffer[4096];
        for (ssize_t n; (n = ::read(out, buffer, sizeof buffer)) != 0;) {
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                break;
            text.append(buffer, static_cast<std::size_t>(n));
        }
        ::close(out);
        int status = 0;
        ::waitpid(pid, &status, 0);
        return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? text : "child died";
    }
};

SaveChild startSave(const TeamList& list, const std::string& path)
{
    int fds[2];
    if (::pipe(fds) != 0)
        throw std::runtime_error("pipe");
    SaveChild child;
    child.pid = ::fork();
    if (child.pid == 0) {
        ::close(fds[0]);
        std::string text = "saved";
        try {
            league::saveLeague(list, path);
        } catch (const LeagueError& e) {
            text = e.what();
        }
        (void)!::write(fds[1], text.data(), text.size());
        ::_exit(0);
    }
    ::close(fds[1]);
    child.out = fds[0];
    return child;
}

// Whether process `pid` has the file open.
bool holdsOpen(pid_t pid, const std::string& path)
{
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ec)) {
        std::error_code ignored;
        if (std::filesystem::read_symlink(e.path(), ignored) == path)
            return true;
    }
    return false;
}

// Two programs save the same league at once: the league is one of the two
// lists whole, and each is told what became of its save.
TEST(TwoSavers, EachResultIsWholeAndTheLoserIsToldWhy)
{
    TempDir dir;
    const std::string path = oldLeague(dir);
    TeamList first(ListKind::Plain);
    fillAbout(first, 20'000'000, "Eerste Club");
    TeamList second(ListKind::Plain);
    fillAbout(second, 20'000'000, "Tweede Club");
    const std::string firstBytes = league::formatLeague(first);
    const std::string secondBytes = league::formatLeague(second);
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        SaveChild a = startSave(first, path);
        SaveChild b = startSave(second, path);
        const std::string ra = a.result();
        const std::string rb = b.result();
        for (const std::string* r : {&ra, &rb})
            EXPECT_TRUE(*r == "saved" || *r == "Cannot create file " + path + ": another program is saving it") << *r;
        const std::string now = sandbox::readBytes(path);
        EXPECT_TRUE(now == firstBytes || now == secondBytes) << "a league of " << now.size() << " bytes";
        EXPECT_TRUE(ra == "saved" || now == secondBytes);
        EXPECT_TRUE(rb == "saved" || now == firstBytes);
        std::vector<std::string> entries;
        for (const auto& e : std::filesystem::directory_iterator(dir.path()))
            entries.push_back(e.path().filename().string());
        EXPECT_EQ(entries, std::vector<std::string>{"league.lea"});
    }
}

// A save waits at the lock of another program's save, stopped there; that
// save renames its new league over the name and ends; the stopped save goes
// on. Its names must reach the file now at the name, not the one that was
// replaced, or it must not say "saved".
TEST(TwoSavers, ASaveThatWaitedAtTheLockWritesTheFileNowAtTheName)
{
    TempDir dir;
    const std::string path = oldLeague(dir);
    // A second name keeps the replaced file in sight, and makes the
    // waiting save go in place, as it would over a shared league.
    ASSERT_EQ(::link(path.c_str(), dir.file("second name.lea").c_str()), 0);
    auto holder = sandbox::holdLock(path);
    const TeamList empty(ListKind::Plain);
    SaveChild waiting = startSave(empty, path);
    for (int i = 0; i < 2000 && !holdsOpen(waiting.pid, path); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(holdsOpen(waiting.pid, path)) << "the save never opened the league";
    ::kill(waiting.pid, SIGSTOP);
    // The other program's save: a new file renamed over the name.
    const std::string replacement = dir.file(".league.lea.other");
    sandbox::writeBytes(replacement, "Their Club\r\n");
    ASSERT_EQ(::rename(replacement.c_str(), path.c_str()), 0);
    holder->stop();
    ::kill(waiting.pid, SIGCONT);

    const std::string reported = waiting.result();
    const std::string now = sandbox::readBytes(path);
    if (reported == "saved")
        EXPECT_EQ(now, "") << "saved, but the league does not hold the saved list";
    else
        EXPECT_EQ(now, "Their Club\r\n");
    EXPECT_EQ(reported, "saved");
    EXPECT_EQ(sandbox::readBytes(dir.file("second name.lea")), kOldBytes) << "the replaced file was written";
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

        // The next save still works, replaces the old file whole, and takes
        // the dead save's temporary file away.
        TeamList small(ListKind::Plain);
        small.add("Nieuw");
        league::saveLeague(small, path);
        EXPECT_EQ(sandbox::readBytes(path), "Nieuw\r\n");
        EXPECT_FALSE(std::filesystem::exists(*temp)) << "the killed save's temporary file is still there";
    }
    EXPECT_TRUE(killedWhileWriting) << "every save finished before it could be killed";
}

// ---- In-place saves: a whole copy of the old league until the new one is on disk

// The copies an in-place save keeps beside a league while it runs.
std::vector<std::string> copiesBeside(const std::string& folder, const std::string& league)
{
    std::vector<std::string> copies;
    for (const auto& e : std::filesystem::directory_iterator(folder)) {
        const std::string name = e.path().filename().string();
        if (name.rfind(league + ".", 0) == 0 && name.size() > 4 && name.compare(name.size() - 4, 4, ".old") == 0)
            copies.push_back(e.path().string());
    }
    return copies;
}

// Fills the file system until `leave` bytes are free.
void fillDisk(const std::string& filler, std::size_t leave)
{
    const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    const std::string block(64 * 1024, 'f');
    std::size_t written = 0;
    for (std::size_t chunk = block.size(); chunk > 0; chunk /= 2)
        while (::write(fd, block.data(), chunk) == static_cast<ssize_t>(chunk))
            written += chunk;
    ASSERT_GT(written, leave);
    ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(written - leave)), 0);
    ::fsync(fd);
    ::close(fd);
}

// The modification time to the nanosecond: a league the save never wrote
// to keeps it (putting the old bytes back would not).
std::string modified(const std::string& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return "missing";
    return std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec);
}

// A larger league saved over a shared one on a real ext2 (which cannot
// reserve room) and ext4, full or with a small file size limit: by a group
// member, whose save goes in place (the owner cannot be kept), and by the
// owner, whose save is renamed over the league. The file size limit is set
// as `ulimit -f` sets it, its signal left as it is. Each time: the message
// names the cause, the old league is byte for byte what it was (and, where
// the save could know before writing, never written to at all), no copy or
// temporary file is left behind, and the disk's free space is what it was.
TEST(InPlaceSave, OnAFullOrLimitedRealDiskFailsLeavingTheOldLeagueByteForByte)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can mount images and act as the test's users";
    TeamList bigger(ListKind::Plain);
    fillAbout(bigger, 3'100'000, "Koninklijke Sportvereniging");
    const std::string smallOld = kOldBytes;
    std::string largeOld;
    for (int i = 0; largeOld.size() < 1'700'000; ++i)
        largeOld += "Oude Club " + std::to_string(i) + "\r\n";
    struct Row {
        const char* name;
        const std::string& old;
        std::size_t leaveFree;  // 0: a disk with room
        rlim_t fileLimit;       // 0: none
        bool byOwner;           // renamed over the league, else in place
        bool untouched;         // refused before the league is written to
        std::string (*error)(const std::string&);
    };
    const Row rows[] = {
        {"no room for the copy", largeOld, 200 * 1024, 0, false, true, noRoom},
        {"no room for the new league", smallOld, 200 * 1024, 0, false, true, noRoom},
        {"room for the new league but not for it and the copy", largeOld, 2'000'000, 0, false, true, noRoom},
        {"file size limit part way, in place", largeOld, 0, 2 * 1024 * 1024, false, false, overFileSizeLimit},
        {"file size limit below the old league, in place", largeOld, 0, 1024 * 1024, false, true, overFileSizeLimit},
        {"no room, by rename", smallOld, 200 * 1024, 0, true, true, noRoom},
        {"file size limit part way, by rename", largeOld, 0, 2 * 1024 * 1024, true, true, overFileSizeLimit},
    };
    for (const char* type : {"ext2", "ext4"}) {
        sandbox::LoopImage disk(type, 24 << 20);
        if (!disk.mounted())
            GTEST_SKIP() << disk.why();
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(type) + ": " + row.name);
            std::filesystem::remove_all(disk.file("share"));
            std::filesystem::remove(disk.file("filler"));
            const std::string folder = disk.file("share");
            ::mkdir(folder.c_str(), 0770);
            const std::string path = folder + "/league.lea";
            sandbox::writeBytes(path, row.old);
            own(path, sandbox::alice(), sandbox::clubGroup(), 0660);
            own(folder, sandbox::alice(), sandbox::clubGroup(), 0770);
            if (row.leaveFree != 0)
                fillDisk(disk.file("filler"), row.leaveFree);
            ::sync();
            const unsigned long long freeBefore = sandbox::freeBlocks(disk.path());
            const sandbox::Snapshot before = sandbox::snapshot(folder);
            const std::string modifiedBefore = modified(path);

            const std::string reported = sandbox::inChildAs(row.byOwner ? sandbox::alice() : sandbox::bob(), [&] {
                if (row.fileLimit != 0) {
                    const rlimit limit{row.fileLimit, row.fileLimit};
                    ::setrlimit(RLIMIT_FSIZE, &limit);
                }
                try {
                    league::saveLeague(bigger, path);
                    return "saved"s;
                } catch (const LeagueError& e) {
                    return std::string(e.what());
                }
            });
            EXPECT_EQ(reported, row.error(path));
            EXPECT_TRUE(sandbox::readBytes(path) == row.old) << "the old league was changed";
            if (row.untouched) {
                EXPECT_EQ(modified(path), modifiedBefore) << "the league was written to";
            }
            EXPECT_TRUE(sandbox::snapshot(folder) == before) << sandbox::describe(sandbox::snapshot(folder));
            ::sync();
            EXPECT_EQ(sandbox::freeBlocks(disk.path()), freeBefore) << "the save kept room it took";
        }
    }
}

// A shared 0666 league made sparse (`truncate -s 1G`), saved in place by
// another user with five names, on a 64 MiB disk: the copy beside it takes
// what the data takes, not the gigabyte, and the save goes through.
TEST(InPlaceSave, ASparseLeagueIsCopiedAsSmallAsItsData)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can mount images and act as the test's users";
    TeamList five(ListKind::Plain);
    for (const char* name : {"Aalst", "Brugge", "Charleroi", "Dender", "Eupen"})
        five.add(name);
    for (const char* type : {"ext2", "ext4"}) {
        SCOPED_TRACE(type);
        sandbox::LoopImage disk(type, 64 << 20);
        if (!disk.mounted())
            GTEST_SKIP() << disk.why();
        // A folder everyone may write to: the copy lies beside the league.
        const std::string folder = disk.file("share");
        ::mkdir(folder.c_str(), 0777);
        own(folder, sandbox::alice(), sandbox::alice().gid, 0777);
        const std::string path = folder + "/league.lea";
        sandbox::writeBytes(path, kOldBytes);
        own(path, sandbox::alice(), sandbox::alice().gid, 0666);
        ASSERT_EQ(::truncate(path.c_str(), off_t{1} << 30), 0);
        ::sync();
        const unsigned long long freeBefore = sandbox::freeBlocks(disk.path());

        const std::string reported = sandbox::inChildAs(sandbox::bob(), [&] {
            ::setenv("HOME", "/nonexistent", 1);
            try {
                league::saveLeague(five, path);
                return "saved"s;
            } catch (const LeagueError& e) {
                return std::string(e.what());
            }
        });
        EXPECT_EQ(reported, "saved");
        EXPECT_EQ(sandbox::readBytes(path), "Aalst\r\nBrugge\r\nCharleroi\r\nDender\r\nEupen\r\n");
        std::vector<std::string> entries;
        for (const auto& e : std::filesystem::directory_iterator(folder))
            entries.push_back(e.path().filename().string());
        EXPECT_EQ(entries, std::vector<std::string>{"league.lea"});
        ::sync();
        EXPECT_LE(sandbox::freeBlocks(disk.path()), freeBefore + 16);
        EXPECT_GE(sandbox::freeBlocks(disk.path()) + 16, freeBefore);
    }
}

// A league that only goes in place (alice's 0666 file in her 0755 folder,
// saved by bob), its copy kept where bob's environment says.
struct ElsewhereCopy {
    TempDir root;
    std::string league;
    std::string home;
    std::string tmp;
    ElsewhereCopy()
    {
        const std::string folder = root.file("share");
        ::mkdir(folder.c_str(), 0755);
        own(folder, sandbox::alice(), sandbox::alice().gid, 0755);
        league = folder + "/league.lea";
        sandbox::writeBytes(league, kOldBytes);
        own(league, sandbox::alice(), sandbox::alice().gid, 0666);
        home = root.file("home");
        ::mkdir(home.c_str(), 0755);
        own(home, sandbox::bob(), sandbox::bob().gid, 0755);
        tmp = root.file("tmp");
        ::mkdir(tmp.c_str(), 01777);
        ::chmod(tmp.c_str(), 01777);
    }
    std::string saveAsBob(const std::string& homeName) const
    {
        return sandbox::inChildAs(sandbox::bob(), [&] {
            ::setenv("HOME", homeName.c_str(), 1);
            ::unsetenv("XDG_STATE_HOME");
            ::setenv("TMPDIR", tmp.c_str(), 1);
            try {
                league::saveLeague(newList(), league);
                return "saved"s;
            } catch (const LeagueError& e) {
                return std::string(e.what());
            }
        });
    }
};

// What a save in place made for its copy (~/.local/state/teampicker and the
// folders above it) is gone once the save is done.
TEST(InPlaceSave, LeavesNoFolderItMadeForItsCopy)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can act as the test's users";
    ElsewhereCopy setUp;
    EXPECT_EQ(setUp.saveAsBob(setUp.home), "saved");
    EXPECT_TRUE(sandbox::readBytes(setUp.league) == league::formatLeague(newList()));
    std::vector<std::string> left;
    for (const auto& e : std::filesystem::recursive_directory_iterator(setUp.home))
        left.push_back(e.path().string());
    for (const auto& e : std::filesystem::recursive_directory_iterator(setUp.tmp))
        left.push_back(e.path().string());
    EXPECT_EQ(left, std::vector<std::string>{});
}

// Another user made /tmp/teampicker-<uid> first, the saver has no home to
// write to, and the league's folder takes no new files: the message says
// that no copy can be made, and where it was tried.
TEST(InPlaceSave, NoFolderForTheCopyIsNamedInTheMessage)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can act as the test's users";
    ElsewhereCopy setUp;
    const std::string foreign = setUp.tmp + "/teampicker-" + std::to_string(sandbox::bob().uid);
    ::mkdir(foreign.c_str(), 0700);
    own(foreign, sandbox::alice(), sandbox::alice().gid, 0700);
    const sandbox::Snapshot before = sandbox::snapshot(setUp.root.path());

    EXPECT_EQ(setUp.saveAsBob("/nonexistent"),
              "Cannot create file " + setUp.league + ": no copy of the old league can be made in " +
                  setUp.root.file("share/") + ", /nonexistent/.local/state/teampicker/, " + foreign + "/");
    EXPECT_TRUE(sandbox::snapshot(setUp.root.path()) == before)
        << sandbox::describe(sandbox::snapshot(setUp.root.path()));
}

// Killed at random moments of an in-place save: the league is the old one,
// the new one, or torn, and then its copy lies beside it, whole, and gives
// the old league back byte for byte.
TEST(InPlaceSave, KilledAnywhereTheOldLeagueCanBeHadBack)
{
    TempDir dir;
    const std::string path = dir.file("league.lea");
    TeamList oldList(ListKind::Plain);
    fillAbout(oldList, 30'000'000, "Oude Koninklijke Sportvereniging");
    league::saveLeague(oldList, path);
    const std::string oldBytes = sandbox::readBytes(path);
    // A second name: a rename would split the two, so the save goes in place.
    ASSERT_EQ(::link(path.c_str(), dir.file("second name.lea").c_str()), 0);
    TeamList newList(ListKind::Plain);
    fillAbout(newList, 36'000'000, "Nieuwe Club");
    const std::string newBytes = league::formatLeague(newList);

    auto startSave = [&] {
        const pid_t child = ::fork();
        if (child == 0) {
            try {
                league::saveLeague(newList, path);
            } catch (...) {
                ::_exit(2);
            }
            ::_exit(0);
        }
        return child;
    };
    // How long a whole save takes here, to kill within it.
    const auto start = std::chrono::steady_clock::now();
    int status = 0;
    ::waitpid(startSave(), &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const auto whole = std::chrono::steady_clock::now() - start;
    ASSERT_TRUE(sandbox::readBytes(path) == newBytes);

    std::mt19937 random(20261221);
    int torn = 0;
    for (int attempt = 0; attempt < 10; ++attempt) {
        SCOPED_TRACE("attempt " + std::to_string(attempt));
        sandbox::writeBytes(path, oldBytes);  // the same file, both names
        const pid_t child = startSave();
        std::this_thread::sleep_for(whole * std::uniform_real_distribution<double>(0.0, 1.0)(random));
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);

        const std::string now = sandbox::readBytes(path);
        const std::vector<std::string> copies = copiesBeside(dir.path(), "league.lea");
        if (now != oldBytes && now != newBytes) {
            ++torn;
            ASSERT_EQ(copies.size(), 1u) << "a torn league with no copy beside it";
            EXPECT_TRUE(sandbox::readBytes(copies[0]) == oldBytes) << "the copy is not the whole old league";
            // Had back as a user would: the copy put over the league, then loaded.
            sandbox::writeBytes(path, sandbox::readBytes(copies[0]));
            TeamList reread(ListKind::Plain);
            league::loadLeague(reread, path);
            EXPECT_TRUE(league::formatLeague(reread) == oldBytes);
        }
        EXPECT_LE(copies.size(), 1u);
        // The next open or save learns of every copy left, and what it holds.
        std::vector<std::string> named;
        for (const league::LeftoverCopy& left : league::leftoverCopies(path)) {
            named.push_back(left.path);
            EXPECT_EQ(left.size, oldBytes.size());
        }
        EXPECT_EQ(named, copies);
        // A save that works removes its own copy, never one it did not make.
        TeamList small(ListKind::Plain);
        small.add("Nieuw");
        league::saveLeague(small, path);
        EXPECT_EQ(copiesBeside(dir.path(), "league.lea"), copies);
        // ... and what a save killed before it touched the league left is gone.
        std::size_t entries = 0;
        for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path()))
            ++entries;
        EXPECT_EQ(entries, 2 + copies.size()) << "the league, its second name and the copies";
        for (const std::string& copy : copies)
            std::filesystem::remove(copy);
    }
    std::cout << "[          ] " << torn << " of 10 kills left a torn league, each with its whole copy\n";
}

// A file planted in a shared sticky folder by another user, with the
// kernel's link protections switched on: the save is refused as the user's
// own shell redirect would be, and nothing the plant points at changes.
TEST(SaveInASharedStickyFolder, PlantedLinksAndFilesAreRefusedByTheKernel)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can switch the link protections on and act as the test's users";
    sandbox::SysctlSetting links("fs/protected_symlinks", "1");
    sandbox::SysctlSetting regular("fs/protected_regular", "2");
    if (!links.set() || !regular.set())
        GTEST_SKIP() << "cannot switch fs.protected_symlinks and fs.protected_regular on here";
    TempDir dir;
    const std::string shared = dir.file("shared");
    ::mkdir(shared.c_str(), 0755);
    ::chmod(shared.c_str(), 01777);
    const std::string home = dir.file("home");
    ::mkdir(home.c_str(), 0700);
    own(home, sandbox::alice(), sandbox::alice().gid, 0700);
    const std::string mine = home + "/mine.lea";
    sandbox::writeBytes(mine, kOldBytes);
    own(mine, sandbox::alice(), sandbox::alice().gid, 0600);
    const std::string rootsFile = dir.file("root only.lea");
    sandbox::writeBytes(rootsFile, kOldBytes);
    ::chmod(rootsFile.c_str(), 0600);

    auto plantLink = [&](const std::string& name, const std::string& target, const sandbox::Account& owner) {
        const std::string link = shared + "/" + name;
        EXPECT_EQ(::symlink(target.c_str(), link.c_str()), 0);
        EXPECT_EQ(::lchown(link.c_str(), owner.uid, owner.gid), 0);
        return link;
    };
    const sandbox::Account root{0, 0, {}};
    struct Row {
        const char* name;
        std::string saved;  // the name saved to
        sandbox::Account saver;
        bool refused;
    };
    const std::string planted = shared + "/R.lea";
    sandbox::writeBytes(planted, kOldBytes);
    own(planted, sandbox::bob(), sandbox::bob().gid, 0666);
    const Row rows[] = {
        {"another user's link into the saver's home", plantLink("L.lea", mine, sandbox::bob()), sandbox::alice(), true},
        {"another user's link to a file of root's", plantLink("L2.lea", rootsFile, sandbox::bob()), root, true},
        {"another user's 0666 file", planted, sandbox::alice(), true},
        // Not over-applied: the saver's own link is followed.
        {"the saver's own link", plantLink("own.lea", mine, sandbox::alice()), sandbox::alice(), false},
    };
    // Everything a save could reach, read without following the planted
    // links (which the protections refuse even to root).
    auto state = [&] {
        std::string text = sandbox::describe(sandbox::snapshot(home)) + sandbox::readBytes(mine) +
                           sandbox::accessOf(mine) + sandbox::readBytes(rootsFile) + sandbox::accessOf(rootsFile) +
                           sandbox::readBytes(planted) + sandbox::accessOf(planted);
        std::vector<std::string> entries;
        for (const auto& e : std::filesystem::directory_iterator(shared)) {
            struct stat st {};
            ::lstat(e.path().c_str(), &st);
            entries.push_back(e.path().filename().string() + " " + std::to_string(st.st_ino) + " " +
                              std::to_string(st.st_uid) + " " + std::to_string(st.st_mode));
        }
        std::sort(entries.begin(), entries.end());
        for (const std::string& e : entries)
            text += e + "\n";
        return text;
    };
    const std::string listBytes = league::formatLeague(newList());
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string before = state();
        const std::string reported = saveAs(row.saver, row.saved);
        if (row.refused) {
            EXPECT_EQ(reported, cannotCreate(row.saved));
            EXPECT_TRUE(state() == before);
        } else {
            EXPECT_EQ(reported, "saved");
            EXPECT_TRUE(sandbox::readBytes(mine) == listBytes);
            struct stat st {};
            EXPECT_TRUE(::lstat(row.saved.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) << "the link was replaced";
        }
    }
}

// A league mounted over its name (containers, sandboxes) cannot be renamed
// over: it is saved in place, and the file mounted there holds the new list.
TEST(SaveOverABindMount, IsWrittenInPlace)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can bind-mount";
    TempDir dir;
    const std::string path = oldLeague(dir);
    ::mkdir(dir.file("elsewhere").c_str(), 0755);
    const std::string source = oldLeague(dir, "elsewhere/source.lea");
    if (::mount(source.c_str(), path.c_str(), nullptr, MS_BIND, nullptr) != 0)
        GTEST_SKIP() << "cannot bind-mount here: " << std::strerror(errno);
    const std::string reported = saveAs(sandbox::Account{0, 0, {}}, path);
    const std::string shown = sandbox::readBytes(path);
    ::umount2(path.c_str(), MNT_DETACH);

    EXPECT_EQ(reported, "saved");
    const std::string listBytes = league::formatLeague(newList());
    EXPECT_TRUE(shown == listBytes);
    EXPECT_TRUE(sandbox::readBytes(source) == listBytes);
    EXPECT_EQ(sandbox::readBytes(path), kOldBytes) << "the file under the mount changed";
    std::vector<std::string> entries;
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        entries.push_back(e.path().filename().string());
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(entries, (std::vector<std::string>{"elsewhere", "league.lea"}));
}

// The editor may hold what the loader refuses: 65,536 names of 4,095 bytes
// are exactly 256 MiB with LF endings (a file that loads) but more with the
// CR LF a save writes. Refused before anything is written.
TEST(SaveLimits, LeagueTheLoaderWouldRefuseIsNotWritten)
{
    TempDir dir;
    const std::string path = oldLeague(dir);
    TeamList huge(ListKind::Plain);
    {
        const std::string name(league::kMaxNameBytes, 'x');
        assignNames(huge, std::vector<std::string_view>(65536, name));
    }
    ASSERT_EQ(huge.count() * (league::kMaxNameBytes + 1), league::kMaxLeagueBytes);
    const sandbox::Snapshot before = sandbox::snapshot(dir.path());
    try {
        league::saveLeague(huge, path);
        ADD_FAILURE() << "saved a league the loader refuses";
    } catch (const LeagueError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "League file " + path + " is larger than 256 MiB, the largest league this program loads");
    }
    EXPECT_TRUE(sandbox::snapshot(dir.path()) == before);
}

}  // namespace
