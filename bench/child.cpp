// SPDX-License-Identifier: GPL-3.0-or-later
#include "child.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <stdexcept>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

// Starts other programs with fork and exec, waits for them and times them, and holds two helpers
// for the figures: this process's peak memory and a median. A timed run is spawn followed by
// finish, with the clock around both; a caller who uses spawn directly must pass the pid to finish
// to collect the child.
extern char** environ;

namespace bench {
namespace {

// This process's environment with `extra` added, a later entry replacing an
// earlier one of the same name.
std::vector<std::string> environmentWith(const std::vector<std::string>& extra)
{
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        env.emplace_back(*e);
    for (const std::string& add : extra) {
        // The name keeps its "=", so adding "LANG=C" replaces "LANG=..." but leaves "LANGUAGE=..."
        // alone.
        const std::string name = add.substr(0, add.find('=') + 1);
        std::erase_if(env, [&](const std::string& e) { return e.compare(0, name.size(), name) == 0; });
        env.push_back(add);
    }
    return env;
}

// The pointers borrow the strings' own buffers, so the vector passed in must outlive the result
// and stay unchanged. exec finds the end by the closing null.
std::vector<char*> pointers(const std::vector<std::string>& strings)
{
    std::vector<char*> out;
    for (const std::string& s : strings)
        out.push_back(const_cast<char*>(s.c_str()));
    out.push_back(nullptr);
    return out;
}

}  // namespace

pid_t spawn(const std::vector<std::string>& argv, const std::string& folder, const std::vector<std::string>& extraEnv,
            const std::string& output)
{
    // Built before the fork because building them allocates memory, which the child may not do.
    const std::vector<std::string> env = environmentWith(extraEnv);
    std::vector<char*> args = pointers(argv);
    std::vector<char*> envp = pointers(env);

    const pid_t pid = ::fork();
    if (pid < 0)
        throw std::runtime_error("fork failed");
    if (pid == 0) {
        // Async-signal-safe calls only between fork and exec.
        const int null = ::open("/dev/null", O_RDWR);
        // Opened before the chdir, so a relative output path counts from the caller's folder, not
        // the child's.
        const int out = output.empty() ? null : ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(out < 0 ? null : out, 1);
        ::dup2(null, 2);
        // As in a shell, 126 and 127 mean the program never ran. _exit leaves the parent's copied
        // stdio buffers unflushed.
        if (::chdir(folder.c_str()) != 0)
            ::_exit(126);
        ::execvpe(args[0], args.data(), envp.data());
        ::_exit(127);
    }
    return pid;
}

ChildRun finish(pid_t pid)
{
    int status = 0;
    // A signal handler can interrupt the wait; only then is it repeated.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    ChildRun run;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

ChildRun runChild(const std::vector<std::string>& argv, const std::string& folder,
                  const std::vector<std::string>& extraEnv, const std::string& output)
{
    const auto start = std::chrono::steady_clock::now();
    ChildRun run = finish(spawn(argv, folder, extraEnv, output));
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return run;
}

double peakResidentBytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    // stod skips the blanks and stops at " kB": 1234 kB gives 1263616 bytes.
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stod(line.substr(6)) * 1024.0;  // "VmHWM:   1234 kB"
    return 0;
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    // For 1, 2, 4, 9 the middle index is 2, so the result is (2 + 4) / 2 = 3.
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

}  // namespace bench
