// SPDX-License-Identifier: GPL-3.0-or-later
// Made-up but plausible club names for leagues of any size: prefixes, towns
// built from syllables (some accented, in UTF-8) and suffixes, 5 to 40 bytes,
// with a few exact repeats and case variants. The same count always gives the
// same names in the same (unsorted) order.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace bench {

std::vector<std::string> clubNames(std::size_t count);

// The names as a league file: each followed by CR LF.
std::string leagueBytes(const std::vector<std::string>& names);

void writeFile(const std::string& path, const std::string& bytes);

}  // namespace bench
