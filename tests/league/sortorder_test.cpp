// SPDX-License-Identifier: GPL-3.0-or-later
// The sorted lists' order against the plain definition: a stable sort of the
// names with compareNames, on the benchmarks' leagues and on leagues made to
// hit each path of the key sort (long shared prefixes, keys that differ in
// one byte only, one name repeated, names of any bytes) and to be its worst
// (case variants, names that tie to their last bytes).
#include "files/leaguefile.h"
#include "league/teamlist.h"
#include "support/clubnames.h"
#include "support/nameorder.h"
#include "support/teamlists.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using league::ListKind;
using league::TeamList;
using Names = std::vector<std::string>;

Names byComparison(Names names)
{
    std::stable_sort(names.begin(), names.end(),
                     [](const std::string& a, const std::string& b) { return support::compareNames(a, b) < 0; });
    return names;
}

Names namesOf(const TeamList& list)
{
    Names names;
    names.reserve(list.count());
    for (std::size_t i = 0; i < list.count(); ++i)
        names.emplace_back(list.get(i));
    return names;
}

// Both ways into a sorted list: assigned, and loaded from a league file.
void expectOrderOfComparison(const Names& names)
{
    const Names expected = byComparison(names);

    TeamList assigned(ListKind::Sorted);
    assignNames(assigned, names);
    ASSERT_EQ(assigned.count(), expected.size());
    const Names rows = namesOf(assigned);
    for (std::size_t i = 0; i < rows.size(); ++i)
        ASSERT_EQ(rows[i], expected[i]) << "assigned, row " << i;

    const std::string file = testing::TempDir() + "sortorder-" + std::to_string(::getpid()) + ".lea";
    bench::writeFile(file, bench::leagueBytes(names));
    TeamList loaded(ListKind::Sorted);
    league::loadLeague(loaded, file);
    std::remove(file.c_str());
    ASSERT_EQ(namesOf(loaded), rows) << "loaded from a file";
}

class BenchmarkLeague : public testing::TestWithParam<std::size_t> {};

TEST_P(BenchmarkLeague, SortsAsTheComparisonDoes)
{
    expectOrderOfComparison(bench::clubNames(GetParam()));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Sizes, BenchmarkLeague, testing::Values(1'000, 10'000, 100'000, 1'000'000),
                         [](const testing::TestParamInfo<std::size_t>& info) {
                             return std::to_string(info.param) + "_names";
                         });
// clang-format on

std::string randomBytes(std::mt19937& rng, std::size_t length)
{
    std::string s;
    for (std::size_t i = 0; i < length; ++i) {
        char c = static_cast<char>(rng() % 256);
        if (c == '\r' || c == '\n' || c == '\0')
            c = 'x';
        s += c;
    }
    return s;
}

struct MadeLeague {
    const char* name;
    Names (*make)();
};

void PrintTo(const MadeLeague& c, std::ostream* os)
{
    *os << c.name;
}

// Past the sizes that a plain sort handles alone, so the radix passes run.
constexpr std::size_t kMany = 5'000;

// Long names that fold alike up to their last few bytes: one sequence of
// `length` letters for every name, each letter written as any of its
// spellings in `letters` (all of which fold alike), then 15 pieces of `tail`.
Names tiedToTheEnd(unsigned seed, std::size_t count, const std::vector<Names>& letters, std::size_t length,
                   const Names& tail)
{
    std::mt19937 rng(seed);
    std::vector<std::size_t> sequence;
    for (std::size_t j = 0; j < length; ++j)
        sequence.push_back(rng() % letters.size());
    Names names;
    for (std::size_t i = 0; i < count; ++i) {
        std::string name;
        for (const std::size_t letter : sequence)
            name += letters[letter][rng() % letters[letter].size()];
        for (int j = 0; j < 15; ++j)
            name += tail[rng() % tail.size()];
        names.push_back(std::move(name));
    }
    return names;
}

const MadeLeague kMadeLeagues[] = {
    {"one_name_repeated", [] { return Names(kMany, "a"); }},
    {"one_name_in_every_case",
     [] {
         Names names;
         for (std::size_t i = 0; i < kMany; ++i)
             names.push_back(i % 3 == 0 ? "Genk" : (i % 3 == 1 ? "GENK" : "genk"));
         return names;
     }},
    {"shared_prefix_longer_than_a_key",
     [] {
         std::mt19937 rng(7);
         Names names;
         for (std::size_t i = 0; i < kMany; ++i)
             names.push_back("Koninklijke Sportvereniging " + std::to_string(rng() % 1000));
         return names;
     }},
    {"keys_differ_in_their_last_byte_only",
     [] {
         std::mt19937 rng(8);
         Names names;
         for (std::size_t i = 0; i < kMany; ++i)
             names.push_back(std::string("Sportin") + static_cast<char>('a' + rng() % 26) + "x");
         return names;
     }},
    // Past the first key, the next two folded bytes decide, wide ones too.
    {"names_that_differ_just_past_the_first_key",
     [] {
         const Names pieces = {"a", "Z", "~", "\xC3\xA9", "\xC3\xBF", "\xD0\x96", "\xE9", "\xFF", "\x7F", ""};
         std::mt19937 rng(15);
         Names names;
         for (std::size_t i = 0; i < kMany; ++i)
             names.push_back("Sportin" + pieces[rng() % pieces.size()] + pieces[rng() % pieces.size()] +
                             pieces[rng() % pieces.size()]);
         return names;
     }},
    {"any_bytes_in_both_encodings",
     [] {
         std::mt19937 rng(9);
         Names names;
         for (std::size_t i = 0; i < kMany; ++i)
             names.push_back(randomBytes(rng, rng() % 20));
         return names;
     }},
    {"two_letters_in_every_case",
     [] {
         std::mt19937 rng(11);
         Names names;
         for (std::size_t i = 0; i < kMany; ++i) {
             std::string name;
             for (int k = 0; k < 2; ++k)
                 name += static_cast<char>((rng() % 2 ? 'a' : 'A') + rng() % 3);
             names.push_back(name);
         }
         return names;
     }},
    {"every_name_distinct",
     [] {
         Names names;
         for (std::size_t i = 0; i < kMany; ++i)
             names.push_back(std::to_string((i * 7919) % kMany));
         return names;
     }},
    // The same folded bytes for 4,080 bytes, in any case; the last 15 decide.
    {"tied_on_4080_folded_bytes",
     [] {
         return tiedToTheEnd(12, 300, {{"a", "A"}}, 4080, {"x", "X", "y"});
     }},
    // Folds of other lengths (ß, ẞ and ss all fold to ss; É to e), so chunks
    // end inside a character, and the raw bytes differ in length too.
    {"tied_through_folds_of_other_lengths",
     [] {
         return tiedToTheEnd(13, 300, {{"ss", "SS", "\xC3\x9F", "\xE1\xBA\x9E"}, {"e", "E", "\xC3\x89", "\xC3\xA9"}},
                             1300, {"x", "X"});
     }},
    {"tied_in_cp1252",
     [] {
         return tiedToTheEnd(14, 300, {{"ss", "Ss", "\xDF"}, {"e", "E", "\xC9", "\xE9"}}, 1300, {"\xE9", "E", "x"});
     }},
    {"accented_twins_and_empty_names",
     [] {
         const Names pieces =
             {"",      "Etoile",        "etoile",  "\xC3\x89toile",     "\xC3\xA9toile",    "\xC9toile",
              "Eupen", "Stra\xC3\237e", "Strasse", "\xC3\x9E\xC3\xB3r", "\xD0\x94\xD0\xB8", "1. FC"};
         std::mt19937 rng(10);
         Names names;
         for (std::size_t i = 0; i < kMany; ++i)
             names.push_back(pieces[rng() % pieces.size()]);
         return names;
     }},
};

class MadeLeagueOrder : public testing::TestWithParam<MadeLeague> {};

TEST_P(MadeLeagueOrder, SortsAsTheComparisonDoes)
{
    expectOrderOfComparison(GetParam().make());
}

INSTANTIATE_TEST_SUITE_P(Leagues, MadeLeagueOrder, testing::ValuesIn(kMadeLeagues),
                         [](const testing::TestParamInfo<MadeLeague>& info) { return std::string(info.param.name); });

}  // namespace
