#include "sandbox.h"

#include <cerrno>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace sandbox {

TempDir::TempDir()
{
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/teampicker-reliability.XXXXXX";
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
    // Children that run as an ordinary user must reach the files inside.
    ::chmod(path_.c_str(), 0755);
}

TempDir::~TempDir()
{
    std::error_code ignored;
    // Tests lock folders; open them again so everything can go.
    for (auto it = fs::recursive_directory_iterator(path_, ignored); it != fs::recursive_directory_iterator();
         it.increment(ignored)) {
        if (it->is_directory(ignored))
            ::chmod(it->path().c_str(), 0755);
    }
    fs::remove_all(path_, ignored);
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
    out.close();
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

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
        if (S_ISREG(st.st_mode))
            entry.bytes = readBytes(e.path());
        s[fs::relative(e.path(), folder).string()] = std::move(entry);
    }
    return s;
}

std::string describe(const Snapshot& s)
{
    std::ostringstream out;
    for (const auto& [name, e] : s)
        out << name << (e.folder ? "/" : "") << " mode " << std::oct << e.mode << std::dec << ", "
            << e.bytes.size() << " bytes\n";
    return out.str();
}

void becomeNobody()
{
    if (::geteuid() != 0)
        return;
    if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)
        ::_exit(120);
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
    if (got != "r")
        throw std::runtime_error("background child did not get ready");
}

void Background::stop()
{
    if (pid_ <= 0)
        return;
    ::kill(pid_, SIGKILL);
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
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

long currentRssKiB()
{
    std::ifstream statm("/proc/self/statm");
    long size = 0;
    long resident = 0;
    statm >> size >> resident;
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

std::unique_ptr<Background> holdLock(const std::string& path)
{
    auto holder = std::make_unique<Background>([path](const std::function<void()>& ready) {
        const int fd = ::open(path.c_str(), O_RDONLY);
        if (fd < 0 || ::flock(fd, LOCK_EX) != 0)
            ::_exit(3);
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

std::string written(const Names& names)
{
    std::string bytes;
    for (const std::string& n : names)
        bytes += n + "\r\n";
    return bytes;
}

}  // namespace sandbox
