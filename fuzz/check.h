// SPDX-License-Identifier: GPL-3.0-or-later
// A failed property in a fuzz target must stop the run with a readable
// reason; abort() makes libFuzzer save the input that broke it.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "league/teamlist.h"

namespace fuzz {

[[noreturn]] inline void fail(const char* what)
{
    std::fprintf(stderr, "property broken: %s\n", what);
    std::abort();
}

inline void check(bool ok, const char* what)
{
    if (!ok)
        fail(what);
}

inline std::vector<std::string_view> namesOf(const league::TeamList& list)
{
    std::vector<std::string_view> names;
    names.reserve(list.count());
    for (std::size_t i = 0; i < list.count(); ++i)
        names.push_back(list.get(i));
    return names;
}

inline bool sameNames(const std::vector<std::string_view>& a, const std::vector<std::string_view>& b)
{
    return a == b;
}

// The fuzzer's bytes, with one escape so that short inputs reach long
// names: 0x01 followed by a count n > 0 stands for n * 16 + 1 'x' bytes,
// 0x01 0x00 for the byte 0x01 itself. Stretching stops at 16 KiB in all:
// bigger inputs only make each run slower. Any byte string can still be
// spelled, so nothing a reader must take is out of reach.
std::string stretched(std::string_view bytes);

// The same list of names in any order: counts and an order-free sum of
// the names' hashes agree. Cheaper than sorting both.
bool sameMultiset(const std::vector<std::string_view>& a, const std::vector<std::string_view>& b);

// The sorted list's own promise: every neighbour pair in order, and the
// quick row key never contradicting the full compare.
void checkSorted(const league::TeamList& list);

}  // namespace fuzz
