// SPDX-License-Identifier: GPL-3.0-or-later
// Loading, saving and drawing, against `LC_ALL=C sort -f` on the same file.
#include "child.h"
#include "setup.h"

#include "draw/clock.h"
#include "draw/teamdraw.h"
#include "league/leaguefile.h"
#include "league/teamlist.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include <linux/perf_event.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace bench {
namespace {

// Instructions this thread retires in user space: unlike time, they do not
// grow when the rows stop fitting the caches, so they show the algorithm's
// own growth with n. Quietly absent where the kernel gives no counters.
class InstructionCounter {
public:
    InstructionCounter()
    {
        perf_event_attr attr{};
        attr.type = PERF_TYPE_HARDWARE;
        attr.size = sizeof attr;
        attr.config = PERF_COUNT_HW_INSTRUCTIONS;
        attr.exclude_kernel = 1;
        attr.exclude_hv = 1;
        fd_ = static_cast<int>(::syscall(SYS_perf_event_open, &attr, 0, -1, -1, 0));
    }
    ~InstructionCounter()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    InstructionCounter(const InstructionCounter&) = delete;
    InstructionCounter& operator=(const InstructionCounter&) = delete;

    bool available() const { return fd_ >= 0; }
    std::uint64_t read() const
    {
        std::uint64_t value = 0;
        if (fd_ < 0 || ::read(fd_, &value, sizeof value) != sizeof value)
            return 0;
        return value;
    }

private:
    int fd_ = -1;
};

// Seconds per name, so the growth with n shows directly.
void reportPerName(benchmark::State& state, std::size_t names)
{
    state.counters["per_name"] = benchmark::Counter(static_cast<double>(names),
                                                    benchmark::Counter::kIsIterationInvariantRate |
                                                        benchmark::Counter::kInvert);
}

void load(benchmark::State& state, league::ListKind kind)
{
    const auto names = static_cast<std::size_t>(state.range(0));
    const std::string file = leagueFile(names);
    league::TeamList list(kind);
    const InstructionCounter instructions;
    const std::uint64_t before = instructions.read();
    for (auto _ : state) {
        league::loadLeague(list, file);
        benchmark::DoNotOptimize(list.count());
    }
    const std::uint64_t after = instructions.read();
    if (list.count() != names)
        state.SkipWithError("the list does not hold every name of the file");
    reportPerName(state, names);
    if (instructions.available() && state.iterations() > 0)
        state.counters["instr_per_name"] = static_cast<double>(after - before) /
                                           static_cast<double>(state.iterations() * names);
}

void save(benchmark::State& state)
{
    const auto names = static_cast<std::size_t>(state.range(0));
    league::TeamList list(league::ListKind::Plain);
    league::loadLeague(list, leagueFile(names));
    const std::string out = setup().folder + "/saved.lea";
    for (auto _ : state)
        league::saveLeague(list, out);
    reportPerName(state, names);
}

void drawTeams(benchmark::State& state)
{
    const auto names = static_cast<std::size_t>(state.range(0));
    league::TeamList selected(league::ListKind::Sorted);
    league::loadLeague(selected, leagueFile(names));
    draw::TeamDraw draw;
    draw::SystemClock clock;
    for (auto _ : state) {
        draw::DrawResult result = draw.run(selected, 16, clock);
        benchmark::DoNotOptimize(result);
    }
}

void sortReference(benchmark::State& state, bool oneThread)
{
    std::vector<std::string> argv = {"sort", "-f", leagueFile(kLargest)};
    if (oneThread)
        argv.insert(argv.begin() + 1, "--parallel=1");
    for (auto _ : state) {
        const ChildRun run = runChild(argv, ".", {"LC_ALL=C"});
        if (run.exitCode != 0) {
            state.SkipWithError("sort failed");
            break;
        }
        state.SetIterationTime(run.seconds);
    }
    reportPerName(state, kLargest);
}

void sized(benchmark::internal::Benchmark* b)
{
    b->UseRealTime()->Unit(benchmark::kMillisecond);
}

// The largest size runs one operation per repetition and reports the median
// of seven; the smaller ones let the library pick the iteration count.
void repeatLargest(benchmark::internal::Benchmark* b)
{
    b->Iterations(1)->Repetitions(7)->DisplayAggregatesOnly(true);
}

}  // namespace

void registerCoreBenchmarks()
{
    for (const std::size_t n : kSizes) {
        const auto arg = static_cast<std::int64_t>(n);
        auto* sorted = benchmark::RegisterBenchmark("load/sorted", load, league::ListKind::Sorted)->Arg(arg);
        auto* plain = benchmark::RegisterBenchmark("load/plain", load, league::ListKind::Plain)->Arg(arg);
        auto* saved = benchmark::RegisterBenchmark("save", save)->Arg(arg);
        for (auto* b : {sorted, plain, saved}) {
            sized(b);
            if (n == kLargest)
                repeatLargest(b);
        }
    }
    for (const std::size_t n : {kDrawSmall, kLargest})
        benchmark::RegisterBenchmark("draw/players:16", drawTeams)
            ->Arg(static_cast<std::int64_t>(n))
            ->Unit(benchmark::kMicrosecond);

    for (const bool oneThread : {false, true}) {
        auto* b = benchmark::RegisterBenchmark(oneThread ? "reference/sort_f_one_thread" : "reference/sort_f",
                                               sortReference, oneThread);
        b->Arg(static_cast<std::int64_t>(kLargest))->UseManualTime()->Unit(benchmark::kMillisecond);
        repeatLargest(b);
    }
}

int loadChild(const std::string& file)
{
    league::TeamList list(league::ListKind::Sorted);
    league::loadLeague(list, file);
    benchmark::DoNotOptimize(list.count());
    return 0;
}

}  // namespace bench
