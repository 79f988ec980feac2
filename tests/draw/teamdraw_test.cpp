#include "draw/teamdraw.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using draw::DrawResult;
using draw::FixedClock;
using draw::TeamDraw;
using league::ListKind;
using league::TeamList;

std::vector<std::string> teams(int n)
{
    std::vector<std::string> names;
    for (int i = 0; i < n; ++i)
        names.push_back("Team " + std::string(1, static_cast<char>('A' + i / 26)) +
                        std::string(1, static_cast<char>('a' + i % 26)));
    return names;
}

void fill(TeamList& list, const std::vector<std::string>& names)
{
    for (const auto& name : names)
        list.add(name);
}

std::uint32_t msOfDay(int h, int m, int s, int ms) { return ((h * 60u + m) * 60u + s) * 1000u + ms; }

TEST(Generator, FollowsTheLinearCongruentialFormula)
{
    // Worked by hand: s' = s * 134775813 + 1 mod 2^32, result = floor(s' * m / 2^32).
    draw::Generator g;
    g.seed(0);
    EXPECT_EQ(g.below(10), 0u);
    EXPECT_EQ(g.state(), 1u);
    EXPECT_EQ(g.below(10), 0u);
    EXPECT_EQ(g.state(), 134775814u);
    EXPECT_EQ(g.below(10), 8u);
    EXPECT_EQ(g.state(), 3698175007u);
}

TEST(Generator, BelowZeroIsZeroAndStillAdvances)
{
    draw::Generator g;
    g.seed(0);
    EXPECT_EQ(g.below(0), 0u);
    EXPECT_EQ(g.state(), 1u);
}

TEST(Generator, LargestSeedWrapsAround)
{
    draw::Generator g;
    g.seed(0xFFFFFFFFu);
    // (2^32 - 1) * 134775813 + 1 = -134775813 + 1 mod 2^32
    g.below(1);
    EXPECT_EQ(g.state(), 0u - 134775812u);
}

TEST(TeamDraw, SeedZeroGivesTheFirstNameToPlayerOne)
{
    TeamList list(ListKind::Sorted);
    fill(list, teams(10));
    TeamDraw d;
    const DrawResult r = d.run(list, 1, FixedClock(0));
    EXPECT_EQ(r.players, 1);
    EXPECT_EQ(r.texts[0], list.get(0));
    EXPECT_EQ(r.seed, 0u);
}

TEST(TeamDraw, SeedZeroRedrawsTakenPositions)
{
    // Worked by hand from the generator: draws 0,0,8,2,2,6 below 10 give
    // picks 1, (1 taken) 9, 3, (3 taken) 7.
    TeamList list(ListKind::Sorted);
    fill(list, teams(10));
    TeamDraw d;
    const DrawResult r = d.run(list, 4, FixedClock(0));
    ASSERT_EQ(r.players, 4);
    EXPECT_EQ(r.texts[0], list.get(0));
    EXPECT_EQ(r.texts[1], list.get(8));
    EXPECT_EQ(r.texts[2], list.get(2));
    EXPECT_EQ(r.texts[3], list.get(6));
    for (int k = 4; k < 16; ++k)
        EXPECT_EQ(r.texts[k], " ");
}

TEST(TeamDraw, AnotherInstantWorkedByHand)
{
    // 12:34:56.789 is seed 45296789; the draws below 5 are 2,1,1,0,3 so the
    // picks are 3, 2, (2 taken) 1, 4.
    TeamList list(ListKind::Sorted);
    fill(list, {"e", "c", "a", "d", "b"});
    TeamDraw d;
    const DrawResult r = d.run(list, 4, FixedClock(msOfDay(12, 34, 56, 789)));
    EXPECT_EQ(r.seed, 45296789u);
    EXPECT_EQ(r.texts[0], "c");
    EXPECT_EQ(r.texts[1], "b");
    EXPECT_EQ(r.texts[2], "a");
    EXPECT_EQ(r.texts[3], "d");
}

struct CountCase {
    const char* name;
    int teams;
    int requested;
    int used;
};

class PlayersCount : public ::testing::TestWithParam<CountCase> {};

TEST_P(PlayersCount, UsesAtMostOnePlayerPerTeamAndGivesEachADifferentTeam)
{
    const CountCase& c = GetParam();
    TeamList list(ListKind::Sorted);
    const auto names = teams(c.teams);
    fill(list, names);
    TeamDraw d;
    for (std::uint32_t seed : {0u, 1u, 999u, 86'399'999u}) {
        const DrawResult r = d.run(list, c.requested, FixedClock(seed));
        EXPECT_EQ(r.players, c.used);
        std::set<std::string> drawn;
        for (int k = 0; k < 16; ++k) {
            if (k < c.used && c.teams > 0) {
                EXPECT_NE(std::find(names.begin(), names.end(), r.texts[k]), names.end()) << r.texts[k];
                drawn.insert(r.texts[k]);
            } else {
                EXPECT_EQ(r.texts[k], " ") << "row " << k + 1;
            }
        }
        if (c.teams > 0) {
            EXPECT_EQ(drawn.size(), static_cast<std::size_t>(c.used)) << "a team went to two players";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, PlayersCount,
    ::testing::Values(
        CountCase{"NoTeamsFivePlayers", 0, 5, 1},
        CountCase{"OneTeamOnePlayer", 1, 1, 1},
        CountCase{"ThreeTeamsFivePlayers", 3, 5, 3},
        CountCase{"SixteenTeamsSixteenPlayers", 16, 16, 16},
        CountCase{"TwentyTeamsFourPlayers", 20, 4, 4},
        CountCase{"ManyTeamsSixteenPlayers", 500, 16, 16}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TeamDraw, SixteenOfSixteenIsAPermutation)
{
    TeamList list(ListKind::Sorted);
    const auto names = teams(16);
    fill(list, names);
    TeamDraw d;
    const DrawResult r = d.run(list, 16, FixedClock(msOfDay(20, 15, 0, 1)));
    std::vector<std::string> got(r.texts.begin(), r.texts.end());
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, names);
}

TEST(TeamDraw, LeavesTheListAsItWas)
{
    TeamList list(ListKind::Sorted);
    fill(list, teams(7));
    std::vector<std::string> before;
    for (std::size_t i = 0; i < list.count(); ++i)
        before.emplace_back(list.get(i));
    TeamDraw d;
    d.run(list, 5, FixedClock(1234));
    std::vector<std::string> after;
    for (std::size_t i = 0; i < list.count(); ++i)
        after.emplace_back(list.get(i));
    EXPECT_EQ(before, after);
}

TEST(TeamDraw, SameInstantSameResultWhateverCameBefore)
{
    TeamList list(ListKind::Sorted);
    fill(list, teams(30));
    TeamDraw d;
    const DrawResult first = d.run(list, 8, FixedClock(5555));
    d.run(list, 16, FixedClock(777));
    const DrawResult again = d.run(list, 8, FixedClock(5555));
    EXPECT_EQ(first.texts, again.texts);
    EXPECT_EQ(d.runSeeded(list, 8, 5555).texts, first.texts);
}

TEST(TeamDraw, EachPositionIsDrawnAboutEquallyOften)
{
    // Deterministic: a fixed sweep of seeds, so this never flakes.
    constexpr int n = 12;
    TeamList list(ListKind::Sorted);
    fill(list, teams(n));
    TeamDraw d;
    std::map<std::string, int> firstPlayer, fourthPlayer;
    constexpr int draws = 24'000;
    for (int i = 0; i < draws; ++i) {
        const DrawResult r = d.run(list, 4, FixedClock(static_cast<std::uint32_t>(i) * 3'599u % 86'400'000u));
        ++firstPlayer[r.texts[0]];
        ++fourthPlayer[r.texts[3]];
    }
    for (const auto* counts : {&firstPlayer, &fourthPlayer}) {
        ASSERT_EQ(counts->size(), static_cast<std::size_t>(n));
        for (const auto& [team, times] : *counts) {
            EXPECT_GT(times, draws / n * 8 / 10) << team;
            EXPECT_LT(times, draws / n * 12 / 10) << team;
        }
    }
}

TEST(SystemClock, GivesATimeOfDay)
{
    EXPECT_LT(draw::SystemClock().millisecondOfDayUtc(), 86'400'000u);
}

}  // namespace
