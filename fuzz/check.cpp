// SPDX-License-Identifier: GPL-3.0-or-later
#include "check.h"

#include "league/collation.h"
#include "league/collation_detail.h"
#include "support/nameorder.h"

#include <cstdint>

namespace fuzz {
namespace {
int sign(int v)
{
    return (v > 0) - (v < 0);
}
}  // namespace

std::string stretched(std::string_view bytes)
{
    constexpr std::size_t kStretchBudget = 16 * 1024;
    std::size_t budget = kStretchBudget;
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\x01' || i + 1 == bytes.size()) {
            out.push_back(bytes[i]);
            continue;
        }
        const auto n = static_cast<std::size_t>(static_cast<unsigned char>(bytes[++i]));
        if (n == 0) {
            out.push_back('\x01');
        } else if (n * 16 + 1 <= budget) {
            out.append(n * 16 + 1, 'x');
            budget -= n * 16 + 1;
        }
    }
    return out;
}

namespace {
std::uint64_t hashOf(std::string_view name)
{
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (const unsigned char c : name)
        h = (h ^ c) * 0x100000001b3ull;
    // Mixed once more, so that sums of hashes do not cancel by accident.
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    return h ^ (h >> 33);
}
}  // namespace

bool sameMultiset(const std::vector<std::string_view>& a, const std::vector<std::string_view>& b)
{
    if (a.size() != b.size())
        return false;
    std::uint64_t sumA = 0, sumB = 0, squaresA = 0, squaresB = 0;
    for (const std::string_view name : a) {
        const std::uint64_t h = hashOf(name);
        sumA += h;
        squaresA += h * h;
    }
    for (const std::string_view name : b) {
        const std::uint64_t h = hashOf(name);
        sumB += h;
        squaresB += h * h;
    }
    return sumA == sumB && squaresA == squaresB;
}

void checkSorted(const league::TeamList& list)
{
    // One compare a pair and one key a name: the list's own sort is what is
    // under test, not the cost of checking it. The compare's symmetry is
    // looked at on the first pairs only; the sort-order tests cover it whole.
    constexpr std::size_t kSymmetryPairs = 16;
    const auto firstKey = [](std::string_view name) {
        league::detail::FoldCursor cursor;
        return league::detail::foldedChunk(name, league::isValidUtf8(name), cursor);
    };
    std::uint64_t previousKey = list.count() > 0 ? firstKey(list.get(0)) : 0;
    for (std::size_t i = 1; i < list.count(); ++i) {
        const std::string_view a = list.get(i - 1);
        const std::string_view b = list.get(i);
        const int ab = support::compareNames(a, b);
        check(ab <= 0, "sorted list out of order");
        check((ab == 0) == (a == b), "compareNames is 0 only for equal bytes");
        if (i <= kSymmetryPairs)
            check(sign(support::compareNames(b, a)) == -sign(ab), "compareNames is antisymmetric");
        const std::uint64_t key = firstKey(b);
        check(previousKey <= key, "row key contradicts compareNames");
        previousKey = key;
    }
}

}  // namespace fuzz
