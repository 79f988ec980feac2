// SPDX-License-Identifier: GPL-3.0-or-later
#include "draw/teamdraw.h"
#include "support/fixedclock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using draw::DrawResult;
using draw::TeamDraw;
using league::ListKind;
using league::TeamList;

// Tests the random generator, the draw built on it, the time of day as text and the rerolling of
// single players. FixedClock stands in for the system clock, so the millisecond of the day is the
// seed and each draw can be worked out beforehand. A TeamDraw keeps its generator between calls: a
// draw seeds it afresh, while a reroll goes on from where it stands, so the order of calls decides
// the result. Rows are kept from index 0, but players and reroll arguments count from 1. Larger
// sweeps check that no team goes to two players and that no team is favoured.
std::vector<std::string> teams(int n)
{
    // Number 27, for example, is "Team Bb": 27 / 26 gives B and 27 % 26 gives b. The names are
    // distinct and rise in byte order up to 676 of them, so they can be compared with sorted
    // output as they are.
    std::vector<std::string> names;
    for (int i = 0; i < n; ++i)
        names.push_back("Team " + std::string(1, static_cast<char>('A' + i / 26)) +
                        std::string(1, static_cast<char>('a' + i % 26)));
    return names;
}

// Adds the names in the order given. A sorted list then arranges them itself, so the row of a name
// need not be its place in the vector.
void fill(TeamList& list, const std::vector<std::string>& names)
{
    for (const auto& name : names)
        list.add(name);
}

TEST(Generator, FollowsTheLinearCongruentialFormula)
{
    // Worked by hand: s' = s * 134775813 + 1 mod 2^32, result = floor(s' * m / 2^32).
    draw::Generator g;
    g.seed(0);
    EXPECT_EQ(g.below(10), 0u);
    EXPECT_EQ(g.state(), 1u);
    EXPECT_EQ(g.below(10), 0u);
    EXPECT_EQ(g.state(), 134775814u);
    // 3698175007 * 10 / 2^32 is about 8.61, and the fraction is dropped.
    EXPECT_EQ(g.below(10), 8u);
    EXPECT_EQ(g.state(), 3698175007u);
}

// A range of zero makes the product zero, so nothing is divided by zero, and the state moves on as
// for any other range.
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
    // Unsigned subtraction wraps, so this is 2^32 - 134775812 = 4160191484. The call above is made
    // only for its step, since below(1) can give nothing but 0.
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
    // One player asked for, so the other fifteen rows must be empty optionals and not empty
    // strings, which would count as names.
    for (int k = 1; k < 16; ++k)
        EXPECT_EQ(r.texts[k], std::nullopt) << "row " << k + 1;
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
    // The worked positions count from 1 and get counts from 0, so position 9 is get(8).
    EXPECT_EQ(r.texts[1], list.get(8));
    EXPECT_EQ(r.texts[2], list.get(2));
    EXPECT_EQ(r.texts[3], list.get(6));
    for (int k = 4; k < 16; ++k)
        EXPECT_EQ(r.texts[k], std::nullopt);
}

TEST(TeamDraw, AnotherInstantWorkedByHand)
{
    // 12:34:56.789 is seed 45296789; the draws below 5 are 2,1,1,0,3 so the
    // picks are 3, 2, (2 taken) 1, 4.
    TeamList list(ListKind::Sorted);
    // Added out of order. The sorted list holds a, b, c, d, e, so the picks 3, 2, 1, 4 are c, b,
    // a, d.
    fill(list, {"e", "c", "a", "d", "b"});
    TeamDraw d;
    const DrawResult r = d.run(list, 4, FixedClock(msOfDay(12, 34, 56, 789)));
    EXPECT_EQ(r.seed, 45296789u);
    EXPECT_EQ(r.texts[0], "c");
    EXPECT_EQ(r.texts[1], "b");
    EXPECT_EQ(r.texts[2], "a");
    EXPECT_EQ(r.texts[3], "d");
}

// One size of list and number of players asked for, with the number the draw must use.
struct CountCase {
    const char* name;
    int teams;
    int requested;
    // The smaller of the players asked for and the teams, but at least 1: three teams for five
    // players give 3, and no teams at all still give 1.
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
    // The first two instants of a day, one shortly after and the last millisecond, 23:59:59.999.
    for (std::uint32_t seed : {0u, 1u, 999u, 86'399'999u}) {
        const DrawResult r = d.run(list, c.requested, FixedClock(seed));
        EXPECT_EQ(r.players, c.used);
        std::set<std::string> drawn;
        for (int k = 0; k < 16; ++k) {
            // The second condition is for the empty list, where one player is counted but his row
            // stays blank.
            if (k < c.used && c.teams > 0) {
                // Ends the test on a blank row, because the lines below read the optional without
                // asking again.
                ASSERT_TRUE(r.texts[k].has_value()) << "row " << k + 1;
                EXPECT_NE(std::find(names.begin(), names.end(), *r.texts[k]), names.end()) << *r.texts[k];
                drawn.insert(*r.texts[k]);
            } else {
                EXPECT_EQ(r.texts[k], std::nullopt) << "row " << k + 1;
            }
        }
        if (c.teams > 0) {
            // A set keeps a repeated name once, so a team drawn twice makes it smaller than the
            // number of players.
            EXPECT_EQ(drawn.size(), static_cast<std::size_t>(c.used)) << "a team went to two players";
        }
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, PlayersCount,
    ::testing::Values(
        CountCase{"NoTeamsFivePlayers", 0, 5, 1},
        CountCase{"OneTeamOnePlayer", 1, 1, 1},
        CountCase{"ThreeTeamsFivePlayers", 3, 5, 3},
        CountCase{"SixteenTeamsSixteenPlayers", 16, 16, 16},
        CountCase{"TwentyTeamsFourPlayers", 20, 4, 4},
        CountCase{"ManyTeamsSixteenPlayers", 500, 16, 16}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST(TeamDraw, SixteenOfSixteenIsAPermutation)
{
    // As many players as teams leaves no team over, so the draw has to go on past repeats until
    // the last free position comes up.
    TeamList list(ListKind::Sorted);
    const auto names = teams(16);
    fill(list, names);
    TeamDraw d;
    const DrawResult r = d.run(list, 16, FixedClock(msOfDay(20, 15, 0, 1)));
    std::vector<std::string> got;
    for (const auto& text : r.texts)
        got.push_back(text.value());
    std::sort(got.begin(), got.end());
    // The names were made in rising order, so sorting the drawn ones is enough to compare the two.
    EXPECT_EQ(got, names);
}

TEST(TeamDraw, LeavesTheListAsItWas)
{
    TeamList list(ListKind::Sorted);
    fill(list, teams(7));
    std::vector<std::string> before;
    // Each name is copied into a string of its own, so a later change to the list could not show
    // in the copy as well.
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
    // Leaves the generator in another state. The next draw must still equal the first, which it
    // does only if each draw sets the seed anew.
    d.run(list, 16, FixedClock(777));
    const DrawResult again = d.run(list, 8, FixedClock(5555));
    EXPECT_EQ(first.texts, again.texts);
    // The clock does no more than supply the seed: the same number given directly yields the same
    // rows.
    EXPECT_EQ(d.runSeeded(list, 8, 5555).texts, first.texts);
}

TEST(TeamDraw, EachPositionIsDrawnAboutEquallyOften)
{
    // Deterministic: a fixed sweep of seeds, so this never flakes.
    constexpr int n = 12;
    TeamList list(ListKind::Sorted);
    fill(list, teams(n));
    TeamDraw d;
    // The first player takes the first number as it comes, while the fourth has three taken
    // positions to avoid. Counting both shows whether redrawing favours some teams.
    std::map<std::string, int> firstPlayer, fourthPlayer;
    constexpr int draws = 24'000;
    for (int i = 0; i < draws; ++i) {
        // The largest product is 23,999 * 3,599 = 86,372,401, so the seeds neither overflow 32
        // bits nor repeat, and they are spread over nearly the whole day.
        const DrawResult r = d.run(list, 4, FixedClock(static_cast<std::uint32_t>(i) * 3'599u % 86'400'000u));
        ++firstPlayer[r.texts[0].value()];
        ++fourthPlayer[r.texts[3].value()];
    }
    for (const auto* counts : {&firstPlayer, &fourthPlayer}) {
        // A team that was never drawn has no entry at all, so the loop below would miss it without
        // this count.
        ASSERT_EQ(counts->size(), static_cast<std::size_t>(n));
        for (const auto& [team, times] : *counts) {
            // 24,000 draws over 12 teams make 2,000 each, and the count must lie strictly between
            // 1,600 and 2,400.
            EXPECT_GT(times, draws / n * 8 / 10) << team;
            EXPECT_LT(times, draws / n * 12 / 10) << team;
        }
    }
}

TEST(SystemClock, GivesATimeOfDay)
{
    // A day has 86,400,000 milliseconds, so the largest value allowed is 86,399,999. Only the
    // range is checked, as the real time differs from run to run.
    EXPECT_LT(draw::SystemClock().millisecondOfDayUtc(), 86'400'000u);
}

}  // namespace

namespace {

// ---- the instant as text ---------------------------------------------------

struct TimeCase {
    const char* name;
    const char* text;
    std::uint32_t ms;
};

class TimeOfDayText : public ::testing::TestWithParam<TimeCase> {};

TEST_P(TimeOfDayText, ReadsAsTheInstantItNames)
{
    const TimeCase& c = GetParam();
    // The parser returns an optional. An empty one equals no number, so a refused text fails here
    // too, even for midnight with its value of 0.
    EXPECT_EQ(draw::parseTimeOfDay(c.text), c.ms);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, TimeOfDayText,
    ::testing::Values(
        TimeCase{"Midnight", "00:00:00.000", 0},
        TimeCase{"LastMillisecond", "23:59:59.999", 86'399'999},
        TimeCase{"Evening", "20:15:03.250", msOfDay(20, 15, 3, 250)},
        TimeCase{"AsCopiedWithUtc", "20:15:03.250 UTC", msOfDay(20, 15, 3, 250)},
        TimeCase{"BlanksAround", " \t07:08:09.010 UTC\r\n", msOfDay(7, 8, 9, 10)}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

struct BadTimeCase {
    const char* name;
    // A std::string and not a pointer, because one case holds a NUL. It is built with its length
    // of 12, that of a good time, so only the NUL gives it away and not an early end.
    std::string text;
};

class BadTimeOfDayText : public ::testing::TestWithParam<BadTimeCase> {};

TEST_P(BadTimeOfDayText, IsRefused)
{
    EXPECT_EQ(draw::parseTimeOfDay(GetParam().text), std::nullopt);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, BadTimeOfDayText,
    ::testing::Values(
        BadTimeCase{"Empty", ""},
        BadTimeCase{"OnlyUtc", " UTC"},
        BadTimeCase{"HourPastTheDay", "24:00:00.000"},
        BadTimeCase{"MinuteSixty", "12:60:00.000"},
        BadTimeCase{"LeapSecond", "23:59:60.000"},
        BadTimeCase{"OneDigitHour", "1:02:03.004"},
        BadTimeCase{"NoMilliseconds", "12:00:00"},
        BadTimeCase{"FourDigitMilliseconds", "12:00:00.0000"},
        BadTimeCase{"TwoDigitMilliseconds", "12:00:00.00"},
        BadTimeCase{"CommaForPoint", "12:00:00,000"},
        BadTimeCase{"PointForColon", "12.00:00.000"},
        BadTimeCase{"SignedHour", "+1:00:00.000"},
        BadTimeCase{"UtcWithoutBlank", "12:00:00.000UTC"},
        BadTimeCase{"LowerCaseUtc", "12:00:00.000 utc"},
        BadTimeCase{"AnotherZone", "12:00:00.000 CET"},
        BadTimeCase{"UtcTwice", "12:00:00.000 UTC UTC"},
        BadTimeCase{"TextAfter", "12:00:00.000x"},
        BadTimeCase{"NulInside", std::string("12:00:00.0\0" "00", 12)},
        BadTimeCase{"FullWidthDigits", "\xef\xbc\x91\x32:00:00.000"}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST(TimeOfDayText, WritesTwoDigitsAndThreeForMilliseconds)
{
    EXPECT_EQ(draw::formatTimeOfDay(0), "00:00:00.000");
    EXPECT_EQ(draw::formatTimeOfDay(msOfDay(7, 8, 9, 10)), "07:08:09.010");
    // The last instant of a day must not be rounded up into 24:00:00.000, which the parser
    // refuses.
    EXPECT_EQ(draw::formatTimeOfDay(86'399'999), "23:59:59.999");
}

TEST(TimeOfDayText, EveryWrittenInstantReadsBack)
{
    // The step shares no factor with 1,000, so the 8,664 instants visited take in every value of
    // the milliseconds. The sweep ends at 86,396,099, which is why the last instant is tried by
    // itself below.
    for (std::uint32_t ms = 0; ms < 86'400'000u; ms += 9'973u)
        ASSERT_EQ(draw::parseTimeOfDay(draw::formatTimeOfDay(ms)), ms) << ms;
    EXPECT_EQ(draw::parseTimeOfDay(draw::formatTimeOfDay(86'399'999)), 86'399'999u);
}

// ---- drawing one player again ------------------------------------------------

std::set<std::string> heldExcept(const DrawResult& r, int k)
{
    std::set<std::string> held;
    for (int j = 1; j <= r.players; ++j)
        if (j != k)
            held.insert(r.texts[j - 1].value());
    return held;
}

TEST(Reroll, GivesANameNoOtherPlayerHoldsAndKeepsTheOtherRows)
{
    // The sizes include a tight one: seventeen teams with sixteen players leave a single spare, so
    // each reroll there has only one possible outcome.
    for (int n : {2, 5, 17}) {
        TeamList list(ListKind::Sorted);
        const auto names = teams(n);
        fill(list, names);
        for (int players : {1, 2, 4, 16}) {
            for (std::uint32_t seed = 0; seed < 86'400'000u; seed += 1'234'567u) {
                TeamDraw d;
                DrawResult r = d.runSeeded(list, players, seed);
                // With every team held a reroll is refused, which the assertion below would count
                // as a failure. Two teams for two or more players is such a case.
                if (r.players == n)
                    continue;  // nothing spare: covered below
                for (int k = 1; k <= r.players; ++k) {
                    // Taken anew for each player, because the rerolls build on one another. Each
                    // step is compared with the rows just before it and not with the first draw.
                    const DrawResult before = r;
                    ASSERT_TRUE(d.reroll(list, r, k)) << "n " << n << " seed " << seed << " k " << k;
                    const std::string& got = r.texts[k - 1].value();
                    // The player's own former team is not spare either, so a reroll that succeeds
                    // always changes the row.
                    EXPECT_NE(got, before.texts[k - 1]);
                    EXPECT_NE(std::find(names.begin(), names.end(), got), names.end()) << got;
                    EXPECT_EQ(heldExcept(r, k).count(got), 0u) << got << " went to two players";
                    for (int j = 1; j <= 16; ++j) {
                        if (j != k) {
                            EXPECT_EQ(r.texts[j - 1], before.texts[j - 1]) << "row " << j;
                        }
                    }
                    EXPECT_EQ(r.players, before.players);
                    EXPECT_EQ(r.seed, before.seed);
                }
            }
        }
    }
}

TEST(Reroll, GoesOnFromWhereTheDrawLeftTheGeneratorWorkedByHand)
{
    // Seed 0, four players of ten: the draw takes six numbers and leaves
    // positions 1, 9, 3, 7. The seventh number, below the six spare positions
    // 2, 4, 5, 6, 8, 10, is 1: position 4. The eighth, below the spare 2, 5,
    // 6, 8, 9, 10 (player 4's own 7 is not spare), is 0: position 2.
    TeamList list(ListKind::Sorted);
    fill(list, teams(10));
    TeamDraw d;
    DrawResult r = d.run(list, 4, FixedClock(0));
    // The reroll uses the same TeamDraw as the draw. Another one would have its generator
    // elsewhere and give other teams.
    ASSERT_TRUE(d.reroll(list, r, 2));
    EXPECT_EQ(r.texts[1], list.get(3));
    // Player 2 has given up position 9 and taken 4, so the spare positions are worked out again
    // from the rows as they are now.
    ASSERT_TRUE(d.reroll(list, r, 4));
    EXPECT_EQ(r.texts[3], list.get(1));
    EXPECT_EQ(r.texts[0], list.get(0));
    EXPECT_EQ(r.texts[2], list.get(2));
}

// Rerolls a few rows of a fixed draw with the given draw's generator and
// returns the rows: two generators in the same state give the same rows.
std::array<std::optional<std::string>, draw::kMaxPlayers> rerollsWith(TeamDraw& d)
{
    TeamList ten(ListKind::Sorted);
    fill(ten, teams(10));
    // The rows come from a separate TeamDraw, so the generator passed in has not moved before the
    // loop, and its state alone decides what is returned.
    DrawResult r = TeamDraw().runSeeded(ten, 3, 31);
    // Three of ten teams are held, which leaves seven spare at each step, so none of the six
    // rerolls can be refused.
    for (int k : {1, 2, 3, 1, 2, 3})
        EXPECT_TRUE(d.reroll(ten, r, k));
    return r.texts;
}

TEST(Reroll, ChangesNothingWhenNoTeamIsLeftOrTheRowIsBlank)
{
    TeamList three(ListKind::Sorted);
    fill(three, {"a", "b", "c"});
    TeamList none(ListKind::Sorted);
    // A list, a draw on it and a row that must not be drawn again.
    struct Case {
        const char* what;
        const TeamList* list;
        // The number asked for, not the number used: five players on three teams become three, and
        // every team is held.
        int players;
        // Counts from 1 and goes outside 1 to 16 on purpose in two cases, where there is no row to
        // look at.
        int k;
    };
    for (const Case& c :
         {Case{"every team held", &three, 3, 2}, Case{"every team held, one asked", &three, 5, 1},
          Case{"row past the players", &three, 2, 3}, Case{"row 16 of 2", &three, 2, 16}, Case{"row 0", &three, 2, 0},
          Case{"row 17", &three, 2, 17}, Case{"no teams at all", &none, 4, 1}}) {
        // The twin makes the same draw but is never asked for the refused reroll, so its generator
        // shows where the other one must still stand.
        TeamDraw d, twin;
        DrawResult r = d.runSeeded(*c.list, c.players, 4242);
        twin.runSeeded(*c.list, c.players, 4242);
        const DrawResult before = r;
        EXPECT_FALSE(draw::canReroll(*c.list, r, c.k)) << c.what;
        // canReroll and reroll have to agree, since a caller may ask the first to learn what the
        // second will do.
        EXPECT_FALSE(d.reroll(*c.list, r, c.k)) << c.what;
        EXPECT_EQ(r.texts, before.texts) << c.what;
        // A refused reroll is not recorded, so it must not move the generator
        // either, or a replay with the recorded rerolls would go astray.
        EXPECT_EQ(rerollsWith(d), rerollsWith(twin)) << c.what << ": no number is drawn for nothing";
    }
}

TEST(Reroll, ANameListedTwiceIsNotSpareWhileAPlayerHoldsIt)
{
    TeamList list(ListKind::Sorted);
    fill(list, {"Genk", "Genk", "Gent", "Aalst"});
    DrawResult r;
    // The rows are set by hand, so that player 1 holds one of the two Genk entries. With Gent held
    // by player 2 himself, Aalst is the only spare name, whatever number is drawn.
    r.players = 2;
    r.texts[0] = "Genk";
    r.texts[1] = "Gent";
    EXPECT_TRUE(draw::canReroll(list, r, 2));
    for (std::uint32_t seed = 0; seed < 50; ++seed) {
        DrawResult again = r;
        TeamDraw d;
        d.runSeeded(list, 1, seed);  // only to put the generator in another state
        // The teams held are read from the result passed in, not from the last draw, so rows from
        // elsewhere work as well.
        ASSERT_TRUE(d.reroll(list, again, 2));
        EXPECT_EQ(again.texts[1], "Aalst");
    }
}

// A sorted list finds the held names by halving; a plain list walks its
// rows. Over the same rows, copies and near-twins in case and accents
// among them, both give the same rows, roll after roll.
TEST(Reroll, ASortedListGivesWhatWalkingItsRowsGives)
{
    TeamList sorted(ListKind::Sorted);
    // Names that differ in a single byte are different names, as "Genk" and "Genk " are, while the
    // exact copies are held together. One entry is empty and one is not valid UTF-8.
    fill(sorted, {"Genk", "genk", "Génk", "Genk", "Genk ", "Gent", "Aalst", "Li\xE8ge", "Liège", "Zulte", "zulte",
                  "Brugge", "", "Eupen", "Mechelen", "Genk"});
    fill(sorted, teams(40));
    TeamList plain(ListKind::Plain);
    // Copies the rows in their sorted order, so a position means the same name in both lists.
    // Adding the names in their original order would make the same number pick different teams.
    sorted.forEachName([&](std::string_view name) {
        plain.add(name);
        return true;
    });
    for (std::uint32_t seed = 0; seed < 200; ++seed) {
        TeamDraw a;
        TeamDraw b;
        // Goes through all player counts from 1 to 16. Both draws get the same seed, so their
        // generators start out equal and must stay so through the rolls.
        DrawResult fromSorted = a.runSeeded(sorted, 1 + static_cast<int>(seed % 16), seed * 7919u);
        DrawResult fromPlain = b.runSeeded(plain, 1 + static_cast<int>(seed % 16), seed * 7919u);
        for (int roll = 0; roll < 30; ++roll) {
            // Steps of 5 modulo 16 reach every row within sixteen rolls, so thirty rolls try each
            // at least once. Rows past the players are among them, and both lists must refuse
            // those alike.
            const int k = 1 + static_cast<int>((seed + static_cast<std::uint32_t>(roll) * 5u) % 16);
            ASSERT_EQ(draw::canReroll(sorted, fromSorted, k), draw::canReroll(plain, fromPlain, k));
            ASSERT_EQ(a.reroll(sorted, fromSorted, k), b.reroll(plain, fromPlain, k));
            ASSERT_EQ(fromSorted.texts, fromPlain.texts) << "seed " << seed << " roll " << roll;
        }
    }
}

TEST(Reroll, AClubNamedWithBlanksOrNothingIsAClubLikeAnyOther)
{
    // Leading and trailing blanks belong to a name, and a name may be empty:
    // neither is a row without a club.
    for (const std::string name : {" ", "", "  "}) {
        TeamList list(ListKind::Sorted);
        fill(list, {name, "Genk"});
        TeamDraw d;
        DrawResult r = d.runSeeded(list, 1, 0);
        // Which seed draws the wanted name is not known beforehand, so seeds are tried in turn.
        // The assertion after the loop tells a search that ran out from one that found it.
        for (std::uint32_t seed = 1; r.texts[0] != name && seed < 100; ++seed)
            r = d.runSeeded(list, 1, seed);
        ASSERT_EQ(r.texts[0], name) << "no seed below 100 draws '" << name << "'";
        EXPECT_TRUE(draw::canReroll(list, r, 1)) << "'" << name << "'";
        // With two teams and one player the other team is the only spare, so the reroll must go to
        // Genk and the next one back again. The way back shows that a blank name can also be
        // drawn.
        ASSERT_TRUE(d.reroll(list, r, 1)) << "'" << name << "'";
        EXPECT_EQ(r.texts[0], "Genk");
        ASSERT_TRUE(d.reroll(list, r, 1)) << "'" << name << "'";
        EXPECT_EQ(r.texts[0], name);
    }
}

TEST(Reroll, EachSpareTeamAboutEquallyOften)
{
    constexpr int n = 10;
    TeamList list(ListKind::Sorted);
    fill(list, teams(n));
    const DrawResult drawn = TeamDraw().runSeeded(list, 4, 777);
    std::map<std::string, int> counts;
    constexpr int rerolls = 18'000;
    TeamDraw d;
    for (int i = 0; i < rerolls; ++i) {
        // A fresh copy each time, so every reroll starts from the same four held teams and only
        // the generator differs.
        DrawResult r = drawn;
        d.runSeeded(list, 1, static_cast<std::uint32_t>(i) * 4'799u);  // a fixed sweep of generator states
        ASSERT_TRUE(d.reroll(list, r, 3));
        ++counts[r.texts[2].value()];
    }
    // Four teams are held, the rerolled player's own among them, so six of ten are spare. 18,000
    // rerolls make 3,000 each, and the bounds are 2,700 and 3,300.
    constexpr int spare = n - 4;
    ASSERT_EQ(counts.size(), static_cast<std::size_t>(spare));
    for (const auto& [team, times] : counts) {
        EXPECT_GT(times, rerolls / spare * 9 / 10) << team;
        EXPECT_LT(times, rerolls / spare * 11 / 10) << team;
    }
}

TEST(Reroll, AReplayFollowedByTheSameRerollsGivesTheSameRows)
{
    TeamList list(ListKind::Sorted);
    fill(list, teams(40));
    TeamDraw original;
    DrawResult first = original.run(list, 6, FixedClock(msOfDay(20, 15, 3, 250)));
    // Player 2 is drawn again twice, with player 5 in between. Both the repeat and the order must
    // be followed in the replay, since each reroll depends on the rows and the generator left by
    // the one before.
    for (int k : {2, 5, 2})
        ASSERT_TRUE(original.reroll(list, first, k));

    TeamDraw replayer;
    replayer.run(list, 16, FixedClock(1));  // an unrelated draw first changes nothing
    // The seed kept in the result, 72,903,250 for 20:15:03.250, is enough to repeat the draw
    // without a clock.
    DrawResult again = replayer.runSeeded(list, 6, first.seed);
    for (int k : {2, 5, 2})
        ASSERT_TRUE(replayer.reroll(list, again, k));
    EXPECT_EQ(again.texts, first.texts);
}

}  // namespace
