// Loading, saving and drawing, against `LC_ALL=C sort -f` on the same file.
#include "child.h"
#include "setup.h"

#include "draw/clock.h"
#include "draw/teamdraw.h"
#include "league/leaguefile.h"
#include "league/teamlist.h"

#include <benchmark/benchmark.h>

#include <string>

namespace bench {
namespace {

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
    for (auto _ : state) {
        league::loadLeague(list, file);
        benchmark::DoNotOptimize(list.count());
    }
    if (list.count() != names)
        state.SkipWithError("the list does not hold every name of the file");
    reportPerName(state, names);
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

// The largest size runs one load per repetition and reports the median of
// seven; the smaller ones let the library pick the iteration count.
void sized(benchmark::internal::Benchmark* b)
{
    b->UseRealTime()->Unit(benchmark::kMillisecond);
}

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
