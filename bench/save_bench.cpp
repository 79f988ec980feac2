// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's Save of a million names against copying the same file with
// cp, with and without syncing it: a save streams the list to disk and
// syncs it, so cp followed by a sync is what it should come close to.
#include "setup.h"

#include "files/leaguefile.h"
#include "league/teamlist.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace bench {
namespace {

// Median wall time of `runs` runs.
double medianSeconds(int runs, const std::function<bool()>& body)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        if (!body())
            return -1;
        times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Spawned, not forked: a fork of this large process would cost cp the copy
// of its page tables.
bool runProgram(std::vector<std::string> argv)
{
    std::vector<char*> args;
    for (std::string& a : argv)
        args.push_back(a.data());
    args.push_back(nullptr);
    pid_t child = 0;
    if (::posix_spawnp(&child, args[0], nullptr, nullptr, args.data(), environ) != 0)
        return false;
    int status = 0;
    return ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

void printSaveFigures()
{
    constexpr int kRuns = 11;
    const std::string source = leagueFile(kLargest);
    const std::string copy = setup().folder + "/copied.lea";
    const std::string saved = setup().folder + "/editor-saved.lea";
    league::TeamList list(league::ListKind::Plain);
    league::loadLeague(list, source);

    const double save = medianSeconds(kRuns, [&] {
        league::saveLeague(list, saved);
        return true;
    });
    const double cp = medianSeconds(kRuns, [&] { return runProgram({"cp", source, copy}); });
    // coreutils' sync given a file syncs that file alone.
    const double cpSync = medianSeconds(kRuns, [&] {
        return runProgram({"cp", source, copy}) && runProgram({"sync", copy});
    });
    std::printf("\n## Save\n\n");
    if (save < 0 || cp < 0 || cpSync < 0) {
        std::printf("Editor Save against cp: not measured (cp or sync did not run).\n");
        return;
    }
    std::printf("| editor Save of %zu names (%.1f MiB), median of %d | cp | cp + fsync | Save / (cp + fsync) |\n"
                "|---|---|---|---|\n",
                list.count(), static_cast<double>(fileBytes(kLargest)) / (1024.0 * 1024.0), kRuns);
    std::printf("| %.1f ms | %.1f ms | %.1f ms | %.2f× (target ≤ 1.5×) %s |\n", save * 1e3, cp * 1e3, cpSync * 1e3,
                save / cpSync, save <= 1.5 * cpSync ? "met" : "NOT MET");
}

}  // namespace bench
