// SPDX-License-Identifier: GPL-3.0-or-later
// Running another program and timing it from the outside.
#pragma once

#include <string>
#include <vector>

#include <sys/types.h>

namespace bench {

struct ChildRun {
    double seconds = 0;  // wall time from fork to exit
    int exitCode = -1;   // -1 when it died from a signal
};

// Starts argv[0] (a path, or a name looked up in PATH) in `folder` with
// `extraEnv` ("NAME=value") laid over this process's environment. Its stdout
// goes to the file `output`, or with its stderr to /dev/null.
pid_t spawn(const std::vector<std::string>& argv, const std::string& folder = ".",
            const std::vector<std::string>& extraEnv = {}, const std::string& output = {});
// Waits for a spawned child; `seconds` is left 0.
ChildRun finish(pid_t pid);
// spawn + finish, timed.
ChildRun runChild(const std::vector<std::string>& argv, const std::string& folder = ".",
                  const std::vector<std::string>& extraEnv = {}, const std::string& output = {});

// This process's peak resident set in bytes (VmHWM). getrusage of a child is
// no use here: it counts the parent's pages the child had before exec.
double peakResidentBytes();

double median(std::vector<double> values);

}  // namespace bench
