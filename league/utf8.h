// SPDX-License-Identifier: GPL-3.0-or-later
// What a UTF-8 sequence and a control character are, for every layer that
// reads a name's bytes as text. Plain C++20, no Qt.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace league {

// C0, DEL and C1: the characters that may act on a terminal or a chat
// instead of being shown. Decoded characters, never bytes: in UTF-8 the
// bytes 0x80-0x9F are continuation bytes of letters such as É, ş or Д.
constexpr bool isControl(char32_t c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

// The character starting at `pos` of text known to be valid UTF-8
// (league::isValidUtf8); moves `pos` past it.
constexpr char32_t decodeUtf8(std::string_view text, std::size_t& pos)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[pos + i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) {
        pos += 1;
        return lead;
    }
    if (lead < 0xE0) {
        const char32_t c = (char32_t{lead & 0x1Fu} << 6) | (byte(1) & 0x3Fu);
        pos += 2;
        return c;
    }
    if (lead < 0xF0) {
        const char32_t c = (char32_t{lead & 0x0Fu} << 12) | (char32_t{byte(1) & 0x3Fu} << 6) | (byte(2) & 0x3Fu);
        pos += 3;
        return c;
    }
    const char32_t c = (char32_t{lead & 0x07u} << 18) | (char32_t{byte(1) & 0x3Fu} << 12) |
                       (char32_t{byte(2) & 0x3Fu} << 6) | (byte(3) & 0x3Fu);
    pos += 4;
    return c;
}

inline void appendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// How many characters valid UTF-8 holds: its bytes that are no continuation byte.
constexpr std::size_t utf8Characters(std::string_view utf8)
{
    std::size_t n = 0;
    for (const char c : utf8)
        n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

// A line without the blanks (spaces, tabs) at its ends, as chats drop them.
constexpr std::string_view trimBlanks(std::string_view s)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!s.empty() && blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && blank(s.back()))
        s.remove_suffix(1);
    return s;
}

// U+FFFD in UTF-8: what a control character is shown as.
inline constexpr std::string_view kReplacementUtf8 = "\xEF\xBF\xBD";

}  // namespace league
