// SPDX-License-Identifier: GPL-3.0-or-later
#include "league/collation.h"

#include "league/collation_detail.h"

#include <algorithm>
#include <cstring>

namespace league {
namespace {

// Base letters of U+00C0..U+017F, two bytes per code point (a blank pads a
// single letter). "--" marks a character that is no accented Latin letter
// (×, ÷, þ, ĸ, ŋ and the capitals Þ, Ŋ): it keeps its own place, after z.
// clang-format off
constexpr char kLatinFold[] =
    "a a a a a a aec e e e e i i i i "  // U+00C0 ÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏ
    "d n o o o o o --o u u u u y --ss"  // U+00D0 ÐÑÒÓÔÕÖ×ØÙÚÛÜÝÞß
    "a a a a a a aec e e e e i i i i "  // U+00E0 àáâãäåæçèéêëìíîï
    "d n o o o o o --o u u u u y --y "  // U+00F0 ðñòóôõö÷øùúûüýþÿ
    "a a a a a a c c c c c c c c d d "  // U+0100 ĀāĂăĄąĆćĈĉĊċČčĎď
    "d d e e e e e e e e e e g g g g "  // U+0110 ĐđĒēĔĕĖėĘęĚěĜĝĞğ
    "g g g g h h h h i i i i i i i i "  // U+0120 ĠġĢģĤĥĦħĨĩĪīĬĭĮį
    "i i ijijj j k k --l l l l l l l "  // U+0130 İıĲĳĴĵĶķĸĹĺĻļĽľĿ
    "l l l n n n n n n n ----o o o o "  // U+0140 ŀŁłŃńŅņŇňŉŊŋŌōŎŏ
    "o o oeoer r r r r r s s s s s s "  // U+0150 ŐőŒœŔŕŖŗŘřŚśŜŝŞş
    "s s t t t t t t u u u u u u u u "  // U+0160 ŠšŢţŤťŦŧŨũŪūŬŭŮů
    "u u u u w w y y y z z z z z z s ";  // U+0170 ŰűŲųŴŵŶŷŸŹźŻżŽžſ
// clang-format on
static_assert(sizeof(kLatinFold) == 2 * (0x180 - 0xC0) + 1);

// Windows-1252 bytes 0x80..0x9F; the five unassigned ones stay C1 controls,
// as Windows itself converts them.
// clang-format off
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};
// clang-format on

constexpr unsigned char lowerAscii(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + ('a' - 'A')) : c;
}

// Lower case for the few scripts where it is one addition away; every other
// code point keeps its value.
char32_t simpleLower(char32_t cp)
{
    if (cp == 0xDE || cp == 0x14A)  // Þ, Ŋ
        return cp + (cp == 0xDE ? 0x20 : 1);
    if (cp >= 0x391 && cp <= 0x3A9 && cp != 0x3A2)  // Greek capitals
        return cp + 0x20;
    if (cp == 0x3C2)  // final sigma
        return 0x3C3;
    if (cp == 0x386)
        return 0x3AC;
    if (cp >= 0x388 && cp <= 0x38A)
        return cp + 0x25;
    if (cp == 0x38C)
        return 0x3CC;
    if (cp == 0x38E || cp == 0x38F)
        return cp + 0x3F;
    if (cp >= 0x400 && cp <= 0x40F)  // Cyrillic Ѐ..Џ
        return cp + 0x50;
    if (cp >= 0x410 && cp <= 0x42F)  // Cyrillic А..Я
        return cp + 0x20;
    return cp;
}

using detail::kHighBits;

std::uint64_t loadWord(const char* p)
{
    std::uint64_t w;
    std::memcpy(&w, p, sizeof w);
    return w;
}

bool validUtf8(std::string_view s)
{
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const auto* end = p + s.size();
    while (p < end) {
        if (end - p >= 8 && (loadWord(reinterpret_cast<const char*>(p)) & kHighBits) == 0) {
            p += 8;
            continue;
        }
        const unsigned char c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        int extra;
        unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
        if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            if (c == 0xE0)
                lo = 0xA0;  // no overlong forms
            if (c == 0xED)
                hi = 0x9F;  // no surrogates
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            if (c == 0xF0)
                lo = 0x90;
            if (c == 0xF4)
                hi = 0x8F;  // nothing above U+10FFFF
        } else {
            return false;
        }
        if (end - p <= extra || p[1] < lo || p[1] > hi)
            return false;
        for (int i = 2; i <= extra; ++i)
            if ((p[i] & 0xC0) != 0x80)
                return false;
        p += extra + 1;
    }
    return true;
}

// Yields the folded bytes of one name, one at a time, -1 at the end. ASCII
// takes the short path; the encoding is only decided at the first byte
// above 0x7F, because up to there both readings agree.
class FoldedBytes {
public:
    enum class Encoding { Unknown, Utf8, Cp1252 };

    // Starts at a character boundary; with the encoding unknown, one up to
    // which the name is plain ASCII.
    explicit FoldedBytes(std::string_view name, std::size_t start = 0, Encoding encoding = Encoding::Unknown)
        : s_(name), pos_(start), encoding_(encoding)
    {
    }

    int next()
    {
        if (pendingPos_ < pendingLen_)
            return pending_[pendingPos_++];
        if (pos_ >= s_.size())
            return -1;
        const auto c = static_cast<unsigned char>(s_[pos_]);
        if (c < 0x80) {
            ++pos_;
            return lowerAscii(c);
        }
        charStart_ = pos_;
        return nextWide();
    }

    // Where to resume: inside the character whose folded form is half read.
    detail::FoldCursor cursor() const
    {
        if (pendingPos_ < pendingLen_)
            return {static_cast<std::uint16_t>(charStart_), pendingPos_};
        return {static_cast<std::uint16_t>(pos_), 0};
    }

private:
    int nextWide()
    {
        if (encoding_ == Encoding::Unknown)
            encoding_ = validUtf8(s_) ? Encoding::Utf8 : Encoding::Cp1252;
        const char32_t cp = encoding_ == Encoding::Utf8 ? decodeUtf8() : decodeCp1252();
        pendingLen_ = 0;
        pendingPos_ = 0;
        if (cp >= 0xC0 && cp < 0x180) {
            const char* fold = kLatinFold + 2 * (cp - 0xC0);
            if (fold[0] != '-') {
                pending_[pendingLen_++] = static_cast<unsigned char>(fold[0]);
                if (fold[1] != ' ')
                    pending_[pendingLen_++] = static_cast<unsigned char>(fold[1]);
                return pending_[pendingPos_++];
            }
        }
        if (cp == 0x1E9E) {  // capital sharp s
            pending_[pendingLen_++] = 's';
            pending_[pendingLen_++] = 's';
            return pending_[pendingPos_++];
        }
        encodeUtf8(simpleLower(cp));
        return pending_[pendingPos_++];
    }

    char32_t decodeUtf8()
    {
        const auto* p = reinterpret_cast<const unsigned char*>(s_.data()) + pos_;
        const unsigned char c = p[0];
        if (c < 0xE0) {
            pos_ += 2;
            return (char32_t{c & 0x1Fu} << 6) | (p[1] & 0x3Fu);
        }
        if (c < 0xF0) {
            pos_ += 3;
            return (char32_t{c & 0x0Fu} << 12) | (char32_t{p[1] & 0x3Fu} << 6) | (p[2] & 0x3Fu);
        }
        pos_ += 4;
        return (char32_t{c & 0x07u} << 18) | (char32_t{p[1] & 0x3Fu} << 12) | (char32_t{p[2] & 0x3Fu} << 6) |
               (p[3] & 0x3Fu);
    }

    char32_t decodeCp1252()
    {
        const auto c = static_cast<unsigned char>(s_[pos_++]);
        return c < 0xA0 ? char32_t{kCp1252High[c - 0x80]} : char32_t{c};
    }

    // UTF-8 keeps code point order in byte order, so unfolded characters
    // compare by value.
    void encodeUtf8(char32_t cp)
    {
        auto put = [this](char32_t b) { pending_[pendingLen_++] = static_cast<unsigned char>(b); };
        if (cp < 0x80) {
            put(cp);
        } else if (cp < 0x800) {
            put(0xC0 | (cp >> 6));
            put(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            put(0xE0 | (cp >> 12));
            put(0x80 | ((cp >> 6) & 0x3F));
            put(0x80 | (cp & 0x3F));
        } else {
            put(0xF0 | (cp >> 18));
            put(0x80 | ((cp >> 12) & 0x3F));
            put(0x80 | ((cp >> 6) & 0x3F));
            put(0x80 | (cp & 0x3F));
        }
    }

    std::string_view s_;
    std::size_t pos_;
    std::size_t charStart_ = 0;
    Encoding encoding_;
    unsigned char pending_[4] = {};
    unsigned char pendingLen_ = 0;
    unsigned char pendingPos_ = 0;
};

// Seven bytes and their count, as foldedChunk and rawChunk return them.
constexpr std::uint64_t chunkOf(std::uint64_t bytes, unsigned count)
{
    return (bytes << (8 * (8 - count))) | count;
}

int compareFrom(std::string_view a, FoldedBytes::Encoding ea, std::string_view b, FoldedBytes::Encoding eb)
{
    // Most names differ within their ASCII part: compare that without the
    // decoder, then hand over where the first wider character starts.
    const std::size_t n = a.size() < b.size() ? a.size() : b.size();
    std::size_t i = 0;
    for (; i < n; ++i) {
        const auto x = static_cast<unsigned char>(a[i]);
        const auto y = static_cast<unsigned char>(b[i]);
        if ((x | y) & 0x80)
            break;
        if (x != y) {
            const unsigned char fx = lowerAscii(x);
            const unsigned char fy = lowerAscii(y);
            if (fx != fy)
                return fx < fy ? -1 : 1;
        }
    }
    if (i == n)  // every character folds to at least one byte: the shorter name comes first
        return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);

    FoldedBytes fa(a, i, ea);
    FoldedBytes fb(b, i, eb);
    for (;;) {
        const int x = fa.next();
        const int y = fb.next();
        if (x != y)
            return x < y ? -1 : 1;
        if (x < 0)
            return 0;
    }
}

int byteOrder(std::string_view a, std::string_view b)
{
    const int bytes = a.compare(b);
    return bytes < 0 ? -1 : (bytes > 0 ? 1 : 0);
}

}  // namespace

namespace detail {

std::uint64_t foldedChunk(std::string_view name, bool utf8, FoldCursor& cursor)
{
    std::uint64_t chunk;
    if (asciiChunk(name, cursor, chunk))
        return chunk;
    FoldedBytes folded(name, cursor.pos, utf8 ? FoldedBytes::Encoding::Utf8 : FoldedBytes::Encoding::Cp1252);
    for (unsigned i = 0; i < cursor.taken; ++i)
        folded.next();
    std::uint64_t bytes = 0;
    unsigned count = 0;
    for (; count < 7; ++count) {
        const int b = folded.next();
        if (b < 0)
            break;
        bytes = (bytes << 8) | static_cast<unsigned>(b);
    }
    cursor = folded.cursor();
    return count == 0 ? 0 : chunkOf(bytes, count);
}

std::uint64_t rawChunk(std::string_view name, std::size_t pos)
{
    if (pos + 8 <= name.size())
        return (loadBigEndian(name.data() + pos) & ~std::uint64_t{0xFF}) | 7;
    std::uint64_t bytes = 0;
    unsigned count = 0;
    for (; count < 7 && pos + count < name.size(); ++count)
        bytes = (bytes << 8) | static_cast<unsigned char>(name[pos + count]);
    return count == 0 ? 0 : chunkOf(bytes, count);
}

int compareFolded(std::string_view a, std::string_view b)
{
    return compareFrom(a, FoldedBytes::Encoding::Unknown, b, FoldedBytes::Encoding::Unknown);
}

int compareKnown(std::string_view a, bool aUtf8, std::string_view b, bool bUtf8)
{
    using Encoding = FoldedBytes::Encoding;
    const int folded = compareFrom(a, aUtf8 ? Encoding::Utf8 : Encoding::Cp1252, b,
                                   bUtf8 ? Encoding::Utf8 : Encoding::Cp1252);
    return folded != 0 ? folded : byteOrder(a, b);
}

}  // namespace detail

bool isValidUtf8(std::string_view name)
{
    return validUtf8(name);
}

int cp1252Byte(char32_t codePoint)
{
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF))
        return static_cast<int>(codePoint);
    for (int i = 0; i < 32; ++i)
        if (kCp1252High[i] == codePoint)
            return 0x80 + i;
    return -1;
}

char32_t cp1252CodePoint(unsigned char byte)
{
    return byte >= 0x80 && byte < 0xA0 ? char32_t{kCp1252High[byte - 0x80]} : char32_t{byte};
}

}  // namespace league
