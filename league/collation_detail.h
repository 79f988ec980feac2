// SPDX-License-Identifier: GPL-3.0-or-later
// What the sorted list's row keys are made of: for collation.cpp, the list's
// sort (rowsort.h), their tests and the benchmark that times the sort phase by
// phase. Not for the library's users, who see collation.h and teamlist.h.
#pragma once

#include "league/collation.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace league::detail {

// Where reading a name's folded bytes stands between two chunks: the byte
// the character to read next starts at, and how many bytes of its folded
// form were read already (ß folds to two, and a chunk may end between them).
struct FoldCursor {
    std::uint16_t pos = 0;
    std::uint8_t taken = 0;
};

// Eight bytes at a time for the ASCII runs that most names are made of.
constexpr std::uint64_t kHighBits = 0x8080808080808080ull;
constexpr std::uint64_t kOnes = 0x0101010101010101ull;

// Plain shifts, which every compiler turns into one byte-swapping load.
inline std::uint64_t loadBigEndian(const char* p)
{
    std::uint64_t w = 0;
    for (int i = 0; i < 8; ++i)
        w = (w << 8) | static_cast<unsigned char>(p[i]);
    return w;
}

// Lower case of eight ASCII bytes at once: adds that carry into a byte's top
// bit exactly when it is at least 'A', or above 'Z'.
constexpr std::uint64_t lowerAsciiWord(std::uint64_t x)
{
    const std::uint64_t atLeastA = x + kOnes * (0x80 - 'A');
    const std::uint64_t aboveZ = x + kOnes * (0x80 - 'Z' - 1);
    return x | (((atLeastA ^ aboveZ) & kHighBits) >> 2);
}

// The next chunk where the next eight bytes are plain ASCII, as they are for
// most names: true, the chunk in `chunk` and the cursor moved past its seven
// bytes; else false, nothing moved.
inline bool asciiChunk(std::string_view name, FoldCursor& cursor, std::uint64_t& chunk)
{
    if (cursor.taken != 0 || cursor.pos + std::size_t{8} > name.size())
        return false;
    const std::uint64_t word = loadBigEndian(name.data() + cursor.pos);
    if ((word & kHighBits) != 0)
        return false;
    cursor.pos = static_cast<std::uint16_t>(cursor.pos + 7);
    chunk = (lowerAsciiWord(word) & ~std::uint64_t{0xFF}) | 7;
    return true;
}

// The next seven folded bytes of a name from `cursor` on, big-endian in the
// top seven bytes, zero-padded, and in the lowest byte how many there were
// (7: more may follow). Of two names read to the same point, the integers
// order them as their folded bytes do, a name that ends first coming first;
// a count below 7 says the name has ended. utf8: the whole name is valid
// UTF-8. Moves the cursor past the bytes read. Names up to 65535 bytes.
std::uint64_t foldedChunk(std::string_view name, bool utf8, FoldCursor& cursor);

// The same, with the ASCII case inline: the sort calls it once a name and chunk.
inline std::uint64_t nextFoldedChunk(std::string_view name, bool utf8, FoldCursor& cursor)
{
    std::uint64_t chunk;
    if (asciiChunk(name, cursor, chunk))
        return chunk;
    return foldedChunk(name, utf8, cursor);
}

// The same for raw bytes from `pos` on, which break ties of folded bytes.
std::uint64_t rawChunk(std::string_view name, std::size_t pos);

// Compares the folded bytes only (no tie-break); 0 when equal but for case
// and accents.
int compareFolded(std::string_view a, std::string_view b);

// The list's order of two names whose encoding is already known (utf8: the
// whole name is valid UTF-8), as the rows of a list remember it: folded
// bytes, then raw bytes.
int compareKnown(std::string_view a, bool aUtf8, std::string_view b, bool bUtf8);

}  // namespace league::detail
