// SPDX-License-Identifier: GPL-3.0-or-later
// Runs every benchmark of the program, then the start-up and peak-memory
// figures, and prints each as a ratio to `LC_ALL=C sort -f` on the same
// million-name file, next to its target.
#include "child.h"
#include "setup.h"
#include "support/clubnames.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <tuple>

#include <unistd.h>

namespace bench {

// The settings object is made at the first call and shared from then on. The path helpers below
// read its folder anew at each call, so main has to fill in the fields before prepareLeagues or a
// benchmark asks for a path.
Setup& setup()
{
    static Setup s;
    return s;
}

// Builds the path and nothing more: the file is there once prepareLeagues has written that size.
// For 1000 names it ends in "/league-1000.lea"; 0 names is a valid size too, the empty league that
// the memory figures start from.
std::string leagueFile(std::size_t names)
{
    return setup().folder + "/league-" + std::to_string(names) + ".lea";
}

// The folder counterpart of leagueFile, for runs that are given a folder rather than a league
// file. The league inside has the same fixed file name for every size, so the number in the
// folder's name is what tells the sizes apart.
std::string leagueFolder(std::size_t names)
{
    return setup().folder + "/default-" + std::to_string(names);
}

std::string oneByteFolder()
{
    return setup().folder + "/default-one-byte";
}

// The size is read from disk, and file_size throws when the file is missing, so prepareLeagues
// must have run and must have written this size.
std::size_t fileBytes(std::size_t names)
{
    return static_cast<std::size_t>(std::filesystem::file_size(leagueFile(names)));
}

// Writes the same bytes twice for each size, once as a lone file and once inside a folder of its
// own, so that the file and folder runs load equal leagues. It has to finish before the
// benchmarks, the child processes and printSaveFigures, which read these files.
void prepareLeagues()
{
    namespace fs = std::filesystem;
    fs::create_directories(setup().folder);
    std::vector<std::size_t> sizes(std::begin(kSizes), std::end(kSizes));
    sizes.push_back(kDrawSmall);
    // The empty league is the baseline that peakAbove subtracts; without it the memory runs would
    // have nothing to load for their first half.
    sizes.push_back(0);
    for (const std::size_t n : sizes) {
        const std::string bytes = leagueBytes(clubNames(n));
        writeFile(leagueFile(n), bytes);
        fs::create_directories(leagueFolder(n));
        writeFile(leagueFolder(n) + "/belgium first division.lea", bytes);
    }
    fs::create_directories(oneByteFolder());
    std::string oneByte;
    // A line is three bytes, the letter, CR and LF, so 1000 names would take 3000 bytes.
    // printSummary relies on the same 3 * kOneByteNames as this file's size instead of asking the
    // disk, so a change to the line must be made there too.
    oneByte.reserve(3 * kOneByteNames);
    for (std::size_t i = 0; i < kOneByteNames; ++i)
        oneByte += "a\r\n";
    writeFile(oneByteFolder() + "/belgium first division.lea", oneByte);
}

namespace {

// What is kept of one benchmark. The two optional values stay empty when the benchmark did not
// report that counter, which lets the tables say so instead of printing a zero. A non-empty error
// makes Recorder::find treat the entry as absent.
struct Figure {
    double seconds = 0;  // wall time per iteration; the median where there were repetitions
    double cpuSeconds = 0;
    // In seconds, like the times above; ns() turns it into nanoseconds for printing.
    std::optional<double> perName;
    std::optional<double> instructionsPerName;
    std::map<std::string, double> counters;
    std::string error;
};

// Keeps every result by "name/arg" for the summary, and prints as usual.
class Recorder : public benchmark::ConsoleReporter {
public:
    // A custom reporter does not follow --benchmark_color: colour only on a terminal.
    Recorder() : ConsoleReporter(::isatty(1) ? OO_ColorTabular : OO_Tabular) {}

    // Google Benchmark calls this with each batch of finished runs. A later run with the same key
    // replaces the earlier one in the map, so of several results for one benchmark the last one
    // reported stays.
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            // Of the aggregates over repetitions the median alone is stored. The others, such as
            // the mean and the standard deviation, carry the same run name and would overwrite it.
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type == Run::RT_Aggregate && !median)
                continue;
            Figure f;
            // A failed run is stored with its message and zero times; find then hides it, so those
            // zeros do not reach a ratio.
            if (run.error_occurred)
                f.error = run.error_message;
            else if (run.iterations > 0) {
                // The library hands over accumulated times, so they are divided by the iterations:
                // 3 s over 10 iterations is kept as 0.3 s.
                f.seconds = run.real_accumulated_time / static_cast<double>(run.iterations);
                f.cpuSeconds = run.cpu_accumulated_time / static_cast<double>(run.iterations);
            }
            if (const auto c = run.counters.find("per_name"); c != run.counters.end())
                f.perName = c->second.value;
            if (const auto c = run.counters.find("instr_per_name"); c != run.counters.end())
                f.instructionsPerName = c->second.value;
            for (const auto& [name, counter] : run.counters)
                f.counters[name] = counter.value;
            // A benchmark with the argument 1000 is kept as "load/sorted/1000". One without
            // arguments has empty args and so ends in a slash, which is why the worst leagues are
            // looked up as "worst/one_name/".
            figures[run.run_name.function_name + "/" + run.run_name.args] = f;
        }
        // The base class gets the unfiltered runs, so the console still shows the aggregates that
        // were skipped above.
        ConsoleReporter::ReportRuns(runs);
    }

    const Figure* find(const std::string& name, std::size_t arg) const
    {
        return find(name + "/" + std::to_string(arg));
    }
    // Gives null both for a benchmark that did not run, for instance because a filter left it out,
    // and for one that failed; callers test for null and leave out the row or mark it. The pointer
    // leads into the map and is good as long as the recorder lives.
    const Figure* find(const std::string& key) const
    {
        const auto it = figures.find(key);
        return it == figures.end() || !it->second.error.empty() ? nullptr : &it->second;
    }

    std::map<std::string, Figure> figures;
};

std::string ms(double seconds)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, seconds < 0.01 ? "%.3f ms" : "%.0f ms", seconds * 1e3);
    return buf;
}

// Wall time, with the CPU time beside it: on a busy machine the wall time
// also counts waiting for a core.
std::string wallCpu(const Figure& f)
{
    return ms(f.seconds) + " (CPU " + ms(f.cpuSeconds) + ")";
}

std::string ns(double seconds)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.0f ns", seconds * 1e9);
    return buf;
}

// Ratios under 0.01 get four decimals, as two would round them to almost nothing: 0.0042 prints as
// "0.0042×", 1.5 as "1.50×".
std::string times(double ratio)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, ratio < 0.01 ? "%.4f×" : "%.2f×", ratio);
    return buf;
}

std::string mib(double bytes)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f MiB", bytes / (1024.0 * 1024.0));
    return buf;
}

// The result goes straight into a Markdown table cell, where the asterisks make a missed target
// bold.
const char* verdict(bool met)
{
    return met ? "met" : "**missed**";
}

// The bytes mean something only while problem is empty; otherwise the summary prints problem as
// the reason why there is no figure.
struct Peak {
    double bytes = 0;  // above the empty baseline
    std::string problem;
};

// Peak resident set of a child that loads the big league, less that of the
// same child loading an empty one; the median of three runs each. The child
// reports its own VmHWM on stdout.
Peak peakAbove(const std::string& mode, const std::string& full, const std::string& empty)
{
    // All the runs share this one file, so they must go one after another, each value being read
    // before the next child starts.
    const std::string report = setup().folder + "/peak.txt";
    auto peak = [&](const std::string& what) -> std::optional<double> {
        std::vector<double> bytes;
        for (int i = 0; i < 3; ++i) {
            // The child is this same executable: main sees --child first and takes the path after
            // it as the league or folder to load. A fresh process is needed for each run because a
            // peak never falls again within one process unless it is reset.
            const ChildRun run = runChild({setup().self, "--child=" + mode, what}, ".", {"QT_QPA_PLATFORM=offscreen"},
                                          report);
            double value = 0;
            // One failed child or one unreadable number gives up the whole series, so that a
            // median is not taken from fewer than three runs.
            if (run.exitCode != 0 || !(std::ifstream(report) >> value))
                return std::nullopt;
            bytes.push_back(value);
        }
        return median(bytes);
    };
    const auto base = peak(empty);
    const auto loaded = peak(full);
    if (!base || !loaded)
        return {0, "the " + mode + " child failed"};
    // With medians of 40 MiB for the empty league and 150 MiB for the full one, the result is 110
    // MiB: what the names cost, without Qt and the program itself.
    return {*loaded - *base, {}};
}

// Where the sorted load of the 10^6 league spends its time.
void printPhases(const Recorder& r)
{
    const Figure* f = r.find("phases/sorted_load", kLargest);
    if (!f)
        return;
    std::printf(
        "\nThe sorted load of 10^6 names, phase by phase (median of 7):\n\n| read | split | keys | radix | ties | "
        "sum |\n|---|---|---|---|---|---|\n|");
    double sum = 0;
    // The order must match the column heads printed above. A phase without a counter shows as 0
    // and adds nothing to the sum.
    for (const char* phase : {"read_ms", "split_ms", "keys_ms", "radix_ms", "ties_ms"}) {
        const auto c = f->counters.find(phase);
        const double value = c == f->counters.end() ? 0 : c->second;
        sum += value;
        std::printf(" %.1f ms |", value);
    }
    std::printf(" %.1f ms |\n", sum);
}

// The leagues within the limits that cost the sort the most.
void printWorstLeagues(const Recorder& r)
{
    // May be null when that benchmark was left out; the rows are then still printed, with the last
    // column empty.
    const Figure* distinct = r.find("worst/all_distinct/");
    std::printf(
        "\nThe worst leagues within the limits (256 MiB), sorted load, median of 3:\n\n| league | names | time | "
        "per name | to all-distinct |\n|---|---:|---|---|---|\n");
    for (const char* name : {"all_distinct", "case_variants", "one_name", "tied_to_4080"}) {
        const Figure* f = r.find(std::string("worst/") + name + "/");
        if (!f)
            continue;
        const auto names = f->counters.find("names");
        std::printf("| %s | %.0f | %.2f s | %s | %s |\n", name, names == f->counters.end() ? 0.0 : names->second,
                    f->seconds, f->perName ? ns(*f->perName).c_str() : "",
                    distinct ? times(f->seconds / distinct->seconds).c_str() : "");
    }
}

// Prints the report as Markdown from the stored figures and measures nothing itself. The ratios
// need the time of sort -f, so without that reference it stops after one line, even if memory and
// start-up were measured. Other missing figures cost only their own cell, row or line.
void printSummary(const Recorder& r, const Peak& corePeak, const Peak& windowPeak, const Peak& oneBytePeak,
                  const StartupFigures& startup)
{
    const double file = static_cast<double>(fileBytes(kLargest));
    std::printf("\n## Summary\n\n");
    const Figure* ref = r.find("reference/sort_f", kLargest);
    if (!ref) {
        std::printf("No reference figure (LC_ALL=C sort -f): nothing to compare with.\n");
        return;
    }
    const double sortF = ref->seconds;
    std::printf("Reference: `LC_ALL=C sort -f` on %zu names (%s): %s (median of 7)", kLargest, mib(file).c_str(),
                ms(sortF).c_str());
    if (const Figure* one = r.find("reference/sort_f_one_thread", kLargest))
        std::printf("; with --parallel=1: %s", ms(one->seconds).c_str());
    std::printf(".\n\n");

    std::printf("Time per name, and the whole operation as a ratio to sort -f:\n\n");
    std::printf("| names | load, sorted list | load, plain list | save |\n|---:|---|---|---|\n");
    // Each ratio compares the whole operation on n names with sort -f on the largest file,
    // whatever n is. With a sort of 0.5 s, a load of 1 ms shows as 0.0020×, so the ratios of the
    // small sizes are not a like-for-like comparison.
    for (const std::size_t n : kSizes) {
        std::printf("| %zu |", n);
        for (const char* name : {"load/sorted", "load/plain", "save"}) {
            const Figure* f = r.find(name, n);
            if (f && f->perName && f->instructionsPerName)
                std::printf(" %s, %.0f instructions (%s) |", ns(*f->perName).c_str(), *f->instructionsPerName,
                            times(f->seconds / sortF).c_str());
            else if (f && f->perName)
                std::printf(" %s (%s) |", ns(*f->perName).c_str(), times(f->seconds / sortF).c_str());
            else
                std::printf(" not measured |");
        }
        std::printf("\n");
    }
    // Growth with n: n log n makes the cost per name grow by log(10n)/log(n)
    // from one size to the next.
    const Figure* large = r.find("load/sorted", kLargest);
    std::printf(
        "\nGrowth of the sorted load from one size to the next, per name (n log n predicts the last column):\n\n"
        "| from → to | time | instructions | log(10n)/log(n) |\n|---|---|---|---|\n");
    // Starts at 1 because each row compares a size with the one before it. From 1000 to 10000
    // names the last column is log(10000)/log(1000) = 4/3, printed as 1.33×; a measured growth
    // above that is worse than n log n.
    for (std::size_t i = 1; i < std::size(kSizes); ++i) {
        const Figure* a = r.find("load/sorted", kSizes[i - 1]);
        const Figure* b = r.find("load/sorted", kSizes[i]);
        if (!a || !b || !a->perName || !b->perName)
            continue;
        // Both sizes must have an instruction count, or there is no ratio to form.
        const std::string instructions = a->instructionsPerName && b->instructionsPerName
                                             ? times(*b->instructionsPerName / *a->instructionsPerName)
                                             : std::string("not counted");
        std::printf("| %zu → %zu | %s | %s | %s |\n", kSizes[i - 1], kSizes[i],
                    times(*b->perName / *a->perName).c_str(), instructions.c_str(),
                    times(std::log(static_cast<double>(kSizes[i])) / std::log(static_cast<double>(kSizes[i - 1])))
                        .c_str());
    }
    std::printf("\n");
    for (const std::size_t n : {kDrawSmall, kLargest})
        if (const Figure* f = r.find("draw/players:16", n))
            std::printf("Draw, n = %zu, P = 16: %.2f µs (%s).\n", n, f->seconds * 1e6,
                        times(f->seconds / sortF).c_str());
    if (const Figure* f = r.find("window/scroll_select_repaint", kLargest))
        std::printf("Main window, 10^6 rows: scroll to the end + select all + repaint: %s (%s).\n", wallCpu(*f).c_str(),
                    times(f->seconds / sortF).c_str());
    if (const Figure* f = r.find("window/transfer_all", kLargest))
        std::printf("Main window, 10^6 rows selected, \"<--\" pressed, shown: %s (%s).\n", wallCpu(*f).c_str(),
                    times(f->seconds / sortF).c_str());

    const Figure* oneThread = r.find("reference/sort_f_one_thread", kLargest);
    printPhases(r);
    printWorstLeagues(r);

    std::printf("\n| target | measured | ratio | |\n|---|---|---|---|\n");
    // Against the single-threaded sort, which the machine's load moves less;
    // the ratio to the parallel one beside it.
    const auto againstSort = [&](const Figure& f) {
        // Without the single-threaded figure just the parallel ratio is given. The capture is by
        // reference, so the lambda is only good inside this function.
        return oneThread ? times(f.seconds / oneThread->seconds) + " `--parallel=1` (" + times(f.seconds / sortF) +
                               " parallel)"
                         : times(f.seconds / sortF) + " parallel";
    };
    // The 0 is a filler: the rows that use it as a bound are printed only when oneThread is there.
    const double sortOne = oneThread ? oneThread->seconds : 0;
    if (large && oneThread)
        std::printf("| sorted load of 10^6 names ≤ 0.12 × sort -f --parallel=1 | %s | %s | %s |\n",
                    wallCpu(*large).c_str(), againstSort(*large).c_str(), verdict(large->seconds <= 0.12 * sortOne));
    for (const char* name : {"window/start_with_league", "window/load_button"})
        if (const Figure* f = r.find(name, kLargest); f && oneThread)
            std::printf("| main window, 10^6 names in both lists and shown (%s) ≤ 0.18 × sort -f --parallel=1 | %s | "
                        "%s | %s |\n",
                        std::strcmp(name, "window/load_button") == 0 ? "Load button" : "start-up league",
                        wallCpu(*f).c_str(), againstSort(*f).c_str(), verdict(f->seconds <= 0.18 * sortOne));
    const Figure* copy = r.find("reference/cp", kLargest);
    if (const Figure* f = r.find("editor/open", kLargest); f && copy)
        std::printf("| editor Open of 10^6 names, shown ≤ 2 × cp of the file | %s vs %s | %s cp | %s |\n",
                    wallCpu(*f).c_str(), ms(copy->seconds).c_str(), times(f->seconds / copy->seconds).c_str(),
                    verdict(f->seconds <= 2 * copy->seconds));
    // Both conditions must hold. With 5 s for the distinct league, 12 s is within three times that
    // and still missed, because it is not under 10 s.
    const Figure* worst = r.find("worst/case_variants/");
    const Figure* distinct = r.find("worst/all_distinct/");
    if (worst && distinct)
        std::printf("| worst league within the limits (64 Mi case variants of one name, 256 MiB), sorted load ≤ 3 × "
                    "the all-distinct league of the same size and < 10 s | %.2f s vs %.2f s | %s | %s |\n",
                    worst->seconds, distinct->seconds, times(worst->seconds / distinct->seconds).c_str(),
                    verdict(worst->seconds <= 3 * distinct->seconds && worst->seconds < 10));
    // A problem or an empty list of runs leads to the "not measured" row, so the medians are taken
    // only when there are runs of the program.
    if (startup.problem.empty() && !startup.program.empty()) {
        const double p = median(startup.program);
        const double m = median(startup.minimal);
        const double t = median(startup.minimalText);
        std::printf("| start-up to first shown window ≤ %.2f × a minimal window with one line of text | %s vs %s "
                    "(median of %zu each) | %s the one-line window, %s sort -f | %s |\n",
                    kStartupTarget, ms(p).c_str(), ms(t).c_str(), startup.program.size(), times(p / t).c_str(),
                    times(p / sortF).c_str(), verdict(p <= kStartupTarget * t));
        std::printf("| (for comparison: the minimal empty window) | %s | the program is %s of it, the one-line "
                    "window %s | |\n",
                    ms(m).c_str(), times(p / m).c_str(), times(t / m).c_str());
    } else {
        std::printf("| start-up ≤ %.2f × a minimal window with text | not measured: %s | | |\n", kStartupTarget,
                    startup.problem.c_str());
    }
    // The bound is a multiple of the league file's size, and differs by row: for a 10 MiB file, 25
    // MiB is met for the sorted list (30 allowed) but missed for the window (20 allowed).
    for (const auto& [label, peak, bound] :
         {std::tuple<const char*, const Peak&, double>{"sorted list alone", corePeak, 3.0},
          std::tuple<const char*, const Peak&, double>{"main window, both lists", windowPeak, 2.0}}) {
        if (peak.problem.empty())
            std::printf("| peak memory, 10^6 names (%s) ≤ %.0f × file size above baseline | %s for a %s file | %s "
                        "file | %s |\n",
                        label, bound, mib(peak.bytes).c_str(), mib(file).c_str(), times(peak.bytes / file).c_str(),
                        verdict(peak.bytes <= bound * file));
        else
            std::printf("| peak memory (%s) | not measured: %s | | |\n", label, peak.problem.c_str());
    }
    // Judged per name instead of by file size, since these lines are so short: the 24 bytes
    // allowed are already 8 times the 3 bytes a name takes in the file, while the bound of 2 used
    // above would leave 6 bytes a name.
    if (oneBytePeak.problem.empty()) {
        const double perName = oneBytePeak.bytes / static_cast<double>(kOneByteNames);
        std::printf("| peak memory per name, %zu one-byte names (a %s league of \"a\" lines), main window, both "
                    "lists ≤ 24 bytes | %s above baseline | %.1f bytes a name, %s the file | %s |\n",
                    kOneByteNames, mib(3.0 * kOneByteNames).c_str(), mib(oneBytePeak.bytes).c_str(), perName,
                    times(oneBytePeak.bytes / (3.0 * kOneByteNames)).c_str(), verdict(perName <= 24));
    } else {
        std::printf("| peak memory per one-byte name | not measured: %s | | |\n", oneBytePeak.problem.c_str());
    }
}

// The offscreen platform's two standing remarks would bury the figures.
void quietQt(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (message.contains(QLatin1String("propagateSizeHints")) || message.contains(QLatin1String("XDG_RUNTIME_DIR")))
        return;
    // Qt's messages go to stderr because stdout carries the report and, in a child, the number
    // that peakAbove reads back.
    std::fprintf(stderr, "%s\n", qPrintable(message));
    if (type == QtFatalMsg)
        std::abort();
}

// Takes "--name=value" out of argv, so Google Benchmark sees only its own flags.
std::optional<std::string> takeFlag(int& argc, char** argv, const char* name)
{
    // The equals sign is part of the prefix, so "--data=x" matches while "--data x" does not. Only
    // the first match is taken; a repeated flag stays in argv.
    const std::string prefix = std::string("--") + name + "=";
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], prefix.c_str(), prefix.size()) == 0) {
            // The value is copied before the shift below overwrites this slot.
            std::string value = argv[i] + prefix.size();
            // The last step copies argv[argc], the closing null pointer, so the shortened argv
            // still ends in null as Qt and Google Benchmark may expect.
            for (int j = i; j < argc; ++j)
                argv[j] = argv[j + 1];
            --argc;
            return value;
        }
    }
    return std::nullopt;
}

}  // namespace
}  // namespace bench

// Runs in one of two roles. With --child it loads one league, prints its peak memory and exits;
// otherwise it writes the leagues, runs the benchmarks, starts the children and prints the
// summary. The order matters: own flags come out of argv first, then Google Benchmark's, then
// QApplication is made, and the leagues exist before anything is timed.
int main(int argc, char** argv)
{
    using namespace bench;
    qInstallMessageHandler(quietQt);
    // Comes before all other work, so that a child does not write leagues or register benchmarks,
    // which would add to the peak it reports.
    if (const auto child = takeFlag(argc, argv, "child")) {
        if (argc < 2)
            return 64;
        // takeFlag has already removed --child, so the path has moved up to the first place.
        const std::string what = argv[1];
        int code = 64;
        if (*child == "load")
            code = loadChild(what);
        else if (*child == "window")
            code = windowChild(argc, argv, what, argc > 2 ? argv[2] : "");
        // Printed after the load has returned: the value is a high-water mark, so memory that was
        // already given back still counts. Without decimals or exponent it is a plain whole number
        // for the parent to read.
        std::printf("%.0f\n", peakResidentBytes());
        return code;
    }

    Setup& s = setup();
    // The link is resolved now, because /proc/self means whichever process looks it up; children
    // are started later from this stored path.
    s.self = std::filesystem::canonical("/proc/self/exe").string();
    s.program = TEAMPICKER_PROGRAM;
    s.minimal = TEAMPICKER_MINIMAL;
    s.defaults = TEAMPICKER_DEFAULTS;
    // Made absolute because the help benchmark changes the working directory while it runs, and a
    // relative path would then point somewhere else.
    s.folder = std::filesystem::absolute(takeFlag(argc, argv, "data").value_or("bench-data")).string();
    // std::stoi throws on a value that does not begin with a number, which ends the program here,
    // before anything is written.
    const int startupRuns = std::stoi(takeFlag(argc, argv, "startup-runs").value_or("21"));
    // --extras=no: no memory or start-up runs; --extras=startup: those runs
    // only; --extras=save: the Save figures only.
    const std::string extras = takeFlag(argc, argv, "extras").value_or("yes");
    // Values other than no, startup and save, the default yes among them, run everything.
    const bool onlyBenchmarks = extras == "no";
    const bool onlyStartup = extras == "startup";

    // The program's own flags must all be out of argv by now: what Google Benchmark does not know
    // is reported just below and ends the run.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // Qt picks its platform while QApplication is constructed, so this has to come first. A
    // platform set by the caller is kept, which allows a run on a real display.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);

    std::fprintf(stderr, "Writing the leagues to %s ...\n", s.folder.c_str());
    prepareLeagues();
    // Placed after prepareLeagues because the Save figures load the largest league file, and
    // before the registration because they use no benchmark from the library.
    if (extras == "save") {
        printSaveFigures();
        return 0;
    }
    // These calls only register; the timing happens in RunSpecifiedBenchmarks, which applies the
    // library's filter flags.
    registerCoreBenchmarks();
    registerWindowBenchmarks();
    registerHelpBenchmarks();

    Recorder recorder;
    if (!onlyStartup)
        benchmark::RunSpecifiedBenchmarks(&recorder);
    benchmark::Shutdown();

    // The non-empty text makes the summary print "not measured: skipped" for what --extras=no
    // leaves out, rather than a peak of 0 that would pass as met.
    Peak corePeak{0, "skipped"}, windowPeak{0, "skipped"}, oneBytePeak{0, "skipped"};
    StartupFigures startup;
    startup.problem = "skipped";
    // Ends here without the summary: no benchmark has run in this mode, so there is no sort -f
    // figure to compare with. The exit status tells a calling script whether the measurement
    // worked, not whether the target was met.
    if (onlyStartup) {
        startup = measureStartup(startupRuns);
        const double p = median(startup.program), m = median(startup.minimal), t = median(startup.minimalText);
        std::printf("Start-up, median of %d: program %s, one-line window %s, empty window %s; program %s the "
                    "one-line window (target ≤ %.2f×: %s)\n",
                    startupRuns, ms(p).c_str(), ms(t).c_str(), ms(m).c_str(), times(p / t).c_str(), kStartupTarget,
                    verdict(p <= kStartupTarget * t));
        return startup.problem.empty() ? 0 : 1;
    }
    if (!onlyBenchmarks) {
        std::fprintf(stderr, "Peak memory ...\n");
        // The sorted list is loaded from a file, the window from a folder, and each is set against
        // the empty league of its own kind, so that the difference holds the names and not the
        // cost of the mode.
        corePeak = peakAbove("load", leagueFile(kLargest), leagueFile(0));
        windowPeak = peakAbove("window", leagueFolder(kLargest), leagueFolder(0));
        oneBytePeak = peakAbove("window", oneByteFolder(), leagueFolder(0));
        std::fprintf(stderr, "Start-up, %d runs of each program ...\n", startupRuns);
        startup = measureStartup(startupRuns);
    }
    printSummary(recorder, corePeak, windowPeak, oneBytePeak, startup);
    // Also runs with --extras=no, and after a summary that stopped for want of a reference, since
    // it takes its own timings of cp.
    printSaveFigures();
    return 0;
}
