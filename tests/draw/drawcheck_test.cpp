// SPDX-License-Identifier: GPL-3.0-or-later
#include "draw/drawcheck.h"
#include "draw/history.h"
#include "draw/sha256.h"
#include "league/collation.h"
#include "league/utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using draw::CheckAnswer;
using draw::CopiedDraw;
using draw::DrawRecord;
using draw::NotACopiedDraw;
using league::ListKind;
using league::TeamList;

// Hashes the bytes with a single update, the counterpart to the piecewise feeding in the test
// below.
std::string sha256Hex(std::string_view bytes)
{
    draw::Sha256 sha;
    sha.update(bytes);
    return draw::toHex(sha.finish());
}

// One message and its digest in lower-case hex. The name becomes part of the test's name, so it
// may hold letters, digits and underscores but no blanks.
struct Vector {
    const char* name;
    std::string input;
    const char* digest;
};

// The standard test vectors, and lengths around the padding boundary.
// clang-format off
const Vector kVectors[] = {
    {"empty",     "",    "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
    {"abc",       "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
    {"bits448",   "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
                  "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
    {"bits896",   "abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrsmnopqrstnopqrstu",
                  "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
    {"million_a", std::string(1000000, 'a'),
                  "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    {"bytes55",   std::string(55, 'x'), "d5e285683cd4efc02d021a5c62014694958901005d6f71e89e0989fac77e4072"},
    {"bytes56",   std::string(56, 'x'), "04c26261370ee7541549d16dee320c723e3fd14671e66a099afe0a377c16888e"},
    {"bytes64",   std::string(64, 'x'), "7ce100971f64e7001e8fe5a51973ecdfe1ced42befe7ee8d5fd6219506b5393c"},
};
// clang-format on

class Sha256Vectors : public testing::TestWithParam<Vector> {};

// The digest may not depend on how the input is cut up, so each vector is hashed twice: in one
// update, then through a second Sha256 object fed in pieces of changing length.
TEST_P(Sha256Vectors, WholeAndInUnevenPieces)
{
    const Vector& v = GetParam();
    EXPECT_EQ(sha256Hex(v.input), v.digest);
    // Fed in pieces of 1, 2, 3 ... bytes, so that every split of a block is met.
    draw::Sha256 sha;
    // A view that shrinks from the front; the parameter owns the bytes and outlives it.
    std::string_view rest = v.input;
    for (std::size_t piece = 1; !rest.empty(); ++piece) {
        // The remainder keeps pieces between 0 and 69 bytes, so a piece can be shorter than, equal
        // to or longer than a 64-byte block. Pieces 1 to 69 take 2415 bytes; piece 70 is then an
        // empty update, which must change nothing. Of these vectors, only the million bytes get
        // that far.
        const std::size_t take = std::min(piece % 70, rest.size());
        sha.update(rest.substr(0, take));
        rest.remove_prefix(take);
    }
    // For the empty vector the loop never ran, so this also checks finish() with no update before
    // it.
    EXPECT_EQ(draw::toHex(sha.finish()), v.digest);
}

// Failures carry the row's name in place of a bare index; the suites further down do the same.
INSTANTIATE_TEST_SUITE_P(Standard, Sha256Vectors, testing::ValuesIn(kVectors),
                         [](const auto& info) { return std::string(info.param.name); });

// A plain list, in the order given, as the selection of a draw.
struct PlainList : TeamList {
    // Adds behaviour to the constructor alone and no fields, so a PlainList can be passed wherever
    // the draw functions take a const TeamList&.
    explicit PlainList(const std::vector<std::string>& names) : TeamList(ListKind::Plain)
    {
        for (const std::string& name : names)
            add(name);
    }
};

const std::vector<std::string> kThree = {"Club Brugge", "Genk", "Eupen"};

TEST(SelectionPrint, FirstTwelveHexDigitsOverNamesEachWithCrLfInListOrder)
{
    // sha256("Club Brugge\r\nGenk\r\nEupen\r\n") and the same names in another order.
    EXPECT_EQ(draw::selectionPrint(PlainList(kThree)), (draw::SelectionPrint{3, "ef1c813e9f57"}));
    // The same three teams with the first two exchanged: the order is part of the fingerprint, so
    // it tells apart lists that hold the same names.
    EXPECT_EQ(draw::selectionPrint(PlainList({"Genk", "Club Brugge", "Eupen"})).fingerprint, "b68ea0783db6");
    // No names means no bytes hashed, so this is the start of the "empty" digest in kVectors.
    EXPECT_EQ(draw::selectionPrint(PlainList({})), (draw::SelectionPrint{0, "e3b0c44298fc"}));
}

TEST(KeptSelection, KeepsTheTeamsWhateverTheSelectionBecomes)
{
    // A sorted list, so Club Brugge, added last, stands at index 0.
    TeamList selected(ListKind::Sorted);
    for (const char* name : {"Genk", "Eupen", "Club Brugge"})
        selected.add(name);
    // Taken before the list changes, as the value the kept copy is measured against later.
    const draw::SelectionPrint before = draw::selectionPrint(selected);
    const auto kept = draw::keptSelection(selected);
    // Takes Club Brugge out of the live list. Together with the two additions this changes its
    // names, count and order, so a kept selection that still followed it would fail the checks
    // below.
    selected.remove(0);
    selected.add("Zulte Waregem");
    selected.add("Antwerp");
    EXPECT_EQ(kept->kind(), ListKind::Sorted);
    EXPECT_EQ(draw::selectionPrint(*kept), before);
    EXPECT_EQ(kept->get(0), "Club Brugge");
}

// A name as a league file holds it and as the copied text shows it. In the table, literals such as
// "\x9B" "B" are split because a hex escape would otherwise take the following B as one more
// digit.
struct Shown {
    const char* name;
    std::string bytes;
    std::string shown;
};

// clang-format off
const Shown kShown[] = {
    {"ascii",            "Genk",               "Genk"},
    {"utf8_kept",        "Standard Li\xC3\xA8ge", "Standard Li\xC3\xA8ge"},
    {"cp1252_decoded",   "Li\xE8ge \x80",      "Li\xC3\xA8ge \xE2\x82\xAC"},
    {"tab_replaced",     "Ge\tnk",             "Ge\xEF\xBF\xBDnk"},
    {"escape_replaced",  "\x1B[2J",            "\xEF\xBF\xBD[2J"},
    {"del_replaced",     "A\x7F",              "A\xEF\xBF\xBD"},
    {"utf8_c1_replaced", "A\xC2\x9B" "B",      "A\xEF\xBF\xBD" "B"},
    {"utf8_nbsp_kept",   "A\xC2\xA0" "B",      "A\xC2\xA0" "B"},
    {"cp1252_unassigned_replaced", "\x81\xE9", "\xEF\xBF\xBD\xC3\xA9"},
    {"bom_kept",         "\xEF\xBB\xBFGenk",   "\xEF\xBB\xBFGenk"},
    // Names from other scripts stand as they are, whatever bytes 0x80-0x9F
    // their letters are made of.
    {"latin_diacritics", "Saint-Étienne",      "Saint-Étienne"},
    {"turkish",          "Beşiktaş",           "Beşiktaş"},
    {"polish",           "Śląsk Wrocław",      "Śląsk Wrocław"},
    {"cyrillic",         "Динамо Київ",        "Динамо Київ"},
    {"greek",            "Ολυμπιακός",         "Ολυμπιακός"},
    {"cjk",              "浦和レッズ",          "浦和レッズ"},
    {"emoji",            "FC ⚽ 🦁",           "FC ⚽ 🦁"},
    {"hebrew_rtl",       "הפועל תל אביב",      "הפועל תל אביב"},
    {"arabic_rtl",       "الأهلي",             "الأهلي"},
    {"right_quote",      "Newell’s Old Boys",  "Newell’s Old Boys"},
    {"letters_and_c1",   "Ş\xC2\x85Д\x1B",     "Ş\xEF\xBF\xBDД\xEF\xBF\xBD"},
    {"cp1252_quotes_kept", "\x93" "Li\xE8ge\x94", "“Liège”"},
    {"cp1252_e_acute",   "Saint-\xC9tienne",   "Saint-Étienne"},
};
// clang-format on

class ShownNames : public testing::TestWithParam<Shown> {};

TEST_P(ShownNames, AsTheCopiedTextHoldsThem)
{
    // Bytes that form valid UTF-8 are read as such, others as Windows-1252: "Li\xE8ge \x80" is not
    // UTF-8 and comes out as "Liège €". Control characters and the unassigned byte 0x81 become
    // U+FFFD.
    EXPECT_EQ(draw::shownName(GetParam().bytes), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Names, ShownNames, testing::ValuesIn(kShown),
                         [](const auto& info) { return std::string(info.param.name); });

// A record filled in by hand, with no draw behind it, so that the wording of the copied text can
// be checked apart from the random choice.
DrawRecord handMade()
{
    DrawRecord record;
    record.result.players = 2;
    record.result.texts[0] = "Genk";
    record.result.texts[1] = "Eupen";
    // The seed is the time of day in milliseconds: 20:15 is 1215 minutes, with 3 seconds 72,903
    // seconds, with 250 milliseconds 72,903,250. The text turns it back into 20:15:03.250.
    record.result.seed = ((20 * 60 + 15) * 60 + 3) * 1000 + 250;
    // Player numbers count from 1 and stand in the order of the rerolls, which is not sorted.
    record.rerolled = {2, 1};
    record.selection = {3, "ef1c813e9f57"};
    return record;
}

TEST(CopiedText, TodaysLinesThenTheSelection)
{
    DrawRecord record = handMade();
    // The last line ends without a line feed.
    EXPECT_EQ(draw::copiedText(record), "1: Genk\n2: Eupen\nDrawn at 20:15:03.250 UTC\n"
                                        "Drawn again afterwards for player 2, then 1\n"
                                        "From 3 selected teams, fingerprint ef1c813e9f57");
    // From here the other form of each line: a replay has its own wording for the time, and an
    // empty reroll list leaves its line out altogether.
    record.replayed = true;
    record.rerolled.clear();
    // A player without a team keeps a row, "2:" with no blank after the colon.
    record.result.texts[1].reset();
    // A count of one changes "teams" to "team".
    record.selection = {1, "0123456789ab"};
    EXPECT_EQ(draw::copiedText(record), "1: Genk\n2:\nReplay of the draw at 20:15:03.250 UTC\n"
                                        "From 1 selected team, fingerprint 0123456789ab");
}

// A draw as the program makes it: from a seed, then the rerolls in order.
DrawRecord drawn(const TeamList& selected, int players, std::uint32_t seed, const std::vector<int>& rerolls,
                 bool replayed = false)
{
    draw::TeamDraw teamDraw;
    // The draw has to come first: the rerolls below work on the result it fills in. The
    // selection's print is taken from the same list, so record and text agree.
    DrawRecord record{
        teamDraw.runSeeded(selected, players, seed), replayed, {}, draw::selectionPrint(selected), {}, {}};
    // A reroll that reports false is not recorded, so record.rerolled can be shorter than the list
    // asked for. Tests therefore compare with the record and not with their own input.
    for (const int k : rerolls)
        if (teamDraw.reroll(selected, record.result, k))
            record.rerolled.push_back(k);
    return record;
}

// Parses a text that the test expects to be well formed. A refusal is reported as a failure with
// its reason, and an empty CopiedDraw is returned so that the caller can go on.
CopiedDraw parsed(const std::string& text)
{
    auto result = draw::parseCopiedDraw(text);
    if (const auto* error = std::get_if<NotACopiedDraw>(&result))
        ADD_FAILURE() << "not parsed: " << error->reason << "\n" << text;
    return std::holds_alternative<CopiedDraw>(result) ? std::get<CopiedDraw>(result) : CopiedDraw{};
}

// Goes through parsed(), so a text that is refused fails the test. Without that, a check that
// expects no match could pass on a text that was never compared.
CheckAnswer checked(const std::string& text, const TeamList& selected)
{
    return draw::checkDraw(parsed(text), selected);
}

// Eighteen teams in alphabetical order. The answers expected below spell out 18, and 17 once the
// last is removed, so a change to this list has to be carried over there.
std::vector<std::string> belgium()
{
    return {"Anderlecht", "Antwerp", "Beerschot", "Cercle Brugge", "Charleroi", "Club Brugge",
            "Eupen",      "Genk",    "Gent",      "Kortrijk",      "Mechelen",  "OH Leuven",
            "Oostende",   "Seraing", "Standard",  "STVV",          "Union SG",  "Zulte Waregem"};
}

// A draw to make, copy, parse and check. The rerolls are the players to draw again, from 1, in
// that order.
struct RoundTrip {
    const char* name;
    std::vector<std::string> teams;
    int players;
    std::vector<int> rerolls;
    bool replayed;
};

// clang-format off
const RoundTrip kRoundTrips[] = {
    {"six_players",             belgium(), 6,  {},           false},
    {"replay",                  belgium(), 16, {},           true},
    {"rerolls_in_order",        belgium(), 4,  {3, 1, 3, 4}, false},
    {"fewer_teams_than_players", {"Genk", "Eupen"}, 5, {},   false},
    {"one_team",                {"Genk"},  1,  {},           false},
    {"nothing_selected",        {},        3,  {},           false},
    {"controls_and_cp1252",     {"Li\xE8ge", "Ge\tnk", "\x1B[31mRed", "A\xC2\x85" "B", " Blanks "}, 5, {2}, false},
    {"other_scripts",           {"Saint-Étienne", "Beşiktaş", "Śląsk Wrocław", "Динамо Київ", "Ολυμπιακός", "浦和レッズ",
                                 "FC ⚽ 🦁", "הפועל תל אביב", "Newell’s Old Boys"}, 9, {4, 1}, false},
};
// clang-format on

class RoundTrips : public testing::TestWithParam<RoundTrip> {};

// Takes a draw the whole way round: record to text, text to CopiedDraw, and that checked against
// the same selection. The parsed fields are compared first, so a failure shows whether parsing or
// replaying went wrong.
TEST_P(RoundTrips, ACopiedDrawMatchesItself)
{
    const RoundTrip& c = GetParam();
    const PlainList selected(c.teams);
    // 45,296,789 milliseconds after midnight is 12:34:56.789, so hours, minutes, seconds and
    // milliseconds are all non-zero and differ from one another.
    const DrawRecord record = drawn(selected, c.players, 45'296'789, c.rerolls, c.replayed);
    const std::string text = draw::copiedText(record);
    const CopiedDraw copied = parsed(text);
    EXPECT_EQ(copied.seed, 45'296'789u);
    EXPECT_EQ(copied.replayed, c.replayed);
    // Compared with the rerolls that took effect, which drawn() recorded, and not with c.rerolls.
    EXPECT_EQ(copied.rerolled, record.rerolled);
    EXPECT_EQ(copied.selection, record.selection);
    const CheckAnswer answer = draw::checkDraw(copied, selected);
    EXPECT_TRUE(answer.matches) << answer.text << "\n" << text;
    EXPECT_EQ(answer.text, "This draw matches: same teams, same instant, same players");
}

INSTANTIATE_TEST_SUITE_P(Draws, RoundTrips, testing::ValuesIn(kRoundTrips),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CheckDraw, WhatAChatDoesToTheTextStillMatches)
{
    const PlainList selected(belgium());
    std::string text = draw::copiedText(drawn(selected, 3, 1234, {2}));
    std::string crlf;
    // Each line feed becomes two trailing blanks, a CRLF and an empty line, so the parser has to
    // trim line ends and pass over blank lines.
    for (const char c : text)
        crlf += c == '\n' ? std::string("  \r\n\r\n") : std::string(1, c);
    EXPECT_TRUE(checked("\n  " + crlf + "\r\n\n", selected).matches);
    std::string cr = text;
    // Bare carriage returns as the line ends, with no line feed left in the text.
    std::replace(cr.begin(), cr.end(), '\n', '\r');
    EXPECT_TRUE(checked(cr, selected).matches);
    // The fingerprint is the last word of the text, so it starts just after the last blank.
    const std::size_t print = text.rfind(' ') + 1;
    std::string upper = text;
    // Upper case is applied to the fingerprint alone. The club names are left as they are, so this
    // shows that the hex digits are compared without regard to case and says nothing about names.
    std::transform(upper.begin() + static_cast<std::ptrdiff_t>(print), upper.end(),
                   upper.begin() + static_cast<std::ptrdiff_t>(print), [](char ch) { return std::toupper(ch); });
    EXPECT_TRUE(checked(upper, selected).matches);
}

// The line of a text that starts with `prefix`, replaced.
std::string replaced(std::string text, const std::string& prefix, const std::string& line)
{
    // Finds the first place where the prefix stands, so the prefix must not occur earlier in the
    // text, for example inside a name.
    const std::size_t at = text.find(prefix);
    EXPECT_NE(at, std::string::npos) << prefix;
    // The line feed is left in place: an empty replacement leaves a blank line, which the parser
    // passes over. The last line has no line feed and is replaced up to the end of the text.
    const std::size_t end = text.find('\n', at);
    return text.replace(at, end == std::string::npos ? std::string::npos : end - at, line);
}

// Players count from 1 and texts from 0. The row must hold a team, as the optional is dereferenced
// unchecked.
std::string rowOf(const DrawRecord& record, int k)
{
    return *record.result.texts[static_cast<std::size_t>(k - 1)];
}

TEST(CheckDraw, EachAlteredFieldGetsItsOwnAnswer)
{
    const PlainList selected(belgium());
    // 70,000,000 milliseconds is 19:26:40.000. The case with an extra player below writes that
    // time out again, so the two have to change together.
    const DrawRecord record = drawn(selected, 4, 70'000'000, {3, 1});
    const std::string text = draw::copiedText(record);

    // A club changed in the text: that player, both names.
    const std::string other = rowOf(record, 2) == "Genk" ? "Eupen" : "Genk";
    // The replacement is chosen to differ from the team really drawn; with a fixed name the text
    // could by chance be unaltered. The answer is compared whole, so no other player may be
    // reported.
    EXPECT_EQ(checked(replaced(text, "2: ", "2: " + other), selected).text,
              "Player 2 differs: " + rowOf(record, 2) + " here, " + other + " in the text");

    // Another selection here: the counts and both fingerprints, the players still compared.
    std::vector<std::string> fewer = belgium();
    // Drops Zulte Waregem, which leaves 17 teams.
    fewer.pop_back();
    const PlainList smaller(fewer);
    const CheckAnswer selection = checked(text, smaller);
    EXPECT_FALSE(selection.matches);
    // Only the beginning is fixed: what follows the full stop depends on which players the replay
    // from 17 teams gives.
    EXPECT_TRUE(selection.text.starts_with(
        "The selection differs: 17 teams, fingerprint " + draw::selectionPrint(smaller).fingerprint +
        "; this draw was made from 18 teams, fingerprint " + record.selection.fingerprint + "."))
        << selection.text;

    // Only the fingerprint altered: that is the whole answer, no replay
    // compares players drawn from another selection.
    EXPECT_EQ(checked(replaced(text, "From ", "From 18 selected teams, fingerprint 000000000000"), selected).text,
              "The selection differs: 18 teams, fingerprint " + record.selection.fingerprint +
                  "; this draw was made from 18 teams, fingerprint 000000000000.");

    // A player more in the text than the replay gives.
    const CheckAnswer extra = checked(replaced(text, "Drawn at", "5: Seraing\nDrawn at 19:26:40.000 UTC"), selected);
    EXPECT_NE(extra.text.find("Player 5 differs: "), std::string::npos) << extra.text;
    EXPECT_NE(extra.text.find(" in the text"), std::string::npos);
}

TEST(CheckDraw, TheInstantAndTheRerollsInTheirOrderDecide)
{
    const PlainList selected(belgium());
    // Rerolls of players 1 and 2 in the other order end elsewhere for this
    // seed; the test finds one where they do, so it cannot pass by luck.
    std::uint32_t seed = 1;
    // Only the rows may decide, as the reroll lines differ for any seed. Thirty bytes cannot reach
    // those lines: three rows with four-letter names take 24 bytes and the time line, the same in
    // both texts, another 26.
    while (draw::copiedText(drawn(selected, 3, seed, {1, 2})).substr(0, 30) ==
           draw::copiedText(drawn(selected, 3, seed, {2, 1})).substr(0, 30))
        ++seed;
    const DrawRecord record = drawn(selected, 3, seed, {1, 2});
    const std::string text = draw::copiedText(record);
    // The unaltered text has to match first, or the mismatches below would prove nothing about the
    // alterations.
    ASSERT_TRUE(checked(text, selected).matches);

    // The same two players with their order exchanged, and nothing else changed.
    const std::string swapped = replaced(text, "Drawn again", "Drawn again afterwards for player 2, then 1");
    EXPECT_FALSE(checked(swapped, selected).matches);
    // Leaves a blank line where the rerolls stood, so the text is read as a draw without any.
    const std::string none = replaced(text, "Drawn again", "");
    EXPECT_FALSE(checked(none, selected).matches);
    const std::string otherTime = replaced(text, "Drawn at", "Drawn at 12:00:00.000 UTC");
    const CheckAnswer later = checked(otherTime, selected);
    EXPECT_FALSE(later.matches);
    // The selection is unchanged, so the answer starts with a player: another time is another seed
    // and shows itself in the teams drawn.
    EXPECT_TRUE(later.text.starts_with("Player ")) << later.text;
    // A replay's note names the same instant: it checks the same way.
    EXPECT_TRUE(
        checked(replaced(text, "Drawn at", "Replay of the draw at " + text.substr(text.find("Drawn at") + 9, 16)),
                selected)
            .matches);
}

// However long a name in the text or in the league, the answer quotes its
// first 40 characters, whole UTF-8 sequences only.
TEST(CheckDraw, AnAnswerQuotesOnlyTheStartOfAName)
{
    const std::string longest(league::kMaxNameBytes, 'x');
    // The second name begins with a two-byte letter, so that counting characters and counting
    // bytes give different cuts.
    const PlainList selected({longest, "Ж" + std::string(3000, 'y'), "Genk"});
    // The checks below expect both long names to be drawn. If seed 5 came to give Genk to one of
    // the two players, another seed would be needed here.
    const DrawRecord record = drawn(selected, 2, 5, {});
    const std::string text = draw::copiedText(record);
    std::string hostile;
    // Row 1 holds 524,288 letters D before its Д, row 2 only ten. The text must still be short
    // enough for the parser to accept it.
    for (int k = 1; k <= 2; ++k)
        hostile += std::to_string(k) + ": " + std::string(k == 1 ? 1u << 19 : 10, 'D') + "Д" + "\n";
    hostile += text.substr(text.find("Drawn at"));
    const CheckAnswer answer = checked(hostile, selected);
    EXPECT_FALSE(answer.matches);
    // Bounds the whole answer: two differing players with two quoted names each, however long the
    // names were.
    EXPECT_LT(answer.text.size(), 400u) << answer.text.substr(0, 400);
    for (const std::string& ours : {rowOf(record, 1), rowOf(record, 2)}) {
        // Forty characters, not forty bytes: Ж counts as one, so 39 letters y follow it and the
        // quote takes 41 bytes.
        const std::string start = ours.starts_with("Ж") ? "Ж" + std::string(39, 'y') : std::string(40, 'x');
        EXPECT_NE(answer.text.find(": " + start + "... here, "), std::string::npos) << answer.text;
    }
    EXPECT_NE(answer.text.find(std::string(40, 'D') + "... in the text"), std::string::npos) << answer.text;
    // Eleven characters are under the limit, so the name stands whole, with its last letter and
    // without dots.
    EXPECT_NE(answer.text.find(std::string(10, 'D') + "Д in the text"), std::string::npos) << answer.text;
}

TEST(CheckDraw, NamesCompareAsTheTextShowsThem)
{
    // The clipboard replaces control characters and a chat drops blanks at
    // the ends: a league with such names still matches itself, and the
    // same text with the controls still in it matches too.
    const PlainList selected({"Ge\tnk", "Li\xE8ge"});
    const DrawRecord record = drawn(selected, 2, 99, {});
    std::string raw = draw::copiedText(record);
    // Puts a tab, one byte, in place of each three-byte U+FFFD. The loop ends because the
    // replacement never contains what is searched for.
    for (std::size_t at; (at = raw.find("\xEF\xBF\xBD")) != std::string::npos;)
        raw.replace(at, 3, "\t");
    // The names here hold a tab and a Windows-1252 byte, the text a tab and UTF-8. They match
    // because both sides are compared in their shown form.
    EXPECT_TRUE(checked(raw, selected).matches);
}

// What the clipboard gets: a club name can hold any byte but CR, LF and
// NUL, and a terminal takes ESC, BEL or a bracketed-paste end as commands.
// Every control character of a name, decoded from UTF-8 or Windows-1252,
// is shown as U+FFFD; the line feeds between lines are the only controls.
TEST(CopiedText, HoldsNoControlCharacterButTheLineFeeds)
{
    // As many players as teams, so that each of these names is in the text.
    const PlainList selected({"\x1B[201~rm -rf ~", "a\ab\tc", "x\x7F\xC2\x9B\xC2\x85y", "\x81\xE9", "Li\xC3\xA8ge"});
    const std::string text = draw::copiedText(drawn(selected, 5, 777, {}));
    // The loop below decodes character by character and relies on valid UTF-8, so the test stops
    // here otherwise.
    ASSERT_TRUE(league::isValidUtf8(text)) << text;
    std::size_t replaced = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        // decodeUtf8 moves pos past the character it reads, which is why the loop has no step of
        // its own.
        const char32_t c = league::decodeUtf8(text, pos);
        EXPECT_TRUE(c == U'\n' || !league::isControl(c)) << "U+" << std::hex << static_cast<unsigned>(c) << "\n"
                                                         << text;
        replaced += c == 0xFFFD;
    }
    // One for the ESC, two for BEL and tab, three for DEL and the two C1 controls, one for the
    // unassigned 0x81: seven.
    EXPECT_EQ(replaced, 7u) << text;
    // An ordinary accented letter has to come through unchanged, so replacing everything beyond
    // ASCII would not pass.
    EXPECT_NE(text.find("Li\xC3\xA8ge"), std::string::npos) << text;
}

// A text to be refused and a part of the reason it must get. The part is enough to tell which rule
// refused it.
struct Hostile {
    const char* name;
    std::string text;
    const char* reasonHas;
};

// A complete, well-formed text. Several rows below cut it short or add to it, so that a single
// thing is wrong each time.
const std::string kGood =
    "1: Genk\n2: Eupen\nDrawn at 20:15:03.250 UTC\nFrom 3 selected teams, fingerprint ef1c813e9f57";

// One row beyond the sixteen players a draw can have, with the rest well formed.
std::string seventeenRows()
{
    std::string text;
    for (int k = 1; k <= 17; ++k)
        text += std::to_string(k) + ": Team\n";
    return text + "Drawn at 20:15:03.250 UTC\nFrom 20 selected teams, fingerprint ef1c813e9f57";
}

// Names player 1 n times, for n of 1 or more: the list starts with one and the loop adds n - 1. A
// player may be drawn again repeatedly, so one row is enough for a list of any length.
std::string manyRerolls(std::size_t n)
{
    std::string list = "1";
    for (std::size_t i = 1; i < n; ++i)
        list += ", then 1";
    return "1: Genk\nDrawn at 20:15:03.250 UTC\nDrawn again afterwards for player " + list +
           "\nFrom 3 selected teams, fingerprint ef1c813e9f57";
}

// clang-format off
const Hostile kHostile[] = {
    {"empty",              "",                                   "does not begin with the rows"},
    {"prose",              "Who picks first tonight?",           "does not begin with the rows"},
    {"rows_only",          "1: Genk\n2: Eupen",                  "\"Drawn at hh:mm:ss.zzz UTC\" is missing"},
    {"row_skipped",        "1: Genk\n3: Eupen\nDrawn at 20:15:03.250 UTC", "\"3: Eupen\" stands where the row for player 2"},
    {"row_zero",           "0: Genk\nDrawn at 20:15:03.250 UTC", "\"0: Genk\" stands where the row for player 1"},
    {"seventeen_rows",     seventeenRows(),                      "at most 16 players"},
    {"no_time",            "1: Genk\nDrawn at noon",             "holds no time of day"},
    {"hour_25",            "1: Genk\nDrawn at 25:00:00.000 UTC", "holds no time of day"},
    {"other_note",         "1: Genk\nPicked at 20:15:03.250 UTC", "\"Picked at 20:15:03.250 UTC\" stands where"},
    {"reroll_beyond_rows", "1: Genk\nDrawn at 20:15:03.250 UTC\nDrawn again afterwards for player 2\nFrom 3 selected teams, fingerprint ef1c813e9f57", "does not name the players drawn again"},
    {"reroll_of_blank",    "1:\nDrawn at 20:15:03.250 UTC\nDrawn again afterwards for player 1\nFrom 0 selected teams, fingerprint e3b0c44298fc", "does not name the players drawn again"},
    {"reroll_dangling",    "1: Genk\nDrawn at 20:15:03.250 UTC\nDrawn again afterwards for player 1, then\nFrom 3 selected teams, fingerprint ef1c813e9f57", "does not name the players drawn again"},
    {"rerolls_beyond_cap", manyRerolls(1001),   "more players drawn again"},
    {"no_selection",       "1: Genk\nDrawn at 20:15:03.250 UTC", "\"From n selected teams, fingerprint ...\" is missing"},
    {"short_fingerprint",  kGood.substr(0, kGood.size() - 1),    "12 hex digits"},
    {"fingerprint_not_hex", kGood.substr(0, kGood.size() - 1) + "g", "12 hex digits"},
    {"count_not_a_number", "1: Genk\nDrawn at 20:15:03.250 UTC\nFrom many selected teams, fingerprint ef1c813e9f57", "number of teams"},
    {"count_overflows",    "1: Genk\nDrawn at 20:15:03.250 UTC\nFrom 99999999999999999999999 selected teams, fingerprint ef1c813e9f57", "number of teams"},
    {"line_after",         kGood + "\nrm -rf /",                 "\"rm -rf /\" does not belong to it"},
    {"long_line_quoted_short", kGood + "\n" + std::string(5000, 'x'), "xxx...\" does not belong"},
    {"nul_in_row",         std::string("1: Ge\0nk\n2\0: Eupen", 18), "the line \"2\xEF\xBF\xBD: Eupen\" stands where"},
    {"too_long",           kGood + std::string(draw::kMaxCopiedBytes, '\n'), "longer than any copied draw"},
};
// clang-format on

class HostileTexts : public testing::TestWithParam<Hostile> {};

TEST_P(HostileTexts, AreNoCopiedDrawAndSayWhy)
{
    const auto result = draw::parseCopiedDraw(GetParam().text);
    // Reading the reason from a variant that holds a CopiedDraw would throw, so an accepted text
    // ends the test here.
    ASSERT_TRUE(std::holds_alternative<NotACopiedDraw>(result));
    const std::string& reason = std::get<NotACopiedDraw>(result).reason;
    EXPECT_TRUE(reason.starts_with("This is not a copied draw: ")) << reason;
    EXPECT_NE(reason.find(GetParam().reasonHas), std::string::npos) << reason;
    // Holds for the line of 5000 letters as well, so a reason has to shorten what it quotes.
    EXPECT_LT(reason.size(), 200u);
}

INSTANTIATE_TEST_SUITE_P(Texts, HostileTexts, testing::ValuesIn(kHostile),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CheckDraw, TheLargestAcceptedTextsParse)
{
    // 1000 players drawn again, the limit written out: a change of it shows here.
    EXPECT_TRUE(std::holds_alternative<CopiedDraw>(draw::parseCopiedDraw(manyRerolls(1000))));
    // The largest number of rows, one fewer than in the refused case. It also has midnight as its
    // time and the singular "team", and shows that parsing does not weigh the number of rows
    // against the number of teams.
    std::string sixteen;
    for (int k = 1; k <= 16; ++k)
        sixteen += std::to_string(k) + ": Team\n";
    EXPECT_EQ(parsed(sixteen + "Drawn at 00:00:00.000 UTC\nFrom 1 selected team, fingerprint ef1c813e9f57").rows.size(),
              16u);
}

// The history does not hold the current value; the caller passes it in. record() takes the value
// before a step, while undo() and redo() take the value being left and return the one to go to, or
// nullopt when there is none.
TEST(History, UndoesAndRedoesStepByStepAndANewStepDropsTheRedos)
{
    draw::History<int> history;
    EXPECT_FALSE(history.canUndo());
    EXPECT_EQ(history.undo(0), std::nullopt);
    history.record(0);  // 0 -> 1
    history.record(1);  // 1 -> 2
    history.record(2);  // 2 -> 3
    // The 3 handed in here is what a later redo from 2 would return.
    EXPECT_EQ(history.undo(3), 2);
    EXPECT_EQ(history.undo(2), 1);
    EXPECT_TRUE(history.canRedo());
    EXPECT_EQ(history.redo(1), 2);
    EXPECT_EQ(history.undo(2), 1);
    EXPECT_EQ(history.undo(1), 0);
    EXPECT_FALSE(history.canUndo());
    // Leaves the caller at 1 with 2 and 3 still to be redone, the state in which a new step has
    // something to drop.
    EXPECT_EQ(history.redo(0), 1);
    history.record(1);  // 1 -> 7: what was undone is gone
    EXPECT_FALSE(history.canRedo());
    EXPECT_EQ(history.redo(7), std::nullopt);
    // The new step is undone like any other, and the older step from 0 to 1 is still beneath it:
    // recording clears the redos, not the undos.
    EXPECT_EQ(history.undo(7), 1);
    EXPECT_EQ(history.undo(1), 0);
}

}  // namespace
