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

#include <string_view>

namespace league {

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
