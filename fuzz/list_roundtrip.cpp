// SPDX-License-Identifier: GPL-3.0-or-later
// Any list of names a league file can carry (no CR, LF or NUL; empty names
// and names of the longest allowed size included) comes back from save and
// load unchanged. Sorted lists built by adding one at a time agree with
// sorted lists built in one go.
#include "check.h"

#include "files/leaguefile.h"
#include "league/teamlist.h"
#include "support/teamlists.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The fuzzer's bytes as names: long runs spelled short (fuzz::stretched),
// NUL ends a name (so empty names come from two NULs in a row), and CR and
// LF are dropped since no file can carry them.
std::vector<std::string> decodeNames(std::string_view input)
{
    const std::string bytes = fuzz::stretched(input);
    std::vector<std::string> names(1);
    for (const char c : bytes) {
        if (c == '\0')
            names.emplace_back();
        else if (c != '\r' && c != '\n')
            names.back().push_back(c);
    }
    if (bytes.empty())
        names.clear();
    for (std::string& name : names)
        if (name.size() > league::kMaxNameBytes)
            name.resize(league::kMaxNameBytes);
    return names;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::vector<std::string> names = decodeNames(std::string_view(reinterpret_cast<const char*>(data), size));
    const std::vector<std::string_view> views(names.begin(), names.end());

    league::TeamList plain(league::ListKind::Plain);
    for (const std::string_view name : views)
        plain.add(name);
    fuzz::check(fuzz::sameNames(fuzz::namesOf(plain), views), "plain list lost its order");

    const std::string saved = league::formatLeague(plain);
    std::size_t expectedSize = 0;
    for (const std::string_view name : views)
        expectedSize += name.size() + 2;
    fuzz::check(saved.size() == expectedSize, "written form is not name + CR LF for each name");
    fuzz::check(fuzz::sameNames(league::splitLeague(saved), views), "save then load changed the list");

    // A sorted list saved and loaded back, built both ways. Adding one by
    // one costs a move of the rows behind each name, so only the first few
    // hundred names are added that way.
    const std::vector<std::string_view> some(views.begin(),
                                             views.begin() +
                                                 static_cast<std::ptrdiff_t>(std::min<std::size_t>(views.size(), 128)));
    league::TeamList added(league::ListKind::Sorted);
    for (const std::string_view name : some) {
        const std::size_t at = added.add(name);
        fuzz::check(added.get(at) == name, "add returned the wrong position");
    }
    fuzz::checkSorted(added);
    league::TeamList assignedSome(league::ListKind::Sorted);
    assignNames(assignedSome, some);
    fuzz::check(fuzz::sameNames(fuzz::namesOf(added), fuzz::namesOf(assignedSome)),
                "adding one by one and assigning sort differently");

    // Each list is sorted once: with few names the one above is the whole list.
    league::TeamList wholeList(league::ListKind::Sorted);
    if (some.size() < views.size())
        assignNames(wholeList, views);
    const league::TeamList& assigned = some.size() < views.size() ? wholeList : assignedSome;
    if (&assigned == &wholeList)
        fuzz::checkSorted(assigned);  // else checked above, as `added`, which it equals
    const std::vector<std::string_view> sorted = fuzz::namesOf(assigned);
    fuzz::check(fuzz::sameMultiset(sorted, views), "sorted list is not a permutation of the names");
    fuzz::check(fuzz::sameNames(league::splitLeague(league::formatLeague(assigned)), sorted),
                "sorted list changed through save and load");

    // Removing and adding back goes through the list's free-space reuse.
    if (!names.empty()) {
        const std::size_t victim = static_cast<std::size_t>(data[0]) % plain.count();
        const std::string removed(plain.get(victim));
        plain.remove(victim);
        plain.add(removed);
        std::vector<std::string_view> expected = views;
        expected.erase(expected.begin() + static_cast<std::ptrdiff_t>(victim));
        expected.push_back(removed);
        fuzz::check(fuzz::sameNames(fuzz::namesOf(plain), expected), "remove and add lost a name");
    }
    return 0;
}
