// SPDX-License-Identifier: GPL-3.0-or-later
// The order of sorted team lists, and how a name's bytes are read as text:
// sorting and showing a name read it the same way.
//
// A name is read as UTF-8 when the whole of it is valid UTF-8, else as
// Windows-1252 (league files made on Windows). Each character is folded to
// lower case and accented Latin letters to their base letters (é -> e,
// ß -> ss, æ -> ae); the folded characters, written as UTF-8, form the
// "folded bytes" that decide the order. Byte order of the raw names breaks
// ties, so the order is total.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace league {

// Case-insensitive alphabetical order of two names, accents folded onto their
// base letters; names equal but for case or accents fall back to byte order,
// so the order is total and the same on every run.
int compareNames(std::string_view a, std::string_view b);

// Whether a name is read as UTF-8: the whole of it is valid UTF-8 (no
// overlong forms, no surrogates, nothing above U+10FFFF). Else it is read
// as Windows-1252.
bool isValidUtf8(std::string_view name);

// The Windows-1252 byte of a character, or -1 where the code page has none.
// The five unassigned bytes map to the C1 controls of the same value, as
// they are read, so that reading and writing a name give back its bytes.
int cp1252Byte(char32_t codePoint);

// The character a Windows-1252 byte stands for.
char32_t cp1252CodePoint(unsigned char byte);

}  // namespace league

// What the list's row keys are made of.
namespace league::detail {

// Where reading a name's folded bytes stands between two chunks: the byte
// the character to read next starts at, and how many bytes of its folded
// form were read already (ß folds to two, and a chunk may end between them).
struct FoldCursor {
    std::uint16_t pos = 0;
    std::uint8_t taken = 0;
};

// The next seven folded bytes of a name from `cursor` on, big-endian in the
// top seven bytes, zero-padded, and in the lowest byte how many there were
// (7: more may follow). Of two names read to the same point, the integers
// order them as their folded bytes do, a name that ends first coming first;
// a count below 7 says the name has ended. utf8: the whole name is valid
// UTF-8. Moves the cursor past the bytes read. Names up to 65535 bytes.
std::uint64_t foldedChunk(std::string_view name, bool utf8, FoldCursor& cursor);

// The same, inline where the next eight bytes are plain ASCII, as they are
// for most names: the sort calls it once a name and chunk.
inline std::uint64_t nextFoldedChunk(std::string_view name, bool utf8, FoldCursor& cursor)
{
    constexpr std::uint64_t kHighBits = 0x8080808080808080ull;
    constexpr std::uint64_t kOnes = 0x0101010101010101ull;
    if (cursor.taken == 0 && cursor.pos + std::size_t{8} <= name.size()) {
        std::uint64_t word = 0;
        for (int i = 0; i < 8; ++i)  // one byte-swapping load
            word = (word << 8) | static_cast<unsigned char>(name[cursor.pos + i]);
        if ((word & kHighBits) == 0) {
            cursor.pos = static_cast<std::uint16_t>(cursor.pos + 7);
            // Lower case of eight bytes at once: adds that carry into a
            // byte's top bit exactly when it is at least 'A', or above 'Z'.
            const std::uint64_t atLeastA = word + kOnes * (0x80 - 'A');
            const std::uint64_t aboveZ = word + kOnes * (0x80 - 'Z' - 1);
            const std::uint64_t lower = word | (((atLeastA ^ aboveZ) & kHighBits) >> 2);
            return (lower & ~std::uint64_t{0xFF}) | 7;
        }
    }
    return foldedChunk(name, utf8, cursor);
}

// The same for raw bytes from `pos` on, which break ties of folded bytes.
std::uint64_t rawChunk(std::string_view name, std::size_t pos);

// Compares the folded bytes only (no tie-break); 0 when equal but for case
// and accents.
int compareFolded(std::string_view a, std::string_view b);

// compareNames for names whose encoding is already known (utf8: the whole
// name is valid UTF-8), as the rows of a list remember it.
int compareKnown(std::string_view a, bool aUtf8, std::string_view b, bool bUtf8);

}  // namespace league::detail
