// Running another program and timing it from the outside.
#pragma once

#include <string>
#include <vector>

#include <sys/types.h>

namespace bench {

struct ChildRun {
    double seconds = 0;   // wall time from fork to exit
    long maxRssKiB = 0;   // the child's peak resident set (getrusage)
    int exitCode = -1;    // -1 when it died from a signal
};

// Starts argv[0] (a path, or a name looked up in PATH) in `folder` with
// `extraEnv` ("NAME=value") laid over this process's environment; its stdout
// and stderr go to /dev/null.
pid_t spawn(const std::vector<std::string>& argv, const std::string& folder = ".",
            const std::vector<std::string>& extraEnv = {});
// Waits for a spawned child; `seconds` is left 0.
ChildRun finish(pid_t pid);
// spawn + finish, timed.
ChildRun runChild(const std::vector<std::string>& argv, const std::string& folder = ".",
                  const std::vector<std::string>& extraEnv = {});

double median(std::vector<double> values);

}  // namespace bench
