// SPDX-License-Identifier: GPL-3.0-or-later
#include "draw/teamdraw.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <string_view>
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

}  // namespace

std::uint32_t Generator::below(std::uint32_t m)
{
    state_ = state_ * 134775813u + 1u;  // wraps mod 2^32 by unsigned arithmetic
    return static_cast<std::uint32_t>((std::uint64_t{state_} * m) >> 32);
}

bool canReroll(const league::TeamList& selected, const DrawResult& result, int k)
{
    return !isBlank(result, k) && !spareRows(selected, result, 1).empty();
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
    const std::vector<std::size_t> spare = spareRows(selected, result);
    if (spare.empty())
        return false;
    // Lists never exceed INT_MAX rows, so the count fits the generator's 32 bits.
    const std::size_t pick = generator_.below(static_cast<std::uint32_t>(spare.size()));
    result.texts[static_cast<std::size_t>(k - 1)] = std::string(selected.get(spare[pick]));
    return true;
}

}  // namespace draw
