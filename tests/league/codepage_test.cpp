// SPDX-License-Identifier: GPL-3.0-or-later
// Windows-1252 both ways: the table the sorted lists read names with is the
// one typed names are written with.
#include "league/collation.h"

#include <gtest/gtest.h>

TEST(Cp1252, EveryByteReadsBackAsItself)
{
    for (int b = 0; b < 256; ++b)
        EXPECT_EQ(league::cp1252Byte(league::cp1252CodePoint(static_cast<unsigned char>(b))), b) << "byte " << b;
}

TEST(Cp1252, CharactersAndTheirBytes)
{
    struct Case {
        char32_t character;
        int byte;
    };
    const Case cases[] = {
        {U'A', 0x41}, {U'è', 0xE8}, {U'ÿ', 0xFF}, {U'€', 0x80}, {U'Š', 0x8A}, {U'ž', 0x9E},  {U'Ÿ', 0x9F}, {0x81, 0x81},
        {U'Ł', -1},   {U'ź', -1},   {0x80, -1},   {0x9A, -1},   {U'Ω', -1},   {0x1F600, -1}, {0x100, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(league::cp1252Byte(c.character), c.byte) << "U+" << std::hex << unsigned(c.character);
}
