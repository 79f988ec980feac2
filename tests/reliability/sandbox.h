// SPDX-License-Identifier: GPL-3.0-or-later
// Small tools for the hostile-case tests: a throw-away folder, whole-file
// reads and writes, and child processes that act as another program (one
// that holds a file, rewrites it, runs as an ordinary user, or is killed).
#pragma once

#include "league/teamlist.h"
#include "support/sanitizer.h"
#include "support/tempdir.h"

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <sys/types.h>

namespace sandbox {

// AddressSanitizer holds freed memory back on purpose (its quarantine), so
// resident and peak memory say little under it.
using ::kAddressSanitizer;

using Names = std::vector<std::string>;

using ::TempDir;

std::string readBytes(const std::string& path);
void writeBytes(const std::string& path, const std::string& bytes);

// The old league the save tests start from: two names and a blank line.
inline const std::string kOldBytes = "Old Club\r\n\r\nAnother Old Club\r\n";

// A plain list of `count` long names ("Koninklijke Sportvereniging 0", ...),
// made once for each count: big enough to outgrow a limit or a full disk.
league::TeamList& longNames(int count);

// Every file below a folder with its bytes and mode, and every folder with
// its mode: two equal snapshots mean nothing was changed, added or left
// behind.
struct Entry {
    bool folder = false;
    unsigned mode = 0;
    std::string bytes;
    bool operator==(const Entry&) const = default;
};
using Snapshot = std::map<std::string, Entry>;
Snapshot snapshot(const std::string& folder);
std::string describe(const Snapshot& s);

// Runs `body` in a forked child and returns what it returned, or a line
// starting with "child " when it threw something unexpected or died.
enum class As { Self, Nobody };
std::string inChild(const std::function<std::string()>& body, As as = As::Self);

// Gives up root for good: afterwards permission bits apply.
void becomeNobody();

// A user made for a test: ids no account on this machine has, so nothing
// in /etc changes and nothing is left behind. Only root can act as one.
struct Account {
    uid_t uid;
    gid_t gid;                  // primary group, the user's own
    std::vector<gid_t> groups;  // supplementary groups
};
// The shared group of the test's users, and three users: alice and bob in
// that group, carol in it too. None of them is root.
gid_t clubGroup();
Account alice();
Account bob();
Account carol();
// Runs `body` in a child that is that user for good.
std::string inChildAs(const Account& who, const std::function<std::string()>& body);
// Whether that user may open the file for reading, or for writing.
bool mayRead(const Account& who, const std::string& path);
bool mayWrite(const Account& who, const std::string& path);

// A tmpfs of `bytes` mounted over a fresh folder for the test's life, so a
// test can fill a disk or count on ACLs and user attributes. mounted() is
// false (with why()) where this process may not mount.
class TmpfsFolder {
public:
    explicit TmpfsFolder(std::size_t bytes);
    ~TmpfsFolder();
    TmpfsFolder(const TmpfsFolder&) = delete;
    TmpfsFolder& operator=(const TmpfsFolder&) = delete;
    bool mounted() const { return mounted_; }
    const std::string& why() const { return why_; }
    const std::string& path() const { return dir_.path(); }
    std::string file(const std::string& name) const { return dir_.file(name); }

private:
    TempDir dir_;
    bool mounted_ = false;
    std::string why_;
};

// A file system of `type` ("ext2", "ext4") made with mkfs on an image file
// of `bytes` and mounted through a loop device over a fresh folder, for the
// test's life: the real thing where a save runs out of room (ext2 cannot
// reserve), keeps attribute flags, or meets a bind mount. mounted() is false
// (with why()) where there are no loop devices, no mkfs, or no right to mount.
class LoopImage {
public:
    LoopImage(const std::string& type, std::size_t bytes);
    ~LoopImage();
    LoopImage(const LoopImage&) = delete;
    LoopImage& operator=(const LoopImage&) = delete;
    bool mounted() const { return mounted_; }
    const std::string& why() const { return why_; }
    const std::string& path() const { return dir_.path(); }
    std::string file(const std::string& name) const { return dir_.file(name); }

private:
    TempDir image_;
    TempDir dir_;
    bool mounted_ = false;
    std::string why_;
};

// Runs a program (searched on PATH) with its output thrown away; its exit
// status, or -1 when it could not be started.
int run(const std::vector<std::string>& argv);

// Sets a kernel setting (a file under /proc/sys) for the object's life and
// puts the old value back after. set() is false where it cannot be written.
class SysctlSetting {
public:
    SysctlSetting(const std::string& name, const std::string& value);
    ~SysctlSetting();
    SysctlSetting(const SysctlSetting&) = delete;
    SysctlSetting& operator=(const SysctlSetting&) = delete;
    bool set() const { return set_; }

private:
    std::string path_;
    std::string old_;
    bool set_ = false;
};

// The whole file system's free blocks, as root may use them.
unsigned long long freeBlocks(const std::string& path);

// Everything about a file that decides who may use it: owner, group, mode,
// hard links, access ACL (numeric ids), attribute flags (chattr) and every
// extended attribute with its value. Equal descriptions mean nothing was widened or lost.
std::string accessOf(const std::string& path);

// A child that keeps running `body` (a lock it holds, a loop it turns) until
// it is stopped; ready() returns once the child said it is set up.
class Background {
public:
    // `body` gets a callback to call once it is ready; it should then go on
    // until killed.
    explicit Background(const std::function<void(const std::function<void()>& ready)>& body);
    ~Background();
    Background(const Background&) = delete;
    Background& operator=(const Background&) = delete;
    void waitReady();
    void stop();
    pid_t pid() const { return pid_; }

private:
    pid_t pid_ = -1;
    int readyFd_ = -1;
};

// A child that holds an exclusive lock on the file until stopped, as another
// program would; ready when this returns.
std::unique_ptr<Background> holdLock(const std::string& path);

// A list's names in its own order, and names in the written form of a league.
Names namesOf(const league::TeamList& list);
std::string written(const Names& names);

// Peak resident memory of the process so far, in MiB.
long peakRssMiB();
// VmHWM from /proc/self/status, in MiB, and a reset of it to the current
// resident size (so a forked child measures only what it does itself).
long peakVmHwmMiB();
void resetPeakMemory();
// Current resident memory, in KiB, from /proc/self/statm.
long currentRssKiB();

}  // namespace sandbox
