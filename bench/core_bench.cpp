// SPDX-License-Identifier: GPL-3.0-or-later
// Loading, saving and drawing, against `LC_ALL=C sort -f` on the same file.
#include "child.h"
#include "setup.h"

#include "draw/clock.h"
#include "draw/drawcheck.h"
#include "draw/teamdraw.h"
#include "files/leaguefile.h"
#include "files/platform.h"
#include "league/linesplit.h"
#include "league/rowsort.h"
#include "league/teamlist.h"
#include "support/clubnames.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <variant>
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

// A copied draw of 16 players with the most rerolls a text may list,
// checked against the selection it came from.
void checkRerolls(benchmark::State& state)
{
    const auto names = static_cast<std::size_t>(state.range(0));
    league::TeamList selected(league::ListKind::Sorted);
    league::loadLeague(selected, leagueFile(names));
    draw::TeamDraw draw;
    draw::DrawRecord record{draw.runSeeded(selected, 16, 12'345'678), false, {},
                            draw::selectionPrint(selected),           {},    {}};
    for (std::size_t i = 0; i < draw::kMaxRerolls; ++i) {
        const int k = 1 + static_cast<int>(i % 16);
        if (draw.reroll(selected, record.result, k))
            record.rerolled.push_back(k);
    }
    const auto copied = std::get<draw::CopiedDraw>(draw::parseCopiedDraw(draw::copiedText(record)));
    for (auto _ : state) {
        const draw::CheckAnswer answer = draw::checkDraw(copied, selected);
        if (!answer.matches)
            state.SkipWithError(answer.text.c_str());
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

// The leagues within the limits that cost a sort the most, each written
// only while it is measured: 256 MiB, and where it fits 64 Mi names. The
// all-distinct one is their yardstick.
enum class WorstLeague { AllDistinct, CaseVariants, OneName, TiedTo4080 };

std::uint64_t nextRandom(std::uint64_t& state)
{
    state += 0x9E3779B97F4A7C15ull;
    std::uint64_t z = state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

std::string worstLeagueBytes(WorstLeague which)
{
    std::string bytes;
    bytes.reserve(league::kMaxLeagueBytes);
    std::uint64_t state = 1;
    switch (which) {
    case WorstLeague::CaseVariants:  // "ab", "aB", "Ab", "AB": one name but for case
        for (std::size_t i = 0; i < league::kMaxLeagueNames; ++i) {
            const std::uint64_t r = nextRandom(state);
            bytes += (r & 1) ? 'A' : 'a';
            bytes += (r & 2) ? 'B' : 'b';
            bytes += "\r\n";
        }
        break;
    case WorstLeague::OneName:
        for (std::size_t i = 0; i < league::kMaxLeagueNames; ++i)
            bytes += "ab\r\n";
        break;
    case WorstLeague::AllDistinct:  // 64 Mi distinct names do not fit 256 MiB: 32 Mi of six letters
        for (std::uint64_t i = 0; i < league::kMaxLeagueNames / 2; ++i) {
            // An odd multiplier permutes 0 .. 2^25 - 1: every name once, in no order.
            std::uint64_t v = (i * 0x9E3779B1ull) & (league::kMaxLeagueNames / 2 - 1);
            for (int k = 0; k < 6; ++k, v /= 26)
                bytes += static_cast<char>((k == 0 ? 'A' : 'a') + v % 26);
            bytes += "\r\n";
        }
        break;
    case WorstLeague::TiedTo4080:  // 4095 bytes, the first 4,080 the same but for case
        while (bytes.size() + league::kMaxNameBytes + 2 <= league::kMaxLeagueBytes) {
            for (std::size_t k = 0; k < league::kMaxNameBytes; k += 64) {
                const std::uint64_t r = nextRandom(state);
                for (std::size_t j = k; j < std::min(k + 64, league::kMaxNameBytes); ++j) {
                    const bool upper = (r >> (j - k)) & 1;
                    bytes += j < 4080 ? (upper ? 'A' : 'a') : static_cast<char>((upper ? 'X' : 'x') + (r >> 40) % 2);
                }
            }
            bytes += "\r\n";
        }
        break;
    }
    return bytes;
}

const char* worstLeagueName(WorstLeague which)
{
    switch (which) {
    case WorstLeague::CaseVariants:
        return "case_variants";
    case WorstLeague::OneName:
        return "one_name";
    case WorstLeague::AllDistinct:
        return "all_distinct";
    case WorstLeague::TiedTo4080:
        return "tied_to_4080";
    }
    return "";
}

void loadWorst(benchmark::State& state, WorstLeague which)
{
    const std::string file = setup().folder + "/worst-" + worstLeagueName(which) + ".lea";
    writeFile(file, worstLeagueBytes(which));
    std::size_t names = 0;
    for (auto _ : state) {
        league::TeamList list(league::ListKind::Sorted);
        league::loadLeague(list, file);
        names = list.count();
        state.PauseTiming();
        list.clear();  // freed outside the timing
        state.ResumeTiming();
    }
    std::filesystem::remove(file);
    state.counters["names"] = static_cast<double>(names);
    reportPerName(state, names);
}

// A row as the list keeps it, so the sort's phases run here on the list's
// own code (league/rowsort.h).
struct Row {
    std::uint64_t key;
    std::uint32_t offset;
    std::uint32_t length : 12;
    std::uint32_t cp1252 : 1;
    std::uint32_t cursor : 12;
    std::uint32_t taken : 3;
};

double since(std::chrono::steady_clock::time_point& start)
{
    const auto now = std::chrono::steady_clock::now();
    const double seconds = std::chrono::duration<double>(now - start).count();
    start = now;
    return seconds;
}

// The sorted load of the 10^6 league step by step: read the file, cut it
// into spans (what a plain list's load does), the same with the keys, then
// the radix sort of the first keys and the ordering of the ties.
void loadPhases(benchmark::State& state)
{
    const std::string file = leagueFile(kLargest);
    league::TeamList plain(league::ListKind::Plain), sorted(league::ListKind::Sorted);
    double read = 0, split = 0, keys = 0, radix = 0, ties = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        std::string bytes = league::platform::readWholeFile(file, league::kMaxLeagueBytes);
        bytes.resize(league::detail::leagueText(bytes).size());
        read += since(start);
        {
            league::TeamList::Spans spans(plain, bytes, league::detail::countNames(bytes));
            league::detail::forEachName(bytes, [&](std::size_t offset, std::size_t length, bool ascii) {
                spans.add(offset, length, ascii);
            });
            benchmark::DoNotOptimize(spans.size());
        }
        split += since(start);
        std::vector<Row> rows;
        rows.reserve(league::detail::countNames(bytes));
        league::detail::forEachName(bytes, [&](std::size_t offset, std::size_t length, bool ascii) {
            const std::string_view name = std::string_view(bytes).substr(offset, length);
            const bool utf8 = ascii || league::isValidUtf8(name);
            Row row{0, static_cast<std::uint32_t>(offset), static_cast<std::uint32_t>(length), utf8 ? 0u : 1u, 0, 0};
            league::detail::setFirstKey(row, name, utf8);
            rows.push_back(row);
        });
        keys += since(start);
        league::detail::radixSortByKey(rows.data(), rows.data() + rows.size(), 56);
        radix += since(start);
        league::detail::sortTiedRuns(std::string_view(bytes), rows.data(), rows.data() + rows.size());
        ties += since(start);
        benchmark::DoNotOptimize(rows.data());
        benchmark::DoNotOptimize(sorted.count());
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["read_ms"] = read / n * 1e3;
    state.counters["split_ms"] = split / n * 1e3;
    state.counters["keys_ms"] = (keys - split) / n * 1e3;  // the keys loop cuts the text again: less the cut
    state.counters["radix_ms"] = radix / n * 1e3;
    state.counters["ties_ms"] = ties / n * 1e3;
}

// cp of the 10^6 file: the floor of an Open, a process start included.
void copyReference(benchmark::State& state)
{
    const std::string out = setup().folder + "/copied.lea";
    for (auto _ : state) {
        const ChildRun run = runChild({"cp", leagueFile(kLargest), out});
        if (run.exitCode != 0) {
            state.SkipWithError("cp failed");
            break;
        }
        state.SetIterationTime(run.seconds);
    }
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

    for (const std::size_t n : {std::size_t{1000}, kLargest})
        benchmark::RegisterBenchmark("check/rerolls:1000", checkRerolls)
            ->Arg(static_cast<std::int64_t>(n))
            ->Unit(benchmark::kMillisecond);

    auto* phases =
        benchmark::RegisterBenchmark("phases/sorted_load", loadPhases)->Arg(static_cast<std::int64_t>(kLargest));
    sized(phases);
    repeatLargest(phases);
    for (const WorstLeague which :
         {WorstLeague::AllDistinct, WorstLeague::CaseVariants, WorstLeague::OneName, WorstLeague::TiedTo4080})
        benchmark::RegisterBenchmark((std::string("worst/") + worstLeagueName(which)).c_str(), loadWorst, which)
            ->Iterations(1)
            ->Repetitions(3)
            ->DisplayAggregatesOnly(true)
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
    auto* copy = benchmark::RegisterBenchmark("reference/cp", copyReference)->Arg(static_cast<std::int64_t>(kLargest));
    copy->UseManualTime()->Unit(benchmark::kMillisecond);
    repeatLargest(copy);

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
