// SPDX-License-Identifier: GPL-3.0-or-later
// The team draw: each player gets a different team, drawn at random from the
// selected teams, with a small linear congruential generator seeded from the
// UTC time of day at the start of every draw.
#pragma once

#include "draw/clock.h"
#include "league/teamlist.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace draw {

inline constexpr int kMaxPlayers = 16;

// s <- s * 0x08088405 + 1 (mod 2^32); a number below m is the upper half of
// the 64-bit product s * m.
class Generator {
public:
    void seed(std::uint32_t s) { state_ = s; }
    std::uint32_t state() const { return state_; }
    std::uint32_t below(std::uint32_t m);

private:
    std::uint32_t state_ = 0;
};

struct DrawResult {
    int players = 1;                                            // P': the players count used
    std::array<std::optional<std::string>, kMaxPlayers> texts;  // no value: no team for that row
    std::uint32_t seed = 0;                                     // the instant the draw started
};

// Whether TeamDraw::reroll would find a team for player k.
bool canReroll(const league::TeamList& selected, const DrawResult& result, int k);

// The generator lives as long as this object; nothing else is kept between
// calls.
class TeamDraw {
public:
    // Seeds from the clock at the start of the draw.
    DrawResult run(const league::TeamList& selected, int playersRequested, const Clock& clock);
    // The same draw from a given seed (a replay of an announced draw).
    DrawResult runSeeded(const league::TeamList& selected, int playersRequested, std::uint32_t seed);
    // Drawing player k (1 ... players) again after a draw: k gets a team of
    // the selected list whose name no player of the draw holds, k included,
    // chosen uniformly among those positions with one number of the
    // generator, which goes on from where the last draw or reroll left it:
    // a replay followed by the same rerolls in the same order gives the same
    // rows. Every other row stays. Returns false, and changes nothing, not
    // even the generator, when row k has no team or no such team is left.
    bool reroll(const league::TeamList& selected, DrawResult& result, int k);

    // Where the generator stands, so that an undone draw can be taken up
    // again exactly where it was: its rerolls then replay as announced.
    std::uint32_t generatorState() const { return generator_.state(); }
    void resumeGenerator(std::uint32_t state) { generator_.seed(state); }

private:
    Generator generator_;
};

}  // namespace draw
