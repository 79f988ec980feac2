// SPDX-License-Identifier: GPL-3.0-or-later
// Cutting league text into names, shared by splitLeague and the loader.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace league::detail {

// The league text ends at the first NUL, if any.
inline std::string_view leagueText(std::string_view bytes)
{
    const void* nul = std::memchr(bytes.data(), '\0', bytes.size());
    return nul ? bytes.substr(0, static_cast<std::size_t>(static_cast<const char*>(nul) - bytes.data())) : bytes;
}

// The first position from i on that holds a byte up to CR (a possible
// break), or n. The common case, eight bytes at a time: a byte below CR + 1
// flags its top bit; a borrow can flag a higher byte too, but never a lower
// one, so the lowest flagged byte is always a true one.
inline std::size_t skipNameBytes(const char* s, std::size_t i, std::size_t n)
{
    if constexpr (std::endian::native == std::endian::little) {
        constexpr std::uint64_t kOnes = 0x0101010101010101ull;
        for (; i + 8 <= n; i += 8) {
            std::uint64_t w;
            std::memcpy(&w, s + i, sizeof w);
            if (const std::uint64_t low = (w - kOnes * ('\r' + 1)) & ~w & (kOnes * 0x80); low != 0)
                return i + static_cast<std::size_t>(std::countr_zero(low)) / 8;
        }
    }
    const auto isNameByte = [](char c) { return static_cast<unsigned char>(c) > '\r'; };
    while (i < n && isNameByte(s[i]))
        ++i;
    return i;
}

// Calls f(offset, length) for every name of `text` (already cut at NUL), in
// order, until f returns false. CR LF is one break, any other CR or LF is one
// break by itself; a text ending with a break has no empty name after it.
template <class F>
void forEachName(std::string_view text, F&& f)
{
    const char* s = text.data();
    const std::size_t n = text.size();
    std::size_t start = 0;
    std::size_t i = 0;
    for (;;) {
        i = skipNameBytes(s, i, n);
        if (i >= n)
            break;
        const char c = s[i];
        if (c != '\r' && c != '\n') {
            ++i;
            continue;
        }
        if (!f(start, i - start))
            return;
        ++i;
        if (c == '\r' && i < n && s[i] == '\n')
            ++i;
        start = i;
    }
    if (start < n)
        f(start, n - start);
}

// The number of names forEachName yields, for reserving room up front.
inline std::size_t countNames(std::string_view text)
{
    std::size_t count = 0;
    forEachName(text, [&count](std::size_t, std::size_t) {
        ++count;
        return true;
    });
    return count;
}

}  // namespace league::detail
