#include "check.h"

#include "league/collation.h"

namespace fuzz {
namespace {
int sign(int v)
{
    return (v > 0) - (v < 0);
}
}  // namespace

void checkSorted(const league::TeamList& list)
{
    for (std::size_t i = 1; i < list.count(); ++i) {
        const std::string_view a = list.get(i - 1);
        const std::string_view b = list.get(i);
        const int ab = league::compareNames(a, b);
        check(ab <= 0, "sorted list out of order");
        check((ab == 0) == (a == b), "compareNames is 0 only for equal bytes");
        check(sign(league::compareNames(b, a)) == -sign(ab), "compareNames is antisymmetric");
        league::detail::FoldCursor ca, cb;
        check(league::detail::foldedChunk(a, league::isValidUtf8(a), ca) <=
                  league::detail::foldedChunk(b, league::isValidUtf8(b), cb),
              "row key contradicts compareNames");
    }
}

}  // namespace fuzz
