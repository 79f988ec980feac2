// SPDX-License-Identifier: GPL-3.0-or-later
// Faults no real disk gives on demand, injected into the save of one file:
// this program's own pwrite and fallocate stand in front of the C
// library's (the save's calls bind to them), and fail for the league's
// inode only. What the user is told, and what is left of the old league.
#include "sandbox.h"

#include "files/leaguefile.h"
#include "league/teamlist.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct Fault {
    bool armed = false;
    dev_t dev = 0;
    ino_t ino = 0;
    // Writes to the file that still go through; every one after fails with
    // ENOSPC, those that put the old league back too.
    int writesLeft = 0;
    // A reservation that, as ext4's over a quota, reserves part of the room,
    // makes the file that much longer, and then fails with EDQUOT.
    bool reservationCutShort = false;
};
Fault fault;

bool isTarget(int fd)
{
    struct stat st {};
    return fault.armed && ::fstat(fd, &st) == 0 && st.st_dev == fault.dev && st.st_ino == fault.ino;
}

void armFor(const std::string& path)
{
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    fault.dev = st.st_dev;
    fault.ino = st.st_ino;
    fault.armed = true;
}

}  // namespace

extern "C" ssize_t pwrite(int fd, const void* buf, size_t count, off_t offset)
{
    using Real = ssize_t (*)(int, const void*, size_t, off_t);
    static const Real real = reinterpret_cast<Real>(::dlsym(RTLD_NEXT, "pwrite"));
    if (isTarget(fd) && fault.writesLeft-- <= 0) {
        errno = ENOSPC;
        return -1;
    }
    return real(fd, buf, count, offset);
}

extern "C" int fallocate(int fd, int mode, off_t offset, off_t len)
{
    using Real = int (*)(int, int, off_t, off_t);
    static const Real real = reinterpret_cast<Real>(::dlsym(RTLD_NEXT, "fallocate"));
    if (isTarget(fd) && fault.reservationCutShort) {
        if (::ftruncate(fd, offset + len / 2) != 0)
            return -1;
        errno = EDQUOT;
        return -1;
    }
    return real(fd, mode, offset, len);
}

namespace {

using league::LeagueError;
using league::ListKind;
using league::TeamList;
using sandbox::TempDir;

using sandbox::kOldBytes;

TeamList& newList()
{
    return sandbox::longNames(20000);
}

// A league with a second name, which a save rewrites in place.
std::string sharedLeague(const TempDir& dir)
{
    const std::string path = dir.file("league.lea");
    sandbox::writeBytes(path, kOldBytes);
    if (::link(path.c_str(), dir.file("second name.lea").c_str()) != 0)
        throw std::runtime_error("cannot link");
    return path;
}

std::string save(const std::string& path)
{
    try {
        league::saveLeague(newList(), path);
        return "saved";
    } catch (const LeagueError& e) {
        return e.what();
    }
}

std::vector<std::string> copiesIn(const std::string& folder)
{
    std::vector<std::string> copies;
    for (const auto& e : std::filesystem::recursive_directory_iterator(folder)) {
        const std::string name = e.path().filename().string();
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".old") == 0)
            copies.push_back(e.path().string());
    }
    return copies;
}

class InjectedFault : public testing::Test {
protected:
    void TearDown() override { fault = Fault{}; }
};

// The new league fails part way and so does putting the old one back: the
// copy is all that holds it, and the message says where it is.
TEST_F(InjectedFault, ARestoreThatFailsNamesTheCopyThatHoldsTheOldLeague)
{
    TempDir dir;
    const std::string path = sharedLeague(dir);
    fault.writesLeft = 0;
    armFor(path);
    const std::string reported = save(path);
    fault.armed = false;

    const std::vector<std::string> copies = copiesIn(dir.path());
    ASSERT_EQ(copies.size(), 1u) << reported;
    EXPECT_EQ(reported, "Stream write error. The old league is kept in " + copies[0]);
    EXPECT_EQ(sandbox::readBytes(copies[0]), kOldBytes);
    // And the next save or open learns of it.
    const std::vector<league::LeftoverCopy> left = league::leftoverCopies(path);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].path, copies[0]);
}

// A copy kept in the private folder a save made keeps that folder.
TEST_F(InjectedFault, AFolderMadeForACopyThatIsKeptStays)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can make a folder the saver may not write to";
    TempDir dir;
    const std::string folder = dir.file("shelf");
    ::mkdir(folder.c_str(), 0755);
    const std::string path = folder + "/league.lea";
    sandbox::writeBytes(path, kOldBytes);
    ::chmod(path.c_str(), 0666);
    const std::string home = dir.file("home");
    ::mkdir(home.c_str(), 0755);
    ASSERT_EQ(::chown(home.c_str(), 65534, 65534), 0);
    fault.writesLeft = 0;
    armFor(path);
    const std::string reported = sandbox::inChild(
        [&] {
            ::setenv("HOME", home.c_str(), 1);
            ::unsetenv("XDG_STATE_HOME");
            return save(path);
        },
        sandbox::As::Nobody);
    fault.armed = false;

    const std::vector<std::string> copies = copiesIn(home);
    ASSERT_EQ(copies.size(), 1u) << reported;
    EXPECT_EQ(copies[0].rfind(home + "/.local/state/teampicker/league.lea.", 0), 0u) << copies[0];
    EXPECT_EQ(reported, "Stream write error. The old league is kept in " + copies[0]);
    EXPECT_EQ(sandbox::readBytes(copies[0]), kOldBytes);
}

// A reservation cut short has made the league longer: it is cut back, and
// the user learns there is no room.
TEST_F(InjectedFault, AReservationCutShortLeavesTheOldLeagueByteForByte)
{
    TempDir dir;
    const std::string path = sharedLeague(dir);
    fault.writesLeft = 1 << 30;
    fault.reservationCutShort = true;
    armFor(path);
    const std::string reported = save(path);
    fault.armed = false;

    EXPECT_EQ(reported, "Stream write error: not enough room on the disk for " + path);
    EXPECT_EQ(sandbox::readBytes(path), kOldBytes);
    EXPECT_EQ(copiesIn(dir.path()), std::vector<std::string>{});
}

}  // namespace
