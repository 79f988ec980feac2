// SPDX-License-Identifier: GPL-3.0-or-later
#include "draw/teamdraw.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace draw {

namespace {

// P': one player per team at most, and never fewer than one.
int playersUsed(std::size_t teams, int requested)
{
    const int players = std::clamp(requested, 1, kMaxPlayers);
    if (teams < static_cast<std::size_t>(players))
        return std::max(static_cast<int>(teams), 1);
    return players;
}

// The one step that does the work of the per-player routines (eenspeler,
// spelertwee, ... spelerzestien): player k draws positions from 1 to n until
// one is not among the earlier players' picks. Ends because a draw never has
// more players than teams.
std::uint32_t pickPosition(Generator& generator, std::uint32_t n, std::span<const std::uint32_t> earlier)
{
    std::uint32_t r = generator.below(n) + 1;
    while (std::find(earlier.begin(), earlier.end(), r) != earlier.end())
        r = generator.below(n) + 1;
    return r;
}

// True for a row that holds no team: beyond the players used, or left empty.
bool isBlank(const DrawResult& result, int k)
{
    return k < 1 || k > std::min(result.players, kMaxPlayers) || !result.texts[static_cast<std::size_t>(k - 1)];
}

// A name not held by any player of the draw.
bool isSpare(const DrawResult& result, std::string_view name)
{
    const auto held = result.texts.begin() + std::clamp(result.players, 0, kMaxPlayers);
    return std::none_of(result.texts.begin(), held, [name](const auto& text) { return text && *text == name; });
}

// The rows of the selected list whose names no player of the draw holds,
// top to bottom; at most `limit` of them.
std::vector<std::size_t> spareRows(const league::TeamList& selected, const DrawResult& result,
                                   std::size_t limit = SIZE_MAX)
{
    std::vector<std::size_t> spare;
    for (std::size_t r = 0; r < selected.count() && spare.size() < limit; ++r)
        if (isSpare(result, selected.get(r)))
            spare.push_back(r);
    return spare;
}

// The rows a sorted list holds the players' names at, as runs [first, end)
// in list order, each found by halving (TeamList::equalRange). A reroll then
// costs a few dozen comparisons however long the list, where walking it cost
// a replay of many rerolls seconds.
std::vector<std::pair<std::size_t, std::size_t>> heldRuns(const league::TeamList& sorted, const DrawResult& result)
{
    std::vector<std::pair<std::size_t, std::size_t>> runs;
    const auto held = result.texts.begin() + std::clamp(result.players, 0, kMaxPlayers);
    for (auto text = result.texts.begin(); text != held; ++text) {
        if (!*text || std::find(result.texts.begin(), text, *text) != text)
            continue;  // no team, or a name met already
        const auto [first, end] = sorted.equalRange(**text);
        if (first < end)
            runs.emplace_back(first, end);
    }
    std::sort(runs.begin(), runs.end());
    return runs;
}

// The spare rows as spareRows gives them, counted, and the one at an index
// among them, without walking the list when it is sorted.
struct Spare {
    std::size_t count = 0;
    std::vector<std::pair<std::size_t, std::size_t>> runs;  // sorted lists
    std::vector<std::size_t> rows;                          // plain lists
    bool sorted = false;

    Spare(const league::TeamList& selected, const DrawResult& result)
        : sorted(selected.kind() == league::ListKind::Sorted)
    {
        if (!sorted) {
            rows = spareRows(selected, result);
            count = rows.size();
            return;
        }
        runs = heldRuns(selected, result);
        count = selected.count();
        for (const auto& [first, end] : runs)
            count -= end - first;
    }

    std::size_t row(std::size_t index) const
    {
        if (!sorted)
            return rows[index];
        std::size_t at = index;
        for (const auto& [first, end] : runs) {
            if (first > at)
                break;
            at += end - first;
        }
        return at;
    }
};

}  // namespace

std::uint32_t Generator::below(std::uint32_t m)
{
    state_ = state_ * 134775813u + 1u;  // wraps mod 2^32 by unsigned arithmetic
    return static_cast<std::uint32_t>((std::uint64_t{state_} * m) >> 32);
}

bool canReroll(const league::TeamList& selected, const DrawResult& result, int k)
{
    if (isBlank(result, k))
        return false;
    if (selected.kind() == league::ListKind::Sorted)
        return Spare(selected, result).count > 0;
    return !spareRows(selected, result, 1).empty();
}

DrawResult TeamDraw::run(const league::TeamList& selected, int playersRequested, const Clock& clock)
{
    return runSeeded(selected, playersRequested, clock.millisecondOfDayUtc());
}

DrawResult TeamDraw::runSeeded(const league::TeamList& selected, int playersRequested, std::uint32_t seed)
{
    // Lists never exceed INT_MAX rows, so the count fits the generator's 32 bits.
    const auto n = static_cast<std::uint32_t>(selected.count());
    DrawResult result;
    result.players = playersUsed(selected.count(), playersRequested);
    result.seed = seed;

    generator_.seed(seed);
    std::array<std::uint32_t, kMaxPlayers> picks{};
    for (std::size_t k = 0; k < static_cast<std::size_t>(result.players); ++k) {
        picks[k] = pickPosition(generator_, n, std::span(picks.data(), k));
        if (n >= 1)
            result.texts[k] = std::string(selected.get(picks[k] - 1));
    }
    return result;
}

bool TeamDraw::reroll(const league::TeamList& selected, DrawResult& result, int k)
{
    if (isBlank(result, k))
        return false;
    const Spare spare(selected, result);
    if (spare.count == 0)
        return false;
    // Lists never exceed INT_MAX rows, so the count fits the generator's 32 bits.
    const std::size_t pick = generator_.below(static_cast<std::uint32_t>(spare.count));
    result.texts[static_cast<std::size_t>(k - 1)] = std::string(selected.get(spare.row(pick)));
    return true;
}

}  // namespace draw
