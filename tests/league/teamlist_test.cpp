// SPDX-License-Identifier: GPL-3.0-or-later
#include "league/teamlist.h"

#include "league/collation.h"
#include "league/collation_detail.h"
#include "league/errors.h"
#include "support/nameorder.h"
#include "support/teamlists.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using league::LeagueError;
using league::ListKind;
using league::TeamList;
using support::compareNames;

// Each row is copied into a string of its own, so the result can still be compared after the list
// has changed or moved its buffer.
std::vector<std::string> namesOf(const TeamList& list)
{
    std::vector<std::string> names;
    for (std::size_t i = 0; i < list.count(); ++i)
        names.emplace_back(list.get(i));
    return names;
}

void assignAll(TeamList& list, const std::vector<std::string>& names)
{
    assignNames(list, names);
}

// Writes each callback down as one line of text, with its row where it has one, so a test can
// check kind, row and order of the notifications in a single comparison. An empty `events` after a
// refused change shows that the list announced nothing before it threw.
struct Recorder : league::TeamListObserver {
    std::vector<std::string> events;
    void aboutToReset() override { events.push_back("aboutToReset"); }
    void resetDone() override { events.push_back("resetDone"); }
    void aboutToInsert(std::size_t row) override { events.push_back("aboutToInsert " + std::to_string(row)); }
    void insertDone(std::size_t row) override { events.push_back("insertDone " + std::to_string(row)); }
    void aboutToRemove(std::size_t row) override { events.push_back("aboutToRemove " + std::to_string(row)); }
    void removeDone(std::size_t row) override { events.push_back("removeDone " + std::to_string(row)); }
};

using Names = std::vector<std::string>;

TEST(TeamListAdd, PlainListKeepsTheOrderOfAdding)
{
    TeamList list(ListKind::Plain);
    EXPECT_EQ(list.add("b"), 0u);
    EXPECT_EQ(list.add("a"), 1u);
    EXPECT_EQ(list.add("b"), 2u);
    // An empty name is a row like the others, and the second "b" above is kept as a row of its
    // own. In a plain list the returned row is the count before the add.
    EXPECT_EQ(list.add(""), 3u);
    EXPECT_EQ(namesOf(list), (Names{"b", "a", "b", ""}));
}

TEST(TeamListAdd, SortedListReturnsThePlaceEachNameLandsAt)
{
    TeamList list(ListKind::Sorted);
    EXPECT_EQ(list.add("b"), 0u);
    EXPECT_EQ(list.add("a"), 0u);
    EXPECT_EQ(list.add("c"), 2u);
    // "B" and "b" fold alike, so their raw bytes decide: 0x42 is below 0x62, and "B" lands at row
    // 1, between "a" and "b".
    EXPECT_EQ(list.add("B"), 1u);
    EXPECT_EQ(namesOf(list), (Names{"a", "B", "b", "c"}));
}

// The rows of exactly these bytes, found by the list's own order: not the
// names equal but for case or accents beside them, in UTF-8 and Windows-1252.
TEST(TeamListFind, EqualRangeHoldsTheSameBytesOnly)
{
    TeamList list(ListKind::Sorted);
    // Sorted, these nine names stand as: row 0 the UTF-8 Étoile, rows 1 and 2 the Windows-1252
    // one, row 3 Eupen, row 4 GENK, rows 5 and 6 Genk, row 7 genk, row 8 Zulte. The row 8 expected
    // for the absent "Gent" below follows from this.
    assignAll(list, {"Genk", "GENK", "Eupen", "Genk", "\xC3\x89toile", "\xC9toile", "genk", "Zulte", "\xC9toile"});
    // The first row is returned beside the names because an empty range still has a place, which
    // the checks on absent names look at.
    const auto rowsOf = [&](std::string_view name) {
        const auto [first, end] = list.equalRange(name);
        std::vector<std::string> names;
        for (std::size_t i = first; i < end; ++i)
            names.emplace_back(list.get(i));
        return std::pair{first, names};
    };
    EXPECT_EQ(rowsOf("Genk").second, (std::vector<std::string>{"Genk", "Genk"}));
    EXPECT_EQ(rowsOf("GENK").second, (std::vector<std::string>{"GENK"}));
    EXPECT_EQ(rowsOf("\xC9toile").second, (std::vector<std::string>{"\xC9toile", "\xC9toile"}));
    EXPECT_EQ(rowsOf("\xC3\x89toile").second, (std::vector<std::string>{"\xC3\x89toile"}));
    // Absent: empty, where the name would stand.
    EXPECT_EQ(rowsOf("Gent"), (std::pair{std::size_t{8}, std::vector<std::string>{}}));
    EXPECT_EQ(rowsOf("").first, 0u);
    EXPECT_EQ(TeamList(ListKind::Sorted).equalRange("Genk"), (std::pair<std::size_t, std::size_t>{0, 0}));
    // A plain list has no order to search by, so the call is refused instead of giving an empty
    // range.
    EXPECT_THROW(TeamList(ListKind::Plain).equalRange("Genk"), std::logic_error);
}

TEST(TeamListAdd, NameTakenFromTheSameListSurvivesGrowth)
{
    // get() points into the list's own buffer, which add() may move.
    TeamList list(ListKind::Plain);
    list.add("Royal Antwerp FC");
    // In round i the list holds i + 1 rows, so the name added is a view of the last one. If the
    // buffer moved before those bytes were copied, the new row would be read from memory already
    // given up.
    for (int i = 0; i < 200; ++i)
        list.add(list.get(static_cast<std::size_t>(i)));
    for (std::size_t i = 0; i < list.count(); ++i)
        ASSERT_EQ(list.get(i), "Royal Antwerp FC") << "row " << i;
}

TEST(TeamListAdd, ManyAddsAndRemovesKeepEveryName)
{
    // Removed names leave room in the buffer that later adds take back.
    TeamList list(ListKind::Sorted);
    std::vector<std::string> expected;
    std::mt19937 rng(7);
    for (int i = 0; i < 5000; ++i) {
        std::string name = "Club " + std::to_string(rng() % 100000);
        list.add(name);
        expected.push_back(name);
        // Two rounds in three also remove a name, so the list grows by one row every three rounds
        // and ends with 1,667 of the 5,000 names. The add comes first in each round, so the count
        // is at least 1 when it is used as a divisor.
        if (i % 3 != 0) {
            const std::size_t at = rng() % list.count();
            // A copy, not the view itself: the name is still needed after the row it came from is
            // removed.
            const std::string gone(list.get(at));
            list.remove(at);
            // Erasing the first equal string is enough even when the name occurs twice, because
            // equal strings cannot be told apart once `expected` is sorted.
            expected.erase(std::find(expected.begin(), expected.end(), gone));
        }
    }
    std::sort(expected.begin(), expected.end(),
              [](const std::string& a, const std::string& b) { return compareNames(a, b) < 0; });
    EXPECT_EQ(namesOf(list), expected);
}

TEST(TeamListLimits, NameOf4095BytesIsTakenAnd4096IsRefused)
{
    TeamList list(ListKind::Sorted);
    list.add("Gent");
    const std::string longest(4095, 'x');
    list.add(longest);
    EXPECT_EQ(list.get(1), longest);

    // Attached only after the two good adds, so an empty record at the end speaks for the refused
    // add alone.
    Recorder recorder;
    list.setObserver(&recorder);
    try {
        list.add(std::string(4096, 'y'));
        FAIL() << "a 4096-byte name was taken";
    } catch (const LeagueError& e) {
        EXPECT_STREQ(e.what(), "Team name is longer than 4095 bytes");
    }
    EXPECT_EQ(namesOf(list), (Names{"Gent", longest}));
    EXPECT_TRUE(recorder.events.empty());
}

TEST(TeamListLimits, AssignWithOneNameTooLongChangesNothing)
{
    TeamList list(ListKind::Plain);
    list.add("Gent");
    Recorder recorder;
    list.setObserver(&recorder);
    // The bad name stands in the middle, so an assign that stored names as it went would already
    // have taken "Aalst". The empty record shows that the names are checked before the reset is
    // announced.
    const Names names{"Aalst", std::string(4096, 'y'), "Zulte"};
    EXPECT_THROW(assignAll(list, names), LeagueError);
    EXPECT_EQ(namesOf(list), (Names{"Gent"}));
    EXPECT_TRUE(recorder.events.empty());
}

// A name a league file cannot hold would read back as something else: split
// in two at a break, every later name lost after a NUL.
TEST(TeamListLimits, NameWithABreakOrNulIsRefusedByAddAndAssign)
{
    using namespace std::string_literals;
    // The `s` suffix matters for the last name: as a plain literal turned into a string it would
    // end at the NUL and become the acceptable "Char".
    for (const std::string& name : {"1: Charleroi\nDrawn at 20:15"s, "Charleroi\r"s, "\r\n"s, "Char\0leroi"s}) {
        // PrintToString writes the control characters as escapes, so a failure message stays on
        // one line and shows which name it was.
        SCOPED_TRACE(testing::PrintToString(name));
        for (const ListKind kind : {ListKind::Sorted, ListKind::Plain}) {
            TeamList list(kind);
            list.add("Gent");
            Recorder recorder;
            list.setObserver(&recorder);
            try {
                list.add(name);
                ADD_FAILURE() << "add took it";
            } catch (const LeagueError& e) {
                EXPECT_STREQ(e.what(), "Team name contains a line break or a NUL character");
            }
            EXPECT_THROW(assignAll(list, Names{"Aalst", name}), LeagueError);
            EXPECT_EQ(namesOf(list), (Names{"Gent"}));
            EXPECT_TRUE(recorder.events.empty());
            // The recorder is declared after the list and so is destroyed before it; detaching
            // here leaves no link between them by then.
            list.setObserver(nullptr);
        }
    }
}

// The loader's way in: the buffer becomes the list's text, or nothing moves.
TEST(TeamListAdopt, TakesTheBufferAsTheNewContentInOneReset)
{
    TeamList list(ListKind::Sorted);
    assignAll(list, {"Gent"});
    Recorder recorder;
    list.setObserver(&recorder);
    std::string text = "ZulteAalstLi\xC3\xA8geBrugge";
    // Taken before the move, to check afterwards that the same block is in use. The text is 22
    // bytes, more than the 15 that libstdc++ keeps inside a string object, so there a move hands
    // over the heap block and the address stays the same.
    const char* buffer = text.data();
    TeamList::Spans spans(list, text, 4);
    // Offset and length of each name within the unbroken text: 0 to 5, 5 to 10, 10 to 16 and 16 to
    // 22. The è takes two bytes, which makes the third name six long. The flag is true for the
    // names of ASCII bytes only and false for the one with an accent.
    spans.add(0, 5, true);
    spans.add(5, 5, true);
    spans.add(10, 6, false);
    spans.add(16, 6, true);
    list.adopt(std::move(text), std::move(spans));
    EXPECT_EQ(namesOf(list), (Names{"Aalst", "Brugge", "Li\xC3\xA8ge", "Zulte"}));
    EXPECT_EQ(recorder.events, (Names{"aboutToReset", "resetDone"}));
    // Kept, not copied: the names are views into the adopted bytes.
    EXPECT_GE(list.get(3).data(), buffer);
    EXPECT_LT(list.get(3).data(), buffer + 22);
}

TEST(TeamListAdopt, SpansRefuseANameTooLongOrOutsideTheirText)
{
    TeamList list(ListKind::Sorted);
    const std::string text(5000, 'y');
    TeamList::Spans spans(list, text, 2);
    try {
        // 4,096 bytes fit well inside the 5,000 of the text, so it is the length alone that is
        // refused here. The next check is the reverse: a short span that would end at 5,001, one
        // byte past the text.
        spans.add(0, 4096, true);
        FAIL() << "a 4096-byte span was taken";
    } catch (const LeagueError& e) {
        EXPECT_STREQ(e.what(), "Team name is longer than 4095 bytes");
    }
    EXPECT_THROW(spans.add(4999, 2, true), std::out_of_range);
    // A copy with the same bytes in another buffer. Spans belong to the text they were made for,
    // so adopt() refuses the pair although the contents are equal, and the list stays empty.
    std::string other = text;
    EXPECT_THROW(list.adopt(std::move(other), std::move(spans)), std::invalid_argument);
    EXPECT_EQ(list.count(), 0u);
}

// Spans made for a plain list carry no keys; a sorted list makes them.
TEST(TeamListAdopt, SpansOfAPlainListSortIntoASortedOne)
{
    TeamList plain(ListKind::Plain);
    std::string text = "GENK UNITEDGentaalstGenk UnitedGenk";
    TeamList::Spans spans(plain, text, 5);
    // The five pieces cover the 35 bytes of the text without a gap. "GENK UNITED" and "Genk
    // United" agree in all eleven folded bytes, more than the seven one key holds, so their order
    // rests on the raw bytes: "E" (0x45) comes before "e" (0x65).
    for (const auto& [at, length] : {std::pair{0, 11}, {11, 4}, {15, 5}, {20, 11}, {31, 4}})
        spans.add(at, length, true);
    TeamList sorted(ListKind::Sorted);
    sorted.adopt(std::move(text), std::move(spans));
    EXPECT_EQ(namesOf(sorted), (Names{"aalst", "Genk", "GENK UNITED", "Genk United", "Gent"}));
}

TEST(TeamListLimits, MaxRowsIsWhatAViewCanAddress)
{
    // Qt's item models number rows with int, so a longer list would have rows that no index could
    // name.
    EXPECT_EQ(TeamList::maxRows(), static_cast<std::size_t>(INT_MAX));
}

TEST(TeamListRemove, RemovesThePositionAndKeepsTheRest)
{
    TeamList sorted(ListKind::Sorted);
    assignAll(sorted, {"Zulte", "Aalst", "Mechelen"});
    // Row 1 counts in sorted order, so this removes "Mechelen" and not "Aalst", the second name
    // assigned.
    sorted.remove(1);
    EXPECT_EQ(namesOf(sorted), (Names{"Aalst", "Zulte"}));
    // An add after a remove checks that the rows left behind can still be searched for the right
    // place.
    sorted.add("Brugge");
    EXPECT_EQ(namesOf(sorted), (Names{"Aalst", "Brugge", "Zulte"}));

    TeamList plain(ListKind::Plain);
    assignAll(plain, {"Zulte", "Aalst", "Mechelen"});
    // From the end first, so that row 0 is still "Zulte" for the next call.
    plain.remove(2);
    plain.remove(0);
    EXPECT_EQ(namesOf(plain), (Names{"Aalst"}));
    plain.remove(0);
    EXPECT_EQ(plain.count(), 0u);
}

TEST(TeamListRemove, PositionPastTheEndThrowsAndChangesNothing)
{
    TeamList list(ListKind::Plain);
    assignAll(list, {"Aalst", "Gent"});
    Recorder recorder;
    list.setObserver(&recorder);
    // Row 2 equals the count, the first position out of range, so this would catch a bound that is
    // off by one.
    EXPECT_THROW(list.remove(2), std::out_of_range);
    EXPECT_THROW(static_cast<void>(list.get(2)), std::out_of_range);
    EXPECT_EQ(namesOf(list), (Names{"Aalst", "Gent"}));
    EXPECT_TRUE(recorder.events.empty());
}

TEST(TeamListObserver, EachChangeIsOneNotification)
{
    TeamList list(ListKind::Sorted);
    Recorder recorder;
    list.setObserver(&recorder);

    assignAll(list, {"Gent", "Aalst", "Zulte"});
    EXPECT_EQ(recorder.events, (Names{"aboutToReset", "resetDone"}));
    EXPECT_EQ(namesOf(list), (Names{"Aalst", "Gent", "Zulte"}));

    recorder.events.clear();
    // "Lierse" falls between "Gent" and "Zulte", hence row 2. The row is already known when the
    // insertion is announced, and both notifications carry the same number.
    list.add("Lierse");
    EXPECT_EQ(recorder.events, (Names{"aboutToInsert 2", "insertDone 2"}));

    recorder.events.clear();
    list.remove(0);
    EXPECT_EQ(recorder.events, (Names{"aboutToRemove 0", "removeDone 0"}));

    recorder.events.clear();
    // Clearing is announced as one reset, not as a removal for each of the rows.
    list.clear();
    EXPECT_EQ(recorder.events, (Names{"aboutToReset", "resetDone"}));
    EXPECT_EQ(list.count(), 0u);
}

TEST(TeamListObserver, ResetIsAnnouncedBeforeTheContentChanges)
{
    struct Snapshot : league::TeamListObserver {
        const TeamList* list = nullptr;
        std::vector<std::size_t> countsBefore;
        // Reads the list from inside the callback, which is the moment that counts: a list that
        // changed first and announced later would report the new size here.
        void aboutToReset() override { countsBefore.push_back(list->count()); }
    } snapshot;
    TeamList list(ListKind::Sorted);
    assignAll(list, {"Gent"});
    // Set before the observer is attached, because the callback follows this pointer. The first
    // assign ran unobserved, so the counts seen are 1, before three names replace "Gent", and 3,
    // before the clear.
    snapshot.list = &list;
    list.setObserver(&snapshot);
    assignAll(list, {"a", "b", "c"});
    list.clear();
    EXPECT_EQ(snapshot.countsBefore, (std::vector<std::size_t>{1, 3}));
}

// ---- Order of sorted lists ----------------------------------------------

struct OrderCase {
    // Also used as the suffix of the test's name, where GoogleTest takes only letters, digits and
    // underscores.
    const char* name;
    Names sorted;  // the expected order, whatever order the names come in
};

// GoogleTest finds this overload by the argument's type and prints the case by its name; otherwise
// it would fall back to dumping the bytes of the struct.
void PrintTo(const OrderCase& c, std::ostream* os)
{
    *os << c.name;
}

class SortedOrder : public testing::TestWithParam<OrderCase> {};

TEST_P(SortedOrder, EveryInsertionOrderGivesTheSameRows)
{
    const Names& expected = GetParam().sorted;
    Names input = expected;
    // next_permutation returns false only when it wraps round to the lowest order, so the loop has
    // to start from that order or it would skip the ones before its start. Both calls compare raw
    // bytes, not the list's order. The longest cases have six names, which makes at most 720
    // rounds.
    std::sort(input.begin(), input.end());
    do {
        TeamList added(ListKind::Sorted);
        for (const auto& name : input)
            added.add(name);
        ASSERT_EQ(namesOf(added), expected);

        // The same names again in one go, since add() places one name at a time while an assign
        // sorts them together; both must give the same rows.
        TeamList assigned(ListKind::Sorted);
        assignAll(assigned, input);
        ASSERT_EQ(namesOf(assigned), expected);
    } while (std::next_permutation(input.begin(), input.end()));
}

TEST_P(SortedOrder, CompareNamesAgreesBothWays)
{
    const Names& s = GetParam().sorted;
    for (std::size_t i = 0; i + 1 < s.size(); ++i) {
        // Neighbours in the table are either the same bytes or strictly ascending, so 0 is
        // expected only for a repeated name such as the two "Gent" rows. The checks hold
        // compareNames to exactly -1, 0 and 1, not just to a sign.
        const int expected = s[i] == s[i + 1] ? 0 : -1;
        EXPECT_EQ(compareNames(s[i], s[i + 1]), expected) << s[i] << " / " << s[i + 1];
        EXPECT_EQ(compareNames(s[i + 1], s[i]), -expected) << s[i + 1] << " / " << s[i];
    }
}

// Names that fold alike are listed in the order of their raw bytes: "Straße" folds to "strasse"
// like "Strasse", and follows it because 0xC3 is above "s" (0x73). Some bytes are written in octal
// because a hexadecimal escape takes in all hex digits after it: with \x9F before an "e", the "e"
// would be swallowed, while an octal escape ends after three digits. Keep to this when adding
// names.
const OrderCase kOrderCases[] = {
    {"case_is_ignored", {"anderlecht", "Club Brugge", "Zulte"}},
    {"utf8_accent_sorts_with_its_base_letter", {"Eendracht", "\xC3\x89toile", "Eupen"}},
    {"cp1252_accent_sorts_with_its_base_letter", {"Eendracht", "\xC9toile", "Eupen"}},
    {"sharp_s_is_ss", {"Strasbourg", "Strasse", "Stra\xC3\237e", "Strata"}},
    {"ae_ligature_is_two_letters", {"Adler", "\xC3\206beltoft", "Aeon", "Afrika"}},
    {"oe_ligature_is_two_letters", {"Odense", "\xC5\x92uvre", "Ofi"}},
    {"slashed_o_is_o", {"Odense", "\xC3\x98rsted", "Oslo"}},
    {"cp1252_caron_letters", {"Sint-Truiden", "\x8Akoda", "Sporting", "Zaragoza", "\x9Eilina", "Zulte"}},
    {"latin_extended_a", {"Lodz", "\xC5\x81\xC3\263d\xC5\xBA", "Lublin", "Sanok", "\xC5\x9Al\xC4\x99za"}},
    {"twins_in_both_encodings_stand_together_in_byte_order",
     {"Etoile", "etoile", "\xC3\x89toile", "\xC3\xA9toile", "\xC9toile", "Eupen"}},
    {"case_ties_in_byte_order", {"ABC", "Abc", "abc"}},
    {"duplicates_are_kept", {"Gent", "Gent", "gent"}},
    {"shorter_name_first", {"", "A", "a", "AA", "ab"}},
    {"difference_after_the_first_eight_letters",
     {"Koninklijke Sporting A", "koninklijke sporting b", "Koninklijke Sporting C"}},
    {"accent_after_the_first_eight_letters", {"Sporting Lokeren", "Sporting L\xC3\xB6keren", "Sporting Lommel"}},
    {"accent_tie_after_the_first_chunks",
     {"Royal Sporting Clement", "Royal Sporting Cl\xC3\xA9ment", "Royal Sporting Cl\xE9ment",
      "Royal Sporting Clemont"}},
    {"difference_after_many_chunks",
     {std::string(70, 'K') + "a", std::string(70, 'k') + "a", std::string(70, 'k') + "B", std::string(70, 'k') + "c"}},
    {"blanks_and_digits_before_letters", {" Lierse", "1. FC", "Aalst"}},
    {"cyrillic_ignores_case_after_latin",
     {"Zenit", "\xD0\x94\xD0\xB8\xD0\xBD\xD0\xB0\xD0\xBC\xD0\xBE",
      "\xD1\x81\xD0\xBF\xD0\xB0\xD1\x80\xD1\x82\xD0\xB0\xD0\xBA", "\xD0\xA6\xD0\xA1\xD0\x9A\xD0\x90"}},
    {"thorn_after_z", {"Zulte", "\xC3\x9E\xC3\xB3r", "\xC3\xBEorn"}},
};

INSTANTIATE_TEST_SUITE_P(Collation, SortedOrder, testing::ValuesIn(kOrderCases),
                         [](const testing::TestParamInfo<OrderCase>& info) { return std::string(info.param.name); });

// Every name of the table many times over, shuffled: enough rows for the
// key sort's radix passes, which small lists never reach.
TEST(Collation, TableInBulkSortsAsTheComparisonDoes)
{
    Names names;
    // The table holds 75 names, so 40 copies make 3,000 rows.
    for (int copy = 0; copy < 40; ++copy)
        for (const OrderCase& c : kOrderCases)
            names.insert(names.end(), c.sorted.begin(), c.sorted.end());
    std::shuffle(names.begin(), names.end(), std::mt19937(5));
    Names expected = names;
    std::stable_sort(expected.begin(), expected.end(),
                     [](const std::string& a, const std::string& b) { return compareNames(a, b) < 0; });
    TeamList list(ListKind::Sorted);
    assignAll(list, names);
    EXPECT_EQ(namesOf(list), expected);
}

TEST(Collation, TwinsInBothEncodingsFoldAlike)
{
    EXPECT_EQ(league::detail::compareFolded("\xC3\x89toile Carouge", "\xC9toile Carouge"), 0);
    EXPECT_EQ(league::detail::compareFolded("\xC5\xA0ibenik", "\x8Aibenik"), 0);
    EXPECT_EQ(league::detail::compareFolded("Stra\xC3\237e", "STRASSE"), 0);
    // Folding alike is not being equal: compareNames goes on to the raw bytes, where 0xC3 and 0xC9
    // differ. Without that step the two spellings would have no fixed order between them.
    EXPECT_NE(compareNames("\xC3\x89toile", "\xC9toile"), 0);
}

TEST(Collation, NameThatIsNotWholeUtf8IsReadAsCp1252)
{
    // "Liège" in UTF-8 followed by a stray cp1252 byte: the whole name is
    // cp1252 then, so its first accent reads as two characters "Ã¨".
    const std::string mixed = "Li\xC3\xA8ge \xE9";
    EXPECT_LT(compareNames(mixed, "Lib"), 0);           // "LiÃ¨ge é", Ã folded to a
    EXPECT_GT(compareNames("Li\xC3\xA8ge", "Lib"), 0);  // valid UTF-8: "liège"
}

// Random names drawn from pieces that stress the fast key and its fallback:
// shared prefixes, case, accents in both encodings, multi-letter folds.
std::vector<std::string> randomNames(std::size_t count, unsigned seed)
{
    // clang-format off
    static const char* const kPieces[] = {
        "a", "A", "b", "e", "E", "z", " ", "1", "-", "\xC3\xA9", "\xC3\x89", "\xE9", "\xC9", "\xC3\x9F", "ss",
        "\xC3\x86", "ae", "\xC5\x92", "oe", "\xC3\xB8", "\x8A", "\xC5\xA0", "\xD0\x96", "\xD0\xB6", "\xFF",
        "\xE2\x82\xAC", "\x80", "Sporting ", "sporting ", "Koninklijke ", "\xF0\x9F\x8F\x86",
    };
    // clang-format on
    std::mt19937 rng(seed);
    std::vector<std::string> names;
    for (std::size_t i = 0; i < count; ++i) {
        std::string name;
        // From 0 to 7 pieces, so empty names turn up as well. Pieces of both encodings can meet in
        // one name, which then is not valid UTF-8 as a whole and is read as Windows-1252.
        const std::size_t pieces = rng() % 8;
        for (std::size_t p = 0; p < pieces; ++p)
            name += kPieces[rng() % std::size(kPieces)];
        names.push_back(std::move(name));
    }
    return names;
}

// The row keys' way through a name: chunk after chunk of folded bytes, then
// of raw ones. The first chunks that differ order two names as the
// comparison does; chunks that end together mean the same bytes.
int byChunks(std::string_view a, std::string_view b)
{
    // Each name has its own cursor, because a fold can change the length: the same number of
    // folded bytes may end at different places in the two names.
    league::detail::FoldCursor ca, cb;
    for (;;) {
        const auto ka = league::detail::foldedChunk(a, league::isValidUtf8(a), ca);
        const auto kb = league::detail::foldedChunk(b, league::isValidUtf8(b), cb);
        if (ka != kb)
            return ka < kb ? -1 : 1;
        // The low byte is below 7 in the last chunk of a name, and testing `ka` is enough because
        // the two chunks are equal here. A name of exactly seven folded bytes fills its first
        // chunk and needs one more, empty chunk to end the loop.
        if ((ka & 0xFF) < 7)
            break;
    }
    // Reached only when the folded bytes tie. "Genk" and "genk" give the same folded chunk, and
    // then "G" (0x47) against "g" (0x67) makes the result -1. Each raw chunk covers seven bytes,
    // hence the step.
    for (std::size_t at = 0;; at += 7) {
        const auto ka = league::detail::rawChunk(a, at);
        const auto kb = league::detail::rawChunk(b, at);
        if (ka != kb)
            return ka < kb ? -1 : 1;
        if ((ka & 0xFF) < 7)
            return 0;
    }
}

TEST(Collation, OrderIsTotalAndMatchesTheQuickKeys)
{
    const auto names = randomNames(600, 1);
    std::mt19937 rng(2);
    for (int i = 0; i < 20000; ++i) {
        const std::string& a = names[rng() % names.size()];
        const std::string& b = names[rng() % names.size()];
        const std::string& c = names[rng() % names.size()];
        const int ab = compareNames(a, b);
        ASSERT_EQ(ab, -compareNames(b, a)) << a << " / " << b;
        // Only identical bytes may compare as 0. The sorts in these tests rely on it: names that
        // tie are interchangeable, so there is one right sequence of rows.
        ASSERT_EQ(ab == 0, a == b) << a << " / " << b;
        // Transitivity can be tested only on triples that already ascend; the other draws still
        // serve the checks around this one.
        if (ab < 0 && compareNames(b, c) < 0) {
            ASSERT_LT(compareNames(a, c), 0) << a << " / " << b << " / " << c;
        }
        // Compares exact values, so the row keys must give the same -1, 0 or 1 as the direct
        // comparison.
        ASSERT_EQ(byChunks(a, b), ab) << a << " / " << b;
    }
}

TEST(Collation, AssignAndAddingOneByOneGiveTheSameOrder)
{
    auto names = randomNames(3000, 3);
    TeamList assigned(ListKind::Sorted);
    assignAll(assigned, names);
    TeamList added(ListKind::Sorted);
    for (const auto& name : names)
        added.add(name);
    // Adding to a list that was sorted in one go relies on the keys that
    // sort left behind.
    for (const auto& name : randomNames(300, 4)) {
        assigned.add(name);
        added.add(name);
        // Keeps `names` equal to everything both lists were given, 3,300 in the end, for the
        // comparison of contents below.
        names.push_back(name);
    }

    const Names rows = namesOf(assigned);
    EXPECT_EQ(rows, namesOf(added));
    for (std::size_t i = 0; i + 1 < rows.size(); ++i)
        ASSERT_LE(compareNames(rows[i], rows[i + 1]), 0) << "rows " << i << " and " << i + 1;
    // Ascending rows alone would not show a name lost or doubled. Sorting both sides by raw bytes
    // takes the order out of it and leaves only the question whether the same names are there,
    // each as often as it was given.
    Names input = names;
    Names output = rows;
    std::sort(input.begin(), input.end());
    std::sort(output.begin(), output.end());
    EXPECT_EQ(input, output);
}

}  // namespace

namespace {

struct GoneRecorder : league::TeamListObserver {
    bool gone = false;
    // Called when the list is destroyed while the observer is still attached, so the observer
    // knows not to use it again.
    void listGone() override { gone = true; }
};

TEST(TeamListObserver, EitherSideMayDieFirst)
{
    {
        league::TeamList list(league::ListKind::Plain);
        {
            // The observer goes at the inner brace while the list lives on, so its own end has to
            // detach it; the add that follows would otherwise call into a dead object.
            GoneRecorder early;
            list.setObserver(&early);
        }
        list.add("Genk");  // must not reach the observer that is gone
        EXPECT_EQ(list.count(), 1u);
    }
    // Declared outside the block, so this time the list dies first and has to tell its observer.
    GoneRecorder late;
    {
        league::TeamList list(league::ListKind::Sorted);
        list.setObserver(&late);
    }
    EXPECT_TRUE(late.gone);
}

}  // namespace

// ---- Lists that share one league -----------------------------------------

namespace {

TEST(TeamListSharing, SharedListShowsTheSameNamesFromTheSameBytes)
{
    TeamList available(ListKind::Sorted);
    assignAll(available, {"Gent", "Aalst", "Genk"});
    TeamList selected(ListKind::Sorted);
    Recorder events;
    selected.setObserver(&events);
    selected.shareFrom(available);
    EXPECT_EQ(namesOf(selected), (Names{"Aalst", "Genk", "Gent"}));
    // Equal addresses, not just equal names, show that the second list reads the first one's
    // bytes.
    EXPECT_EQ(selected.get(1).data(), available.get(1).data());  // no copy
    EXPECT_EQ(events.events, (Names{"aboutToReset", "resetDone"}));
    selected.setObserver(nullptr);
}

TEST(TeamListSharing, EachListChangesAloneAndTheOtherKeepsItsNames)
{
    // A table of what one of two sharing lists does; the other must not notice.
    struct Change {
        const char* what;
        // A plain function pointer is enough because the lambdas in the table capture nothing;
        // each works only on the list it is handed.
        void (*apply)(TeamList&);
        Names changed;
    };
    const Change changes[] = {
        {"add", [](TeamList& l) { l.add("Brugge"); }, {"Aalst", "Brugge", "Genk", "Gent"}},
        {"add its own name", [](TeamList& l) { l.add(l.get(0)); }, {"Aalst", "Aalst", "Genk", "Gent"}},
        {"remove", [](TeamList& l) { l.remove(0); }, {"Genk", "Gent"}},
        {"clear", [](TeamList& l) { l.clear(); }, {}},
        {"assign", [](TeamList& l) { assignAll(l, {"Lier"}); }, {"Lier"}},
    };
    for (const Change& c : changes) {
        // Run both ways, since the list that was shared from and the one that took the share must
        // each be free to change. Every round builds a new pair, so no change carries over into
        // the next.
        for (const bool changeTheFirst : {true, false}) {
            TeamList first(ListKind::Sorted);
            assignAll(first, {"Gent", "Aalst", "Genk"});
            TeamList second(ListKind::Sorted);
            second.shareFrom(first);
            c.apply(changeTheFirst ? first : second);
            EXPECT_EQ(namesOf(changeTheFirst ? first : second), c.changed) << c.what;
            EXPECT_EQ(namesOf(changeTheFirst ? second : first), (Names{"Aalst", "Genk", "Gent"})) << c.what;
        }
    }
}

TEST(TeamListSharing, ChosenRowsOutliveTheLeagueTheyCameFrom)
{
    TeamList available(ListKind::Sorted);
    assignAll(available, {"Gent", "aalst", "Genk", "Beveren", "Eupen"});
    TeamList selected(ListKind::Sorted);
    // The rows count in the sorted order aalst, Beveren, Eupen, Genk, Gent, so 0, 2 and 4 are
    // "aalst", "Eupen" and "Gent".
    selected.assignRows(available, {0, 2, 4});
    EXPECT_EQ(namesOf(selected), (Names{"aalst", "Eupen", "Gent"}));
    EXPECT_EQ(selected.get(0).data(), available.get(0).data());
    // The next league replaces the available list's text; the chosen rows keep theirs.
    assignAll(available, {"Lier"});
    EXPECT_EQ(namesOf(selected), (Names{"aalst", "Eupen", "Gent"}));
    selected.add("Aalst");
    EXPECT_EQ(namesOf(selected), (Names{"Aalst", "aalst", "Eupen", "Gent"}));

    // Every row chosen: the rows themselves are shared, and still each list changes alone.
    TeamList all(ListKind::Sorted);
    // By now `available` holds only "Lier", so row 0 is the whole list.
    all.assignRows(available, {0});
    EXPECT_EQ(namesOf(all), (Names{"Lier"}));
    all.add("Aalst");
    EXPECT_EQ(namesOf(available), (Names{"Lier"}));

    // Choosing no rows is allowed and empties the list. Row 1 in the last check is one past the
    // single row there is.
    selected.assignRows(available, {});
    EXPECT_EQ(selected.count(), 0u);
    EXPECT_THROW(selected.assignRows(available, {1}), std::out_of_range);
}

TEST(TeamListSharing, RowsOfAPlainListAreSortedIntoASortedOne)
{
    TeamList plain(ListKind::Plain);
    assignAll(plain, {"Gent", "aalst", "Genk"});
    TeamList sorted(ListKind::Sorted);
    // The rows are named out of order and come from a list without one: 2, 0, 1 gives "Genk",
    // "Gent", "aalst", which the sorted list then puts in its own order.
    sorted.assignRows(plain, {2, 0, 1});
    EXPECT_EQ(namesOf(sorted), (Names{"aalst", "Genk", "Gent"}));
    // Unlike assignRows, shareFrom does not sort a plain list's rows into a sorted list; it
    // refuses the pair.
    EXPECT_THROW(sorted.shareFrom(plain), std::invalid_argument);
}

TEST(TeamListSharing, TakeMovesTheLeagueAndEmptiesTheSource)
{
    TeamList staged(ListKind::Sorted);
    assignAll(staged, {"b", "a"});
    TeamList shown(ListKind::Sorted);
    assignAll(shown, {"old"});
    // The names `shown` held before are replaced, not merged with, and the source is left as an
    // empty list that can still be asked for its count.
    shown.take(staged);
    EXPECT_EQ(namesOf(shown), (Names{"a", "b"}));
    EXPECT_EQ(staged.count(), 0u);
}

}  // namespace
