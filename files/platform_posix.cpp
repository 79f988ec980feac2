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

#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/xattr.h>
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
        if (n == 0) {
            errno = EIO;
            return false;
        }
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

// Copies the first `length` bytes of `from` to the same places of `to` and
// makes `to` that long. Only the data is copied: holes stay holes, so a
// sparse league costs the copy what its data costs. False, with errno, when
// a read or a write failed.
bool copyContent(int from, int to, std::uint64_t length, std::vector<char>& buffer)
{
    std::uint64_t at = 0;
    while (at < length) {
        off_t data = ::lseek(from, static_cast<off_t>(at), SEEK_DATA);
        if (data < 0 && errno == ENXIO)
            break;  // nothing but a hole up to the end
        // A file system that cannot tell holes: all of it is data.
        off_t hole = data < 0 ? static_cast<off_t>(length) : ::lseek(from, data, SEEK_HOLE);
        if (data < 0)
            data = static_cast<off_t>(at);
        if (hole < 0 || static_cast<std::uint64_t>(hole) > length)
            hole = static_cast<off_t>(length);
        std::uint64_t done = static_cast<std::uint64_t>(data);
        while (done < static_cast<std::uint64_t>(hole)) {
            const std::size_t want = static_cast<std::size_t>(
                std::min<std::uint64_t>(buffer.size(), static_cast<std::uint64_t>(hole) - done));
            const ssize_t n = ::pread(from, buffer.data(), want, static_cast<off_t>(done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                return false;
            if (n == 0) {
                errno = EIO;  // shorter than it said
                return false;
            }
            if (!pwriteAll(to, {buffer.data(), static_cast<std::size_t>(n)}, done))
                return false;
        }
        at = static_cast<std::uint64_t>(hole);
    }
    return truncateTo(to, length);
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

bool isSuffix(std::string_view s)
{
    return s.size() == 6 && std::all_of(s.begin(), s.end(), [](char c) {
               return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
           });
}

// The names in a folder, from a descriptor of it.
std::vector<std::string> namesIn(int dirFd)
{
    std::vector<std::string> names;
    const int copy = ::fcntl(dirFd, F_DUPFD_CLOEXEC, 0);
    if (copy < 0)
        return names;
    DIR* dir = ::fdopendir(copy);
    if (!dir) {
        ::close(copy);
        return names;
    }
    ::rewinddir(dir);
    while (const dirent* e = ::readdir(dir))
        names.emplace_back(e->d_name);
    ::closedir(dir);
    return names;
}

// A save's failure from the errno of the call that failed, with the cause
// where the user can do something about it.
[[noreturn]] void failedWrite(const std::string& fileName, int cause)
{
    if (cause == ENOSPC || cause == EDQUOT)
        errors::noRoom(fileName);
    if (cause == EFBIG)
        errors::overFileSizeLimit(fileName);
    writeError();
}

// Makes `full` and the folders above it, noting in `made` each one this
// call made; true when `full` is then a folder of ours that nobody else may
// enter.
bool privateFolderAt(const std::string& full, std::vector<std::string>& made)
{
    for (std::size_t at = full.find('/', 1);; at = full.find('/', at + 1)) {
        const std::string folder = full.substr(0, at);
        if (::mkdir(folder.c_str(), at == std::string::npos ? 0700 : 0755) == 0)
            made.push_back(folder);
        else if (errno != EEXIST)
            return false;
        if (at == std::string::npos)
            break;
    }
    struct stat info {};
    return ::lstat(full.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() &&
           (info.st_mode & 077) == 0;
}

// The private folders for copies of leagues whose own folder takes none, in
// the order they are tried: $XDG_STATE_HOME/teampicker, else
// ~/.local/state/teampicker, else (no home to write to) a folder of ours in
// the temporary folder.
std::vector<std::string> privateFolders()
{
    std::vector<std::string> candidates;
    if (const char* xdg = std::getenv("XDG_STATE_HOME"); xdg && xdg[0] == '/')
        candidates.push_back(std::string(xdg) + "/teampicker");
    if (const char* home = std::getenv("HOME"); home && home[0] == '/')
        candidates.push_back(std::string(home) + "/.local/state/teampicker");
    const char* tmp = std::getenv("TMPDIR");
    candidates.push_back(std::string(tmp && tmp[0] == '/' ? tmp : "/tmp") + "/teampicker-" +
                         std::to_string(::geteuid()));
    return candidates;
}

// Takes away the folders a save made (the deepest first), unless they hold
// something: a copy that had to be kept, or what another program put there.
void removeFolders(std::vector<std::string>& made)
{
    for (auto it = made.rbegin(); it != made.rend(); ++it)
        ::rmdir(it->c_str());
    made.clear();
}

// Copies name the league they were made for, so that one in a private
// folder is never offered for another league of the same name.
constexpr char kLeagueAttr[] = "user.teampicker.league";

// A whole copy of the old content, kept while the file is rewritten in
// place. Written as <name>.XXXXXX.part and renamed to <name>.XXXXXX.old
// once it is whole on disk, so that a kill part way through the copy (the
// league still untouched) never leaves something that looks like the old
// league. Deleted when the save is done or the old content is back; kept
// (and named to the user) when it is not. A kill leaves it where it is, to
// be found by leftoverCopies; a running save holds a lock on it, so it is
// never taken for a leftover.
class Backup {
public:
    ~Backup()
    {
        if (!path.empty() && !keep)
            ::unlink(path.c_str());
        fd.reset();
        removeFolders(madeFolders);
    }
    std::string path;
    Fd fd;
    std::uint64_t length = 0;
    bool keep = false;
    std::vector<std::string> madeFolders;
};

std::string copyStem(const std::string& base)
{
    return base.substr(0, 200) + ".";
}

// `name` is <stem>XXXXXX<ending>.
bool isCopyName(const std::string& name, const std::string& stem, std::string_view ending)
{
    return name.size() == stem.size() + 6 + ending.size() && name.compare(0, stem.size(), stem) == 0 &&
           name.compare(name.size() - ending.size(), ending.size(), ending) == 0 &&
           isSuffix(std::string_view(name).substr(stem.size(), 6));
}

// Copies of a killed save that it had not finished: the league was never
// touched. Each save holds its own copy locked, so one that is not is dead.
void removeUnfinishedCopies(int dir, const std::string& base)
{
    const std::string stem = copyStem(base);
    for (const std::string& name : namesIn(dir)) {
        if (!isCopyName(name, stem, ".part"))
            continue;
        Fd copy(::openat(dir, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
        struct stat st {};
        if (copy.valid() && ::fstat(copy.get(), &st) == 0 && S_ISREG(st.st_mode) &&
            ::flock(copy.get(), LOCK_EX | LOCK_NB) == 0)
            ::unlinkat(dir, name.c_str(), 0);
    }
}

bool makeBackupFile(Backup& backup, int dir, const std::string& folder, const std::string& base,
                    const std::string& league)
{
    const std::string stem = copyStem(base);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = stem + randomSuffix() + ".part";
        const int fd = dir >= 0 ? ::openat(dir, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600)
                                : openFile((folder + name).c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW, 0600);
        if (fd >= 0) {
            backup.fd.reset(fd);
            backup.path = folder + name;
            ::flock(fd, LOCK_EX | LOCK_NB);
            if (!league.empty())
                ::fsetxattr(fd, kLeagueAttr, league.data(), league.size(), 0);
            return true;
        }
        if (errno != EEXIST)
            return false;
    }
    return false;
}

// Makes the copy beside the league, else in the first private folder that
// takes it; says which folders were tried when none did.
void makeBackup(Backup& backup, const std::string& fileName, const Place& place)
{
    const std::string league = place.valid() ? place.folder + place.base : std::string();
    std::string tried;
    if (place.valid()) {
        if (makeBackupFile(backup, place.dir.get(), place.folder, place.base, league))
            return;
        tried = place.folder;
    }
    const std::string base = place.valid() ? place.base : fileName.substr(fileName.rfind('/') + 1);
    for (const std::string& folder : privateFolders()) {
        std::vector<std::string> made;
        if (privateFolderAt(folder, made) && makeBackupFile(backup, -1, folder + "/", base, league)) {
            backup.madeFolders = std::move(made);
            if (Fd dir(openFile(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW)); dir.valid())
                removeUnfinishedCopies(dir.get(), base);
            return;
        }
        removeFolders(made);
        tried += (tried.empty() ? "" : ", ") + folder + "/";
    }
    errors::noFolderForCopy(fileName, tried);
}

// The copy is whole on disk: it takes the name that says so.
bool finishBackup(Backup& backup)
{
    std::string whole = backup.path;
    whole.replace(whole.size() - 5, 5, ".old");
    if (::rename(backup.path.c_str(), whole.c_str()) != 0)
        return false;
    backup.path = std::move(whole);
    return true;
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

// What a file's data takes on the disk.
std::uint64_t allocated(const struct stat& info)
{
    return static_cast<std::uint64_t>(info.st_blocks) * 512;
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

    // What the new league takes beyond the blocks the old one has.
    const std::uint64_t more = content.size > allocated(info) ? content.size - allocated(info) : 0;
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
        makeBackup(backup, fileName, place);
        // Room for the copy and the new league, before the first byte is
        // copied: on one file system both count against the same free space.
        struct stat copyInfo {};
        const bool together = ::fstat(backup.fd.get(), &copyInfo) == 0 && copyInfo.st_dev == info.st_dev;
        if (!roomFor(backup.fd.get(), allocated(info) + (together ? more : 0)))
            errors::noRoom(fileName);
        if (!copyContent(reader.get(), backup.fd.get(), static_cast<std::uint64_t>(info.st_size), buffer) ||
            !syncFile(backup.fd.get()))
            failedWrite(fileName, errno);
        backup.length = static_cast<std::uint64_t>(info.st_size);
        if (!finishBackup(backup))
            failedWrite(fileName, errno);
        syncFolder(backup.path.substr(0, backup.path.rfind('/') + 1));
    }

    // Nothing is written when the disk cannot hold it: a reservation
    // where the file system makes one, else a look at its free space.
    if (!roomFor(fd, more))
        errors::noRoom(fileName);
    if (content.size > static_cast<std::uint64_t>(info.st_size)) {
        int rc;
        do
            rc = ::fallocate(fd, 0, 0, static_cast<off_t>(content.size));
        while (rc < 0 && errno == EINTR);
        if (rc != 0 && (errno == ENOSPC || errno == EDQUOT || errno == EFBIG)) {
            // A reservation cut short may have made the file longer.
            const int cause = errno;
            truncateTo(fd, backup.length);
            failedWrite(fileName, cause);
        }
    }

    std::uint64_t offset = 0;
    int cause = 0;
    auto failed = [&cause] {
        cause = errno;
        return false;
    };
    bool written = false;
    try {
        written = content.produce([&](std::string_view piece) { return writePiece(fd, piece, offset) || failed(); }) &&
                  offset == content.size && (truncateTo(fd, content.size) || failed()) && (syncFile(fd) || failed());
    } catch (...) {
        // Cannot happen after the dry run above; the old bytes go back all the same.
    }
    if (written)
        return;

    // The old bytes back, and the old length; the holes of a sparse league
    // come back as holes.
    bool restored = truncateTo(fd, 0);
    if (backup.fd.valid())
        restored = restored && copyContent(backup.fd.get(), fd, backup.length, buffer);
    restored = restored && truncateTo(fd, backup.length) && syncFile(fd);
    if (!restored) {
        backup.keep = true;
        errors::writeErrorCopyKept(backup.path);
    }
    failedWrite(fileName, cause);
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

// A file size limit (ulimit -f) kills a process at the first byte past it,
// by default: the league would be left torn. Ignored, the write fails with
// EFBIG instead, and the old league goes back. A handler the program set
// itself is left alone.
void ignoreFileSizeSignal()
{
    static const bool once = [] {
        struct sigaction now {};
        if (::sigaction(SIGXFSZ, nullptr, &now) == 0 && now.sa_handler == SIG_DFL) {
            struct sigaction ignore {};
            ignore.sa_handler = SIG_IGN;
            ::sigemptyset(&ignore.sa_mask);
            ::sigaction(SIGXFSZ, &ignore, nullptr);
        }
        return true;
    }();
    (void)once;
}

// Another program's save holds the lock for as long as it writes: waited
// for, briefly, before the save is refused.
bool lockForSave(int fd)
{
    for (int attempt = 0;; ++attempt) {
        if (lockExclusive(fd))
            return true;
        if (attempt == 40)
            return false;
        const timespec pause{0, 50'000'000};
        ::nanosleep(&pause, nullptr);
    }
}

// The name still leads to the file we hold: a save that held the lock while
// we waited may have renamed a new file over it.
bool stillAtName(const std::string& fileName, const struct stat& info)
{
    struct stat now {};
    return ::stat(fileName.c_str(), &now) == 0 && sameFile(now, info);
}

// What saves of this league that were killed left and nobody needs: the
// temporary file of a save killed before its rename, `.<name>.XXXXXX`, and
// the copy of one killed before it touched the league. None is being
// written while we hold the lock on the file at the name, which every save
// takes before it makes either.
void removeDeadTemporaries(const Place& place)
{
    if (place.base.size() > 200)
        return;  // a cut name could be another league's
    const std::string prefix = "." + place.base + ".";
    for (const std::string& name : namesIn(place.dir.get())) {
        if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0 ||
            !isSuffix(std::string_view(name).substr(prefix.size())))
            continue;
        struct stat info {};
        if (::fstatat(place.dir.get(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode) &&
            info.st_nlink == 1)
            ::unlinkat(place.dir.get(), name.c_str(), 0);
    }
    removeUnfinishedCopies(place.dir.get(), place.base);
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
    ignoreFileSizeSignal();

    Fd old;
    std::optional<CreatedFile> made;
    for (int attempt = 0;; ++attempt) {
        bool created = false;
        old.reset(openAsRedirect(fileName, created));
        if (!old.valid())
            cannotCreate(fileName);
        made.emplace(fileName, created);
        if (::fstat(old.get(), &made->info) != 0 || !S_ISREG(made->info.st_mode))
            cannotCreate(fileName);
        if (!lockForSave(old.get()))
            errors::anotherProgramSaving(fileName);
        if (stillAtName(fileName, made->info))
            break;
        if (attempt == 10)
            errors::anotherProgramSaving(fileName);
    }
    struct stat& oldInfo = made->info;

    // Everything else from the descriptor: the kernel has checked the way to it.
    Place place;
    locate(old.get(), oldInfo, place);
    if (place.valid())
        removeDeadTemporaries(place);
    auto inPlace = [&] {
        rewriteInPlace(old.get(), oldInfo, fileName, place, content);
        made->keep();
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
    int cause = 0;
    if (!content.produce([&](std::string_view piece) {
            if (writePiece(temp.fd.get(), piece, offset))
                return true;
            cause = errno;
            return false;
        }))
        failedWrite(fileName, cause);

    // After the write, so that the file stays private while it is written;
    // one sync then makes content and permissions durable together.
    if (!takePermissions(old.get(), place.folder + place.base, temp.fd.get(), tempPath, oldInfo)) {
        temp.fd.reset();
        return inPlace();
    }
    if (!syncFile(temp.fd.get()) || !temp.fd.close())
        failedWrite(fileName, errno);

    if (::renameat(place.dir.get(), temp.name.c_str(), place.dir.get(), place.base.c_str()) != 0) {
        // A file mounted over the name (a bind mount) cannot be renamed over.
        if (errno == EBUSY || errno == EXDEV)
            return inPlace();
        cannotCreate(fileName);
    }
    temp.name.clear();
    made->keep();

    // Make the rename itself durable; the data is safe either way.
    syncFile(place.dir.get());
}

std::vector<LeftoverCopy> leftoverCopies(const std::string& fileName)
{
    std::vector<LeftoverCopy> found;
    if (fileName.empty())
        return found;
    Fd file(openFile(fileName.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK));
    struct stat info {};
    Place place;
    if (file.valid() && ::fstat(file.get(), &info) == 0 && S_ISREG(info.st_mode))
        locate(file.get(), info, place);
    if (!place.valid())
        return found;
    const std::string league = place.folder + place.base;
    const std::string stem = copyStem(place.base);
    // Beside the league, a copy's name says whose it is; in a private
    // folder, its attribute must say so too.
    auto lookIn = [&](int dirFd, const std::string& folder, bool named) {
        for (const std::string& name : namesIn(dirFd)) {
            if (!isCopyName(name, stem, ".old"))
                continue;
            Fd copy(::openat(dirFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
            struct stat st {};
            if (!copy.valid() || ::fstat(copy.get(), &st) != 0 || !S_ISREG(st.st_mode))
                continue;
            if (named) {
                std::string owner(PATH_MAX, '\0');
                const ssize_t n = ::fgetxattr(copy.get(), kLeagueAttr, owner.data(), owner.size());
                if (n < 0 || owner.compare(0, static_cast<std::size_t>(n), league) != 0 ||
                    static_cast<std::size_t>(n) != league.size())
                    continue;
            }
            if (::flock(copy.get(), LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK)
                continue;  // a save that is still running
            found.push_back(
                {folder + name, static_cast<std::uint64_t>(st.st_size), static_cast<std::int64_t>(st.st_mtime)});
        }
    };
    lookIn(place.dir.get(), place.folder, false);
    for (const std::string& folder : privateFolders()) {
        Fd dir(openFile(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW));
        struct stat st {};
        if (dir.valid() && ::fstat(dir.get(), &st) == 0 && st.st_uid == ::geteuid())
            lookIn(dir.get(), folder + "/", true);
    }
    std::sort(found.begin(), found.end(),
              [](const LeftoverCopy& a, const LeftoverCopy& b) { return a.modified < b.modified; });
    return found;
}

}  // namespace league::platform

#endif  // !_WIN32
