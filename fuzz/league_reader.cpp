// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as a league file (long runs spelled short, see fuzz::stretched):
// the reader must not crash, must cut the text
// exactly as the file format says, and what it read must survive a save and
// a second load unchanged, in a plain and in a sorted list.
#include "check.h"

#include "files/leaguefile.h"
#include "league/teamlist.h"
#include "support/teamlists.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The read form, written the slow and obvious way to compare against. Left
// out of coverage: its branches would only steer the fuzzer to itself.
__attribute__((no_sanitize("coverage"))) std::vector<std::string> referenceSplit(std::string_view bytes)
{
    std::vector<std::string> names;
    std::string line;
    bool pending = false;  // text since the last break
    for (std::size_t i = 0; i < bytes.size() && bytes[i] != '\0'; ++i) {
        const char c = bytes[i];
        if (c == '\r' || c == '\n') {
            names.push_back(line);
            line.clear();
            pending = false;
            if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
                ++i;
        } else {
            line.push_back(c);
            pending = true;
        }
    }
    if (pending)
        names.push_back(line);
    return names;
}

void loadSaveLoad(league::ListKind kind, const std::vector<std::string_view>& names)
{
    league::TeamList list(kind);
    try {
        assignNames(list, names);
    } catch (const league::LeagueError&) {
        // Only a name over the limit is refused, and then nothing changes.
        bool tooLong = false;
        for (const std::string_view name : names)
            tooLong = tooLong || name.size() > league::kMaxNameBytes;
        fuzz::check(tooLong, "assign refused a list it should take");
        fuzz::check(list.count() == 0, "a refused assign changed the list");
        return;
    }
    fuzz::check(list.count() == names.size(), "assign lost or added names");
    const std::vector<std::string_view> first = fuzz::namesOf(list);
    if (kind == league::ListKind::Plain)
        fuzz::check(fuzz::sameNames(first, names), "plain list changed the file order");
    else
        fuzz::checkSorted(list);

    // Loaded again, the saved form gives the names in the list's order; a
    // sorted list need not be sorted a second time to see that.
    const std::string saved = league::formatLeague(list);
    fuzz::check(fuzz::sameNames(league::splitLeague(saved), first), "load, save, load gave other names");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input = fuzz::stretched(std::string_view(reinterpret_cast<const char*>(data), size));
    const std::string_view bytes = input;
    const std::vector<std::string_view> names = league::splitLeague(bytes);

    const std::vector<std::string> expected = referenceSplit(bytes);
    fuzz::check(names.size() == expected.size(), "splitLeague found another number of lines");
    for (std::size_t i = 0; i < names.size(); ++i)
        fuzz::check(names[i] == expected[i], "splitLeague cut a line differently");

    loadSaveLoad(league::ListKind::Plain, names);
    loadSaveLoad(league::ListKind::Sorted, names);
    return 0;
}
