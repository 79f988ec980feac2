// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef _WIN32

#include "league/platform.h"

#include "league/errors.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <string>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#ifdef TEAMPICKER_HAVE_ACL
#include <acl/libacl.h>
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

bool writeAll(int fd, const char* data, std::size_t size)
{
    constexpr std::size_t kChunk = std::size_t{1} << 30;
    while (size > 0) {
        const ssize_t n = ::write(fd, data, std::min(size, kChunk));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0)
            return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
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

// Removes the temporary file unless the rename went through.
class TempFile {
public:
    ~TempFile()
    {
        if (!path.empty())
            ::unlink(path.c_str());
    }
    std::string path;
    Fd fd;
};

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
    auto tooLarge = [&] {
        throw FileTooLarge("File " + fileName + " is larger than " + std::to_string(maxBytes) + " bytes");
    };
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

// Rewrites the old file itself: owner, group, mode, ACL, attributes and
// hard links all stay, being the file's own. Room for the new content is
// reserved first, so that a full disk fails before the old bytes are
// touched.
void rewriteInPlace(int fd, const std::string& data)
{
    if (!data.empty()) {
        const int rc = ::posix_fallocate(fd, 0, static_cast<off_t>(data.size()));
        // A file system that cannot reserve is written all the same, as
        // any editor would; one that says it has no room is not.
        if (rc != 0 && rc != EOPNOTSUPP && rc != EINVAL && rc != ENOSYS && rc != EBADF)
            writeError();
    }
    if (::lseek(fd, 0, SEEK_SET) != 0 || !writeAll(fd, data.data(), data.size()))
        writeError();
    int rc;
    do
        rc = ::ftruncate(fd, static_cast<off_t>(data.size()));
    while (rc < 0 && errno == EINTR);
    if (rc != 0 || !syncFile(fd))
        writeError();
}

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
// any of them did not make it.
bool takePermissions(int old, const std::string& oldPath, int temp, const std::string& tempPath,
                     const struct stat& oldInfo)
{
#ifdef TEAMPICKER_HAVE_ACL
    // The ACL with the mode bits it belongs to: st_mode's group bits are
    // the ACL's mask, not what the owning group may do.
    if (::perm_copy_fd(oldPath.c_str(), old, tempPath.c_str(), temp, nullptr) != 0)
        return false;
    if (::attr_copy_fd(oldPath.c_str(), old, tempPath.c_str(), temp, nullptr, nullptr) != 0)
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

}  // namespace

void replaceFile(const std::string& fileName, const std::string& data)
{
    if (fileName.empty())
        cannotCreate(fileName);

    // Replace the file a symbolic link points to, not the link.
    std::string target = fileName;
    struct stat linkInfo {};
    if (::lstat(fileName.c_str(), &linkInfo) == 0 && S_ISLNK(linkInfo.st_mode)) {
        char* resolved = ::realpath(fileName.c_str(), nullptr);
        if (!resolved)
            cannotCreate(fileName);
        target = resolved;
        std::free(resolved);
    }

    const std::size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    if (base.empty())
        cannotCreate(fileName);

    // Opening the old file for writing asks the same permission that
    // overwriting it in place would, and gives a descriptor to lock.
    Fd old(openFile(target.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK));
    struct stat oldInfo {};
    if (old.valid()) {
        if (::fstat(old.get(), &oldInfo) != 0 || !S_ISREG(oldInfo.st_mode) || !lockExclusive(old.get()))
            cannotCreate(fileName);
    } else if (errno != ENOENT) {
        cannotCreate(fileName);
    }

    // A rename would split a file's hard links into the old and the new.
    if (old.valid() && oldInfo.st_nlink > 1) {
        rewriteInPlace(old.get(), data);
        return;
    }

    TempFile temp;
    // Keep the temporary name within NAME_MAX for long target names.
    const std::string prefix = folder + "." + base.substr(0, 200) + ".";
    // A new file gets the mode any created file gets (umask, default ACLs);
    // a replacement starts private and takes the old file's below.
    const mode_t createMode = old.valid() ? 0600 : 0666;
    for (int attempt = 0; attempt < 100 && !temp.fd.valid(); ++attempt) {
        std::string path = prefix + randomSuffix();
        temp.fd.reset(openFile(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, createMode));
        if (temp.fd.valid())
            temp.path = std::move(path);
        else if (errno != EEXIST)
            break;
    }
    if (!temp.fd.valid()) {
        // A writable file in a folder we may not write: as an editor would.
        if (!old.valid())
            cannotCreate(fileName);
        rewriteInPlace(old.get(), data);
        return;
    }

    // Owner and group before anything else: a change of owner clears
    // set-id bits, and a file we cannot give its owner is rewritten in place.
    if (old.valid() && !takeOwnership(temp.fd.get(), oldInfo)) {
        temp.fd.reset();
        rewriteInPlace(old.get(), data);
        return;
    }

    if (!writeAll(temp.fd.get(), data.data(), data.size()) || !syncFile(temp.fd.get()))
        writeError();

    // After the write, so that the file stays private while it is written.
    if (old.valid()) {
        if (!takePermissions(old.get(), target, temp.fd.get(), temp.path, oldInfo)) {
            temp.fd.reset();
            rewriteInPlace(old.get(), data);
            return;
        }
        if (!syncFile(temp.fd.get()))
            writeError();
    }
    if (!temp.fd.close())
        writeError();

    if (::rename(temp.path.c_str(), target.c_str()) != 0)
        cannotCreate(fileName);
    temp.path.clear();

    // Make the rename itself durable; the data is safe either way.
    Fd dir(openFile(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY));
    if (dir.valid())
        syncFile(dir.get());
}

}  // namespace league::platform

#endif  // !_WIN32
