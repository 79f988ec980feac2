#include "draw/teamdraw.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace draw {

namespace {

// True for a row that holds no team: beyond the players used, or " ".
bool isBlank(const DrawResult& result, int k)
{
    return k < 1 || k > std::min(result.players, kMaxPlayers) || result.texts[static_cast<std::size_t>(k - 1)] == " ";
}

// A name not held by any player of the draw.
bool isSpare(const DrawResult& result, std::string_view name)
{
    const auto held = result.texts.begin() + std::clamp(result.players, 0, kMaxPlayers);
    return std::find(result.texts.begin(), held, name) == held;
}

}  // namespace

bool canReroll(const league::TeamList& selected, const DrawResult& result, int k)
{
    if (isBlank(result, k))
        return false;
    for (std::size_t r = 0; r < selected.count(); ++r)
        if (isSpare(result, selected.get(r)))
            return true;
    return false;
}

bool rerollPlayer(const league::TeamList& selected, DrawResult& result, int k, Generator& generator)
{
    if (isBlank(result, k))
        return false;
    std::vector<std::size_t> spare;
    for (std::size_t r = 0; r < selected.count(); ++r)
        if (isSpare(result, selected.get(r)))
            spare.push_back(r);
    if (spare.empty())
        return false;
    // Lists never exceed INT_MAX rows, so the count fits the generator's 32 bits.
    const std::size_t pick = generator.below(static_cast<std::uint32_t>(spare.size()));
    result.texts[static_cast<std::size_t>(k - 1)] = std::string(selected.get(spare[pick]));
    return true;
}

std::uint32_t Generator::below(std::uint32_t m)
{
    state_ = state_ * 134775813u + 1u;  // wraps mod 2^32 by unsigned arithmetic
    return static_cast<std::uint32_t>((std::uint64_t{state_} * m) >> 32);
}

DrawResult TeamDraw::run(const league::TeamList& selected, int playersRequested, const Clock& clock)
{
    seed_ = clock.millisecondOfDayUtc();
    return draw(selected, playersRequested);
}

DrawResult TeamDraw::runSeeded(const league::TeamList& selected, int playersRequested, std::uint32_t seed)
{
    seed_ = seed;
    return draw(selected, playersRequested);
}

bool TeamDraw::reroll(const league::TeamList& selected, DrawResult& result, int k)
{
    return rerollPlayer(selected, result, k, generator_);
}

DrawResult TeamDraw::draw(const league::TeamList& selected, int playersRequested)
{
    DrawResult result;
    const std::size_t n = selected.count();
    int players = std::clamp(playersRequested, 1, kMaxPlayers);
    if (n < static_cast<std::size_t>(players))
        players = std::max<int>(static_cast<int>(n), 1);
    result.players = players;
    result.seed = seed_;
    result.texts.fill(" ");

    selected_ = &selected;
    result_ = &result;
    using Routine = void (TeamDraw::*)();
    static constexpr Routine routines[kMaxPlayers] = {
        &TeamDraw::eenspeler,      &TeamDraw::spelertwee,     &TeamDraw::spelerdrie,
        &TeamDraw::spelervier,     &TeamDraw::spelervijf,     &TeamDraw::spelerzes,
        &TeamDraw::spelerzeven,    &TeamDraw::speleracht,     &TeamDraw::spelernegen,
        &TeamDraw::spelertien,     &TeamDraw::spelerelf,      &TeamDraw::spelertwaalf,
        &TeamDraw::spelerdertien,  &TeamDraw::spelerveertien, &TeamDraw::spelervijftien,
        &TeamDraw::spelerzestien,
    };
    for (int k = 0; k < players; ++k)
        (this->*routines[k])();
    selected_ = nullptr;
    result_ = nullptr;
    return result;
}

void TeamDraw::player(int k)
{
    if (k == 1)
        generator_.seed(seed_);
    const std::size_t n = selected_->count();
    // Lists never exceed INT_MAX rows, so n fits the generator's 32 bits.
    const auto m = static_cast<std::uint32_t>(n);
    auto isTaken = [&](std::uint32_t r) {
        return std::find(picks_.begin(), picks_.begin() + (k - 1), r) != picks_.begin() + (k - 1);
    };
    std::uint32_t r = generator_.below(m) + 1;
    // Ends because the draw never asks for more players than there are teams.
    while (k > 1 && isTaken(r))
        r = generator_.below(m) + 1;
    picks_[k - 1] = r;
    if (n >= 1)
        result_->texts[k - 1] = std::string(selected_->get(r - 1));
}

void TeamDraw::eenspeler() { player(1); }
void TeamDraw::spelertwee() { player(2); }
void TeamDraw::spelerdrie() { player(3); }
void TeamDraw::spelervier() { player(4); }
void TeamDraw::spelervijf() { player(5); }
void TeamDraw::spelerzes() { player(6); }
void TeamDraw::spelerzeven() { player(7); }
void TeamDraw::speleracht() { player(8); }
void TeamDraw::spelernegen() { player(9); }
void TeamDraw::spelertien() { player(10); }
void TeamDraw::spelerelf() { player(11); }
void TeamDraw::spelertwaalf() { player(12); }
void TeamDraw::spelerdertien() { player(13); }
void TeamDraw::spelerveertien() { player(14); }
void TeamDraw::spelervijftien() { player(15); }
void TeamDraw::spelerzestien() { player(16); }

}  // namespace draw
