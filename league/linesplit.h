// SPDX-License-Identifier: GPL-3.0-or-later
// The file form of a league: how its text is cut into names. Shared by
// splitLeague and the loader; a change of the form belongs here.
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
// break), or n; ORs the bytes before it into `seen`, so the caller learns
// whether a name is plain ASCII without reading it again. The common case,
// eight bytes at a time: a byte below CR + 1 flags its top bit; a borrow can
// flag a higher byte too, but never a lower one, so the lowest flagged byte
// is always a true one.
inline std::size_t skipNameBytes(const char* s, std::size_t i, std::size_t n, std::uint64_t& seen)
{
    if constexpr (std::endian::native == std::endian::little) {
        constexpr std::uint64_t kOnes = 0x0101010101010101ull;
        for (; i + 8 <= n; i += 8) {
            std::uint64_t w;
            std::memcpy(&w, s + i, sizeof w);
            if (const std::uint64_t low = (w - kOnes * ('\r' + 1)) & ~w & (kOnes * 0x80); low != 0) {
                const int bits = std::countr_zero(low) / 8 * 8;
                if (bits > 0)
                    seen |= w & (~std::uint64_t{0} >> (64 - bits));
                return i + static_cast<std::size_t>(bits / 8);
            }
            seen |= w;
        }
    }
    for (; i<n&& static_cast<unsigned char>(s[i])> '\r'; ++i)
        seen |= static_cast<unsigned char>(s[i]);
    return i;
}

// Calls f(offset, length, ascii) for every name of `text` (already cut at
// NUL), in order; ascii: every byte of the name is below 0x80. CR LF is one
// break, any other CR or LF is one break by itself; a text ending with a
// break has no empty name after it.
template <class F>
void forEachName(std::string_view text, F&& f)
{
    constexpr std::uint64_t kHighBits = 0x8080808080808080ull;
    const char* s = text.data();
    const std::size_t n = text.size();
    std::size_t start = 0;
    std::size_t i = 0;
    std::uint64_t seen = 0;
    for (;;) {
        i = skipNameBytes(s, i, n, seen);
        if (i >= n)
            break;
        const char c = s[i];
        if (c != '\r' && c != '\n') {
            ++i;
            continue;
        }
        f(start, i - start, (seen & kHighBits) == 0);
        seen = 0;
        ++i;
        if (c == '\r' && i < n && s[i] == '\n')
            ++i;
        start = i;
    }
    if (start < n)
        f(start, n - start, (seen & kHighBits) == 0);
}

// The number of names forEachName yields, for reserving room up front: one
// a break (a CR LF is one), and one for text after the last break.
inline std::size_t countNames(std::string_view text)
{
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    if (n == 0)
        return 0;
    std::size_t breaks = 0;
    // Plain byte compares, which the compiler turns into vector code.
    for (std::size_t i = 0; i + 1 < n; ++i)
        breaks += static_cast<std::size_t>((s[i] == '\n') | ((s[i] == '\r') & (s[i + 1] != '\n')));
    // The last byte is a break, which the loop did not count, or ends a name.
    return breaks + 1;
}

}  // namespace league::detail
