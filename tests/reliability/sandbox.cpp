// SPDX-License-Identifier: GPL-3.0-or-later
#include "sandbox.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

#include <acl/libacl.h>
#include <fcntl.h>
#include <grp.h>
#include <linux/fs.h>
#include <pwd.h>
#include <signal.h>
#include <sys/acl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace sandbox {

// Builds the list once for each count and keeps it for the life of the process, so repeated calls
// with the same count skip the work. The caller gets a reference to the kept list, not a copy: a
// change made through it shows up in every later call with that count. For 3 the names end in 0, 1
// and 2.
league::TeamList& longNames(int count)
{
    static std::map<int, league::TeamList> made;
    auto [it, added] = made.try_emplace(count, league::ListKind::Plain);
    if (added)
        for (int i = 0; i < count; ++i)
            it->second.add("Koninklijke Sportvereniging " + std::to_string(i));
    return it->second;
}

std::string readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes what is still buffered, so a write that fails only then, on a full disk for
    // instance, is caught by the check below.
    out.close();
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

// Maps each path below the folder to its kind, permission bits and content, with the folder itself
// under ".". A path that does not exist gives an empty map. lstat describes a symbolic link
// itself, not what it points to.
Snapshot snapshot(const std::string& folder)
{
    Snapshot s;
    struct stat st {};
    if (::lstat(folder.c_str(), &st) != 0)
        return s;
    s["."] = Entry{S_ISDIR(st.st_mode), static_cast<unsigned>(st.st_mode & 07777), {}};
    if (!S_ISDIR(st.st_mode)) {
        s["."].bytes = readBytes(folder);
        return s;
    }
    for (const auto& e : fs::recursive_directory_iterator(folder)) {
        ::lstat(e.path().c_str(), &st);
        Entry entry{S_ISDIR(st.st_mode), static_cast<unsigned>(st.st_mode & 07777), {}};
        // Only regular files are read: opening a FIFO here would block, and a link would bring in
        // content from elsewhere.
        if (S_ISREG(st.st_mode))
            entry.bytes = readBytes(e.path());
        s[fs::relative(e.path(), folder).string()] = std::move(entry);
    }
    return s;
}

std::string describe(const Snapshot& s)
{
    std::ostringstream out;
    // std::oct stays set on the stream, so std::dec must follow the mode or the byte count would
    // come out in octal.
    for (const auto& [name, e] : s)
        out << name << (e.folder ? "/" : "") << " mode " << std::oct << e.mode << std::dec << ", " << e.bytes.size()
            << " bytes\n";
    return out.str();
}

// Does nothing unless run as root. It changes the whole process for good, so it belongs in a
// child; a failure ends that child with 120, which inChild reports as "child exited with 120".
void becomeNobody()
{
    if (::geteuid() != 0)
        return;
    // The user id goes last: once it is given up, the process may no longer change its groups.
    if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)
        ::_exit(120);
}

namespace {

// Ids well above those of ordinary accounts; checked free before use.
constexpr unsigned kFirstTestId = 47011;

// Both tables are checked because testId's numbers serve as user ids and as group ids.
bool idFree(unsigned id)
{
    return ::getpwuid(id) == nullptr && ::getgrgid(id) == nullptr;
}

// Finds the first run of ten free ids and hands out the nth, so n must stay below 10. If 47013 is
// taken, the run from 47011 is dropped and the one from 47021 is tried. The base is kept after the
// first success, so the accounts and their shared group stay consistent within a process.
unsigned testId(unsigned n)
{
    static const unsigned base = [] {
        for (unsigned b = kFirstTestId; b < kFirstTestId + 4000; b += 10) {
            bool free = true;
            for (unsigned i = 0; i < 10 && free; ++i)
                free = idFree(b + i);
            if (free)
                return b;
        }
        throw std::runtime_error("no free ids for the test's users");
    }();
    return base + n;
}

}  // namespace

gid_t clubGroup()
{
    return testId(9);
}

Account alice()
{
    return {testId(1), testId(1), {clubGroup()}};
}

Account bob()
{
    return {testId(2), testId(2), {clubGroup()}};
}

Account carol()
{
    return {testId(3), testId(3), {clubGroup()}};
}

// Needs the right to change ids, in practice root; without it the child exits with 121 and that
// text comes back instead of the body's result. The ids change only in the child, so the caller
// keeps its own.
std::string inChildAs(const Account& who, const std::function<std::string()>& body)
{
    return inChild([&] {
        if (::setgroups(who.groups.size(), who.groups.data()) != 0 || ::setgid(who.gid) != 0 || ::setuid(who.uid) != 0)
            ::_exit(121);
        return body();
    });
}

namespace {

// Lets the kernel decide by really opening the file as that account, so ACLs and the folders on
// the way count too. Nothing is created or truncated. A child that could not switch accounts also
// counts as a no.
bool mayOpen(const Account& who, const std::string& path, int flags)
{
    return inChildAs(who, [&] {
               // O_NONBLOCK keeps the open from waiting for the other end if the path is a FIFO.
               const int fd = ::open(path.c_str(), flags | O_NONBLOCK);
               if (fd < 0)
                   return std::string("no");
               ::close(fd);
               return std::string("yes");
           }) == "yes";
}

}  // namespace

bool mayRead(const Account& who, const std::string& path)
{
    return mayOpen(who, path, O_RDONLY);
}

bool mayWrite(const Account& who, const std::string& path)
{
    return mayOpen(who, path, O_WRONLY);
}

TmpfsFolder::TmpfsFolder(std::size_t bytes)
{
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
    if (::mount("tmpfs", dir_.path().c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0)
        mounted_ = true;
    else
        why_ = std::string("cannot mount a tmpfs here: ") + std::strerror(errno);
}

namespace {

// Opens every folder below again so nothing keeps the mount busy, then
// detaches it (a loop device goes with it: mount -o loop sets autoclear).
void unmount(const std::string& path)
{
    std::error_code ignored;
    for (auto it = fs::recursive_directory_iterator(path, ignored); it != fs::recursive_directory_iterator();
         it.increment(ignored)) {
        if (it->is_directory(ignored))
            ::chmod(it->path().c_str(), 0755);
    }
    ::umount2(path.c_str(), MNT_DETACH);
}

}  // namespace

TmpfsFolder::~TmpfsFolder()
{
    if (mounted_)
        unmount(dir_.path());
}

// Returns the exit code of the command, or -1 if it could not be started, was killed by a signal,
// or itself exited with 127. argv must hold at least the program's name. Output is discarded.
int run(const std::vector<std::string>& argv)
{
    const pid_t child = ::fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        const int null = ::open("/dev/null", O_RDWR);
        ::dup2(null, 1);
        ::dup2(null, 2);
        std::vector<char*> args;
        for (const std::string& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        // execvp finds the end of the arguments by this null pointer.
        args.push_back(nullptr);
        ::execvp(args[0], args.data());
        ::_exit(127);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) != 127 ? WEXITSTATUS(status) : -1;
}

// Each step that fails leaves its reason in why_ and returns with mounted_ unset, so the
// destructor will not unmount anything.
LoopImage::LoopImage(const std::string& type, std::size_t bytes)
{
    if (::access("/dev/loop-control", F_OK) != 0) {
        why_ = "no loop devices (/dev/loop-control)";
        return;
    }
    const std::string image = image_.file("disk.img");
    writeBytes(image, {});
    if (::truncate(image.c_str(), static_cast<off_t>(bytes)) != 0) {
        why_ = "cannot make the image file";
        return;
    }
    // No blocks kept for root: every user sees the same free space.
    if (run({"mkfs." + type, "-q", "-F", "-m", "0", image}) != 0) {
        why_ = "mkfs." + type + " is missing or failed";
        return;
    }
    if (run({"mount", "-o", "loop", image, dir_.path()}) != 0) {
        why_ = "cannot mount a loop device here";
        return;
    }
    mounted_ = true;
    ::chmod(dir_.path().c_str(), 0755);
    ::rmdir(dir_.file("lost+found").c_str());
}

LoopImage::~LoopImage()
{
    if (mounted_)
        unmount(dir_.path());
}

// Only the first word of the old setting is kept, and a value with spaces would never compare
// equal below, so this suits single-word settings.
SysctlSetting::SysctlSetting(const std::string& name, const std::string& value) : path_("/proc/sys/" + name)
{
    std::ifstream in(path_);
    if (!(in >> old_))
        return;
    std::ofstream out(path_);
    out << value << "\n";
    out.close();
    std::string now;
    std::ifstream check(path_);
    // The setting is read back because the write alone does not show which value the kernel now
    // holds.
    set_ = out && (check >> now) && now == value;
}

SysctlSetting::~SysctlSetting()
{
    // An empty old_ means the setting could not be read and was never touched. Otherwise it is put
    // back even when set_ is false, since the write may have taken effect in another form.
    if (!old_.empty()) {
        std::ofstream out(path_);
        out << old_ << "\n";
    }
}

unsigned long long freeBlocks(const std::string& path)
{
    struct statvfs fs {};
    if (::statvfs(path.c_str(), &fs) != 0)
        return 0;
    return fs.f_bfree;
}

// Gathers owner, mode, links, flags, ACL and extended attributes into one string, so two states
// can be compared with a plain equality. Parts the file system cannot supply are left out.
std::string accessOf(const std::string& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return "missing";
    std::ostringstream out;
    out << "owner " << st.st_uid << ":" << st.st_gid << " mode " << std::oct << (st.st_mode & 07777) << std::dec
        << " links " << st.st_nlink;
    if (const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC); fd >= 0) {
        int flags = 0;
        // The masked flags tell how the file system stores the data, which may change when the
        // content is rewritten, and not who may do what.
        if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0)
            out << " flags " << std::hex << (flags & ~(FS_EXTENT_FL | FS_INLINE_DATA_FL)) << std::dec;
        ::close(fd);
    }
    if (acl_t acl = ::acl_get_file(path.c_str(), ACL_TYPE_ACCESS)) {
        if (char* text = ::acl_to_any_text(acl, nullptr, ',', TEXT_NUMERIC_IDS | TEXT_ABBREVIATE)) {
            out << " acl " << text;
            ::acl_free(text);
        }
        ::acl_free(acl);
    }
    std::string names(65536, '\0');
    const ssize_t n = ::listxattr(path.c_str(), names.data(), names.size());
    std::vector<std::string> list;
    // The names lie back to back, each ended by a zero byte. For "user.a" and "user.bc" n is 15,
    // and i goes 0, 7, 15. A failed call gives a negative n and no names.
    for (std::size_t i = 0; n > 0 && i < static_cast<std::size_t>(n); i += list.back().size() + 1)
        list.emplace_back(names.data() + i);
    // The kernel promises no order, so sorting keeps equal sets of attributes equal as text.
    std::sort(list.begin(), list.end());
    for (const std::string& name : list) {
        if (name == "system.posix_acl_access")
            continue;  // shown above
        std::string value(65536, '\0');
        const ssize_t v = ::getxattr(path.c_str(), name.c_str(), value.data(), value.size());
        out << " xattr " << name << "=" << value.substr(0, v < 0 ? 0 : static_cast<std::size_t>(v));
    }
    return out.str();
}

namespace {

void writeAll(int fd, const std::string& data)
{
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        done += static_cast<std::size_t>(n);
    }
}

// Returns only at end of file or on an error, so every copy of the pipe's write end must be closed
// first, the reader's own included.
std::string readAll(int fd)
{
    std::string data;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return data;
        data.append(buffer, static_cast<std::size_t>(n));
    }
}

}  // namespace

// Runs the body in a forked child and brings its string back through a pipe. Changes the body
// makes to memory, environment or ids are lost with the child. An exception arrives as text, and a
// signal or nonzero exit code replaces whatever was sent.
std::string inChild(const std::function<std::string()>& body, As as)
{
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        throw std::runtime_error("pipe failed");
    const pid_t pid = ::fork();
    if (pid < 0)
        throw std::runtime_error("fork failed");
    if (pid == 0) {
        ::close(pipeFds[0]);
        if (as == As::Nobody)
            becomeNobody();
        std::string result;
        try {
            result = body();
        } catch (const std::exception& e) {
            result = std::string("child threw: ") + e.what();
        } catch (...) {
            result = "child threw something that is not an exception";
        }
        writeAll(pipeFds[1], result);
        ::close(pipeFds[1]);
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    // Reading comes before waiting: a result larger than the pipe holds would otherwise block the
    // child in write while the parent waited for it to exit.
    std::string result = readAll(pipeFds[0]);
    ::close(pipeFds[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFSIGNALED(status))
        return "child died of signal " + std::to_string(WTERMSIG(status));
    if (WEXITSTATUS(status) != 0)
        return "child exited with " + std::to_string(WEXITSTATUS(status));
    return result;
}

// Returns as soon as the child is forked; waitReady does the waiting. The body may call ready
// once, as that closes the pipe.
Background::Background(const std::function<void(const std::function<void()>& ready)>& body)
{
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        throw std::runtime_error("pipe failed");
    pid_ = ::fork();
    if (pid_ < 0)
        throw std::runtime_error("fork failed");
    if (pid_ == 0) {
        ::close(pipeFds[0]);
        const int fd = pipeFds[1];
        try {
            body([fd] {
                writeAll(fd, "r");
                ::close(fd);
            });
        } catch (...) {
            ::_exit(2);
        }
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    readyFd_ = pipeFds[0];
}

void Background::waitReady()
{
    if (readyFd_ < 0)
        return;
    const std::string got = readAll(readyFd_);
    ::close(readyFd_);
    readyFd_ = -1;
    // A child that ends without calling ready closes the pipe unwritten, so the string is empty.
    if (got != "r")
        throw std::runtime_error("background child did not get ready");
}

void Background::stop()
{
    // Guards kill as well: a pid of -1 would signal every process this one may signal.
    if (pid_ <= 0)
        return;
    ::kill(pid_, SIGKILL);
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    // Once reaped, the number may go to another process, so a second stop, such as the
    // destructor's, must not use it.
    pid_ = -1;
}

Background::~Background()
{
    stop();
    if (readyFd_ >= 0)
        ::close(readyFd_);
}

long peakRssMiB()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

// A line "VmHWM: 204800 kB" gives 200, as stol skips the leading blanks and stops at the unit.
// Without such a line the result is -1.
long peakVmHwmMiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6)) / 1024;
    return -1;
}

void resetPeakMemory()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

long currentRssKiB()
{
    std::ifstream statm("/proc/self/statm");
    long size = 0;
    long resident = 0;
    statm >> size >> resident;
    // statm counts pages: with 4096-byte pages, 2560 resident pages are 10240 KiB.
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

// The lock is held by another process until the returned object is stopped or destroyed; killing
// the child closes its descriptor and so frees the lock. If someone else holds the lock already,
// this call waits for it.
std::unique_ptr<Background> holdLock(const std::string& path)
{
    auto holder = std::make_unique<Background>([path](const std::function<void()>& ready) {
        const int fd = ::open(path.c_str(), O_RDONLY);
        if (fd < 0 || ::flock(fd, LOCK_EX) != 0)
            ::_exit(3);
        // Called only after flock succeeds, so the caller resumes with the lock surely taken.
        ready();
        for (;;)
            ::pause();
    });
    holder->waitReady();
    return holder;
}

Names namesOf(const league::TeamList& list)
{
    Names names;
    names.reserve(list.count());
    for (std::size_t i = 0; i < list.count(); ++i)
        names.emplace_back(list.get(i));
    return names;
}

// Every name is ended by CR LF, the last one too: "A" and "B" give six bytes, and no names give an
// empty string.
std::string written(const Names& names)
{
    std::string bytes;
    for (const std::string& n : names)
        bytes += n + "\r\n";
    return bytes;
}

}  // namespace sandbox
