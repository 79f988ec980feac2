// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef _WIN32

#include "files/platform.h"

#include "league/errors.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#ifdef TEAMPICKER_HAVE_ACL
#include <acl/libacl.h>
#include <attr/error_context.h>
#include <attr/libattr.h>
#endif

namespace league::platform {
namespace {

using errors::cannotCreate;
using errors::cannotOpen;
using errors::writeError;

class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd() { reset(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    int release()
    {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }
    void reset(int fd = -1)
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = fd;
    }
    // Closes and reports the result: some file systems only report a failed
    // write at close.
    bool close()
    {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;  // never retried: the descriptor is gone after EINTR
    }

private:
    int fd_;
};

int openFile(const char* path, int flags, mode_t mode = 0)
{
    int fd;
    do
        fd = ::open(path, flags | O_CLOEXEC, mode);
    while (fd < 0 && errno == EINTR);
    return fd;
}

// False only when another open file holds a lock on it. File systems that
// cannot lock at all are used unlocked rather than refused.
bool lockExclusive(int fd)
{
    int rc;
    do
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    while (rc < 0 && errno == EINTR);
    return rc == 0 || errno != EWOULDBLOCK;
}

bool syncFile(int fd)
{
    int rc;
    do
        rc = ::fsync(fd);
    while (rc < 0 && errno == EINTR);
    return rc == 0;
}

// Six letters for a temporary name; uniqueness comes from O_EXCL, the mix
// only keeps retries rare.
std::string randomSuffix()
{
    static std::uint64_t counter = 0;
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    std::uint64_t x = static_cast<std::uint64_t>(now.tv_nsec) ^ (static_cast<std::uint64_t>(now.tv_sec) << 30) ^
                      (static_cast<std::uint64_t>(::getpid()) << 42) ^ (++counter * 0x9E3779B97F4A7C15ull);
    // splitmix64 finaliser
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    x ^= x >> 31;
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string suffix(6, ' ');
    for (char& c : suffix) {
        c = kAlphabet[x % 62];
        x /= 62;
    }
    return suffix;
}

}  // namespace

std::string readWholeFile(const std::string& fileName, std::size_t maxBytes)
{
    if (fileName.empty())
        cannotOpen(fileName);
    // O_NONBLOCK keeps a FIFO from hanging the open, and a device that would
    // block a read (a /proc file like kmsg) fails it instead.
    Fd fd(openFile(fileName.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK));
    if (!fd.valid())
        cannotOpen(fileName);
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode))
        cannotOpen(fileName);
    if (!lockExclusive(fd.get()))
        cannotOpen(fileName);
    auto tooLarge = [&] { throw FileTooLarge(errors::fileTooLargeText(fileName, maxBytes)); };
    if (st.st_size < 0 || static_cast<std::uintmax_t>(st.st_size) > maxBytes)
        tooLarge();

    std::string data(static_cast<std::size_t>(st.st_size), '\0');
    std::size_t got = 0;
    auto readSome = [&](char* into, std::size_t room) -> std::size_t {
        for (;;) {
            const ssize_t n = ::read(fd.get(), into, room);
            if (n >= 0)
                return static_cast<std::size_t>(n);
            if (errno != EINTR)
                cannotOpen(fileName);
        }
    };
    while (got < data.size()) {
        const std::size_t n = readSome(data.data() + got, data.size() - got);
        if (n == 0)
            break;
        got += n;
    }
    data.resize(got);
    if (got == static_cast<std::size_t>(st.st_size)) {
        // The file may have grown since fstat, or be a /proc file whose size
        // says nothing: read on to its real end, but never past the limit.
        char more[65536];
        while (const std::size_t n = readSome(more, sizeof more)) {
            if (n > maxBytes - data.size())
                tooLarge();
            if (data.size() + n > data.capacity())
                data.reserve(std::min(maxBytes, std::max(data.size() + n, 2 * data.capacity())));
            data.append(more, n);
        }
    }
    return data;
}

namespace {

bool sameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool pwriteAll(int fd, std::string_view data, std::uint64_t& offset)
{
    while (!data.empty()) {
        const ssize_t n = ::pwrite(fd, data.data(), std::min<std::size_t>(data.size(), std::size_t{1} << 30),
                                   static_cast<off_t>(offset));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0)
            return false;
        data.remove_prefix(static_cast<std::size_t>(n));
        offset += static_cast<std::uint64_t>(n);
    }
    return true;
}

// A piece of a save, its write-back to the disk started at once: the sync at
// the end then has little left to wait for, and the disk works while the
// next piece is made.
bool writePiece(int fd, std::string_view piece, std::uint64_t& offset)
{
    const std::uint64_t from = offset;
    if (!pwriteAll(fd, piece, offset))
        return false;
#ifdef SYNC_FILE_RANGE_WRITE
    ::sync_file_range(fd, static_cast<off_t>(from), static_cast<off_t>(piece.size()), SYNC_FILE_RANGE_WRITE);
#endif
    return true;
}

bool truncateTo(int fd, std::uint64_t size)
{
    int rc;
    do
        rc = ::ftruncate(fd, static_cast<off_t>(size));
    while (rc < 0 && errno == EINTR);
    return rc == 0;
}

// Copies everything `from` holds from its start to `to` at its start; the
// number of bytes copied, or nothing when a read or write failed.
std::optional<std::uint64_t> copyContent(int from, int to, std::vector<char>& buffer)
{
    std::uint64_t done = 0;
    for (;;) {
        const ssize_t n = ::pread(from, buffer.data(), buffer.size(), static_cast<off_t>(done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return std::nullopt;
        }
        if (n == 0)
            return done;
        std::uint64_t at = done;
        if (!pwriteAll(to, {buffer.data(), static_cast<std::size_t>(n)}, at))
            return std::nullopt;
        done = at;
    }
}

// The folder the open file really lies in, read from the descriptor, and
// its name there; invalid when the system cannot tell (no /proc, a file
// deleted or moved meanwhile), and then no other file can take its place.
struct Place {
    Fd dir;
    std::string folder;  // with its trailing slash
    std::string base;
    bool valid() const { return dir.valid(); }
};

void locate(int fd, const struct stat& info, Place& place)
{
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    std::string path(PATH_MAX, '\0');
    const ssize_t n = ::readlink(link.c_str(), path.data(), path.size());
    if (n <= 0 || static_cast<std::size_t>(n) >= path.size() || path[0] != '/')
        return;
    path.resize(static_cast<std::size_t>(n));
    const std::size_t slash = path.rfind('/');
    std::string folder = path.substr(0, slash + 1);
    std::string base = path.substr(slash + 1);
    if (base.empty())
        return;
    Fd dir(openFile(folder.c_str(), O_RDONLY | O_DIRECTORY));
    struct stat there {};
    if (!dir.valid() || ::fstatat(dir.get(), base.c_str(), &there, AT_SYMLINK_NOFOLLOW) != 0 || !sameFile(there, info))
        return;
    place.dir.reset(dir.release());
    place.folder = std::move(folder);
    place.base = std::move(base);
}

// Opens the league for writing as `>` would, less the truncation: the
// kernel follows a link only where the link protections allow, and refuses
// a file planted in a shared sticky folder. `created` tells whether this
// call made the file.
int openAsRedirect(const std::string& fileName, bool& created)
{
    constexpr int kFlags = O_WRONLY | O_CREAT | O_NOCTTY | O_NONBLOCK;
    int fd = openFile(fileName.c_str(), kFlags | O_EXCL, 0666);
    created = fd >= 0;
    if (fd < 0)
        fd = openFile(fileName.c_str(), kFlags, 0666);
    return fd;
}

// A file this save made is taken away again when the save fails.
class CreatedFile {
public:
    CreatedFile(const std::string& name, bool created) : name_(name), created_(created) {}
    ~CreatedFile()
    {
        struct stat now {};
        if (created_ && ::lstat(name_.c_str(), &now) == 0 && sameFile(now, info))
            ::unlink(name_.c_str());
    }
    void keep() { created_ = false; }
    struct stat info {};

private:
    const std::string& name_;
    bool created_;
};

// Attribute flags (chattr) a new file would not get: only the file itself
// keeps them.
bool flagsLost(int old, int temp)
{
    constexpr unsigned kOwnFlags = FS_EXTENT_FL | FS_INLINE_DATA_FL | FS_HUGE_FILE_FL | FS_INDEX_FL | FS_ENCRYPT_FL |
                                   FS_VERITY_FL | FS_CASEFOLD_FL;
    int oldFlags = 0;
    if (::ioctl(old, FS_IOC_GETFLAGS, &oldFlags) != 0)
        return false;  // a file system without them
    int tempFlags = 0;
    if (::ioctl(temp, FS_IOC_GETFLAGS, &tempFlags) != 0)
        tempFlags = 0;
    return (static_cast<unsigned>(oldFlags) & ~static_cast<unsigned>(tempFlags) & ~kOwnFlags) != 0;
}

// Makes `full` and the folders above it; true when `full` is then a folder
// of ours that nobody else may enter.
bool privateFolderAt(const std::string& full)
{
    for (std::size_t at = full.find('/', 1);; at = full.find('/', at + 1)) {
        const std::string folder = full.substr(0, at);
        if (::mkdir(folder.c_str(), at == std::string::npos ? 0700 : 0755) != 0 && errno != EEXIST)
            return false;
        if (at == std::string::npos)
            break;
    }
    struct stat info {};
    return ::lstat(full.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() &&
           (info.st_mode & 077) == 0;
}

// The private folder for copies of leagues whose own folder takes none:
// $XDG_STATE_HOME/teampicker, else ~/.local/state/teampicker, else (no home
// to write to) a folder of ours in the temporary folder.
std::string privateFolder()
{
    std::vector<std::string> candidates;
    if (const char* xdg = std::getenv("XDG_STATE_HOME"); xdg && xdg[0] == '/')
        candidates.push_back(std::string(xdg) + "/teampicker");
    if (const char* home = std::getenv("HOME"); home && home[0] == '/')
        candidates.push_back(std::string(home) + "/.local/state/teampicker");
    const char* tmp = std::getenv("TMPDIR");
    candidates.push_back(std::string(tmp && tmp[0] == '/' ? tmp : "/tmp") + "/teampicker-" +
                         std::to_string(::geteuid()));
    for (const std::string& folder : candidates)
        if (privateFolderAt(folder))
            return folder + "/";
    return {};
}

// A whole copy of the old content, kept while the file is rewritten in
// place. Deleted when the save is done or the old content is back; kept
// (and named to the user) when it is not. A kill leaves it where it is.
class Backup {
public:
    ~Backup()
    {
        if (!path.empty() && !keep)
            ::unlink(path.c_str());
    }
    std::string path;
    Fd fd;
    std::uint64_t length = 0;
    bool keep = false;
};

bool makeBackupFile(Backup& backup, int dir, const std::string& folder, const std::string& base)
{
    const std::string stem = base.substr(0, 200) + ".";
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = stem + randomSuffix() + ".old";
        const int fd = dir >= 0 ? ::openat(dir, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600)
                                : openFile((folder + name).c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW, 0600);
        if (fd >= 0) {
            backup.fd.reset(fd);
            backup.path = folder + name;
            return true;
        }
        if (errno != EEXIST)
            return false;
    }
    return false;
}

void syncFolder(const std::string& folder)
{
    Fd dir(openFile(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY));
    if (dir.valid())
        syncFile(dir.get());
}

// Room for `bytes` more on the file system of `fd`, with a margin for the
// blocks that map them.
bool roomFor(int fd, std::uint64_t bytes)
{
    struct statvfs fs {};
    if (::fstatvfs(fd, &fs) != 0)
        return true;  // nothing to tell: the write itself will say
    const std::uint64_t blocks = ::geteuid() == 0 ? fs.f_bfree : fs.f_bavail;
    const std::uint64_t free = blocks * fs.f_frsize;
    const std::uint64_t margin = bytes / 256 + 64 * 1024;
    return bytes == 0 || free >= bytes + margin;
}

// Rewrites the old file itself: owner, group, mode, ACL, attributes, flags
// and hard links all stay, being the file's own. A whole copy of the old
// content is on disk before its first byte changes, and puts it back on any
// failure.
void rewriteInPlace(int fd, const struct stat& info, const std::string& fileName, const Place& place,
                    const Content& content)
{
    // The content is known good before anything is copied or changed.
    content.produce([](std::string_view) { return true; });

    Backup backup;
    // Allocated before the first byte changes: putting the old bytes back
    // must not need memory it might not get.
    std::vector<char> buffer(info.st_size > 0 ? std::size_t{1} << 20 : 0);
    if (info.st_size > 0) {
        // The copy is read through the name, with the same checks as any
        // open; it must be the file we hold.
        Fd reader(openFile(fileName.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK));
        struct stat readInfo {};
        if (!reader.valid() || ::fstat(reader.get(), &readInfo) != 0 || !sameFile(readInfo, info))
            cannotCreate(fileName);
        bool made = place.valid() && makeBackupFile(backup, place.dir.get(), place.folder, place.base);
        if (!made) {
            const std::string folder = privateFolder();
            const std::string base = place.valid() ? place.base : fileName.substr(fileName.rfind('/') + 1);
            made = !folder.empty() && makeBackupFile(backup, -1, folder, base);
        }
        if (!made)
            cannotCreate(fileName);
        const std::optional<std::uint64_t> copied = copyContent(reader.get(), backup.fd.get(), buffer);
        if (!copied || !syncFile(backup.fd.get()))
            writeError();
        backup.length = *copied;
        syncFolder(backup.path.substr(0, backup.path.rfind('/') + 1));
    }

    // Nothing is written when the disk cannot hold it: a reservation
    // where the file system makes one, else a look at its free space.
    const std::uint64_t have = static_cast<std::uint64_t>(info.st_blocks) * 512;
    const std::uint64_t more = content.size > have ? content.size - have : 0;
    if (!roomFor(fd, more))
        writeError();
    if (content.size > static_cast<std::uint64_t>(info.st_size)) {
        int rc;
        do
            rc = ::fallocate(fd, 0, 0, static_cast<off_t>(content.size));
        while (rc < 0 && errno == EINTR);
        if (rc != 0 && (errno == ENOSPC || errno == EDQUOT || errno == EFBIG)) {
            truncateTo(fd, backup.length);
            writeError();
        }
    }

    std::uint64_t offset = 0;
    bool written = false;
    try {
        written = content.produce([&](std::string_view piece) { return writePiece(fd, piece, offset); }) &&
                  offset == content.size && truncateTo(fd, content.size) && syncFile(fd);
    } catch (...) {
        // Cannot happen after the dry run above; the old bytes go back all the same.
    }
    if (written)
        return;

    // The old bytes back, and the old length.
    bool restored = true;
    if (backup.fd.valid())
        restored = copyContent(backup.fd.get(), fd, buffer) == backup.length;
    restored = restored && truncateTo(fd, backup.length) && syncFile(fd);
    if (!restored) {
        backup.keep = true;
        errors::writeErrorCopyKept(backup.path);
    }
    writeError();
}

#ifdef TEAMPICKER_HAVE_ACL
// Told of every attribute the copy leaves out, besides the ACL that goes
// with the mode.
struct AttrCheck {
    error_context context{};  // first: libattr hands this pointer back
    bool skipped = false;
};

int copyThisAttr(const char* name, error_context* context)
{
    const int action = ::attr_copy_action(name, nullptr);
    if (action == 0)
        return 1;
    if (action != ATTR_ACTION_PERMISSIONS)
        reinterpret_cast<AttrCheck*>(context)->skipped = true;
    return 0;
}
#endif

// Gives the temporary file the old file's owner and group, each on its own:
// false when either cannot be had.
bool takeOwnership(int temp, const struct stat& old)
{
    struct stat now {};
    if (::fstat(temp, &now) != 0)
        return false;
    if (now.st_uid != old.st_uid && ::fchown(temp, old.st_uid, static_cast<gid_t>(-1)) != 0)
        return false;
    if (now.st_gid != old.st_gid && ::fchown(temp, static_cast<uid_t>(-1), old.st_gid) != 0)
        return false;
    return true;
}

// Copies mode, ACL and extended attributes from the old file: false when
// any of them did not make it, or one is left out on purpose.
bool takePermissions(int old, const std::string& oldPath, int temp, const std::string& tempPath,
                     const struct stat& oldInfo)
{
#ifdef TEAMPICKER_HAVE_ACL
    // The ACL with the mode bits it belongs to: st_mode's group bits are
    // the ACL's mask, not what the owning group may do.
    if (::perm_copy_fd(oldPath.c_str(), old, tempPath.c_str(), temp, nullptr) != 0)
        return false;
    AttrCheck check;
    if (::attr_copy_fd(oldPath.c_str(), old, tempPath.c_str(), temp, copyThisAttr, &check.context) != 0 ||
        check.skipped)
        return false;
    struct stat now {};
    if (::fstat(temp, &now) != 0)
        return false;
    // Set-id and sticky bits are no part of an ACL; with the ACL in place
    // the group bits of st_mode equal its mask, so this widens nothing.
    if ((now.st_mode & 07777) == (oldInfo.st_mode & 07777))
        return true;
    // The system may drop a set-group-id bit it will not let us set.
    return ::fchmod(temp, oldInfo.st_mode & 07777) == 0 && ::fstat(temp, &now) == 0 &&
           (now.st_mode & 07777) == (oldInfo.st_mode & 07777);
#else
    // Without the ACL library nothing says what a copy would lose: the old
    // file is rewritten in place, which keeps it all.
    (void)old, (void)oldPath, (void)temp, (void)tempPath, (void)oldInfo;
    return false;
#endif
}

// Removes the temporary file unless the rename went through.
class TempFile {
public:
    explicit TempFile(int dir) : dir_(dir) {}
    ~TempFile()
    {
        if (!name.empty())
            ::unlinkat(dir_, name.c_str(), 0);
    }
    std::string name;
    Fd fd;

private:
    int dir_;
};

}  // namespace

void replaceFile(const std::string& fileName, const Content& content)
{
    if (fileName.empty())
        cannotCreate(fileName);

    bool created = false;
    Fd old(openAsRedirect(fileName, created));
    if (!old.valid())
        cannotCreate(fileName);
    CreatedFile made(fileName, created);
    struct stat& oldInfo = made.info;
    if (::fstat(old.get(), &oldInfo) != 0 || !S_ISREG(oldInfo.st_mode) || !lockExclusive(old.get()))
        cannotCreate(fileName);

    // Everything else from the descriptor: the kernel has checked the way to it.
    Place place;
    locate(old.get(), oldInfo, place);
    auto inPlace = [&] {
        rewriteInPlace(old.get(), oldInfo, fileName, place, content);
        made.keep();
    };
    // A rename would split a file's hard links into the old and the new.
    if (!place.valid() || oldInfo.st_nlink > 1)
        return inPlace();

    TempFile temp(place.dir.get());
    // Keep the temporary name within NAME_MAX for long target names; it
    // starts private and takes the old file's access below.
    std::string prefix = ".";
    prefix.append(place.base, 0, 200).append(".");
    for (int attempt = 0; attempt < 100 && !temp.fd.valid(); ++attempt) {
        std::string name = prefix + randomSuffix();
        temp.fd.reset(
            ::openat(place.dir.get(), name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (temp.fd.valid())
            temp.name = std::move(name);
        else if (errno != EEXIST)
            break;
    }
    // A writable file in a folder we may not write: as an editor would.
    if (!temp.fd.valid())
        return inPlace();
    const std::string tempPath = place.folder + temp.name;

    // Owner and group before anything else: a change of owner clears
    // set-id bits, and a file we cannot give its owner is rewritten in place.
    if (!takeOwnership(temp.fd.get(), oldInfo) || flagsLost(old.get(), temp.fd.get())) {
        temp.fd.reset();
        return inPlace();
    }

    std::uint64_t offset = 0;
    if (!content.produce([&](std::string_view piece) { return writePiece(temp.fd.get(), piece, offset); }))
        writeError();

    // After the write, so that the file stays private while it is written;
    // one sync then makes content and permissions durable together.
    if (!takePermissions(old.get(), place.folder + place.base, temp.fd.get(), tempPath, oldInfo)) {
        temp.fd.reset();
        return inPlace();
    }
    if (!syncFile(temp.fd.get()) || !temp.fd.close())
        writeError();

    if (::renameat(place.dir.get(), temp.name.c_str(), place.dir.get(), place.base.c_str()) != 0) {
        // A file mounted over the name (a bind mount) cannot be renamed over.
        if (errno == EBUSY || errno == EXDEV)
            return inPlace();
        cannotCreate(fileName);
    }
    temp.name.clear();
    made.keep();

    // Make the rename itself durable; the data is safe either way.
    syncFile(place.dir.get());
}

}  // namespace league::platform

#endif  // !_WIN32
