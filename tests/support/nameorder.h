// SPDX-License-Identifier: GPL-3.0-or-later
// The order a sorted team list keeps, for two names on their own: what the
// tests, the fuzz targets and the benchmarks hold the list's sort against.
#pragma once

#include <string_view>

namespace support {

// Case-insensitive alphabetical order of two names, accents folded onto their
// base letters; names equal but for case or accents fall back to byte order,
// so the order is total and the same on every run. <0, 0 or >0.
int compareNames(std::string_view a, std::string_view b);

}  // namespace support
