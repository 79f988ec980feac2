// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/nameorder.h"

#include "league/collation_detail.h"

namespace support {

int compareNames(std::string_view a, std::string_view b)
{
    // Each name's encoding found out on its own, not taken from a row.
    const int folded = league::detail::compareFolded(a, b);
    if (folded != 0)
        return folded;
    const int bytes = a.compare(b);
    return bytes < 0 ? -1 : (bytes > 0 ? 1 : 0);
}

}  // namespace support
