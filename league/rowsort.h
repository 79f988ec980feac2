// SPDX-License-Identifier: GPL-3.0-or-later
// The sort of a sorted team list's rows, by keys alone. A row is 16 bytes:
// `key` (a chunk, see collation_detail.h), `offset` and `length` of its name
// in the text, `cp1252` (not valid UTF-8), and `cursor` and `taken`, where the
// sort stands in the name. Templates, so that the benchmark times each phase
// on rows of its own with the list's very code. Private to the library, like
// collation_detail.h: teamlist.cpp, its tests and the benchmark include it.
#pragma once

#include "league/collation_detail.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>

namespace league::detail {

// A chunk holds seven bytes and their count: fewer than seven, the name ended.
constexpr std::uint64_t kFullChunk = 7;

inline bool endsName(std::uint64_t key)
{
    return (key & 0xFF) < kFullChunk;
}

// The tie loops read names in the rows' order, no longer the text's: ask for
// the name a few rows ahead while working on this one.
constexpr std::ptrdiff_t kAhead = 8;

inline void prefetch(const char* p)
{
#if defined(__GNUC__)
    __builtin_prefetch(p);
#else
    (void)p;
#endif
}

// Sorts rows by keyOf(row) alone: an in-place most-significant-byte radix
// sort (American flag sort), so sorting needs no second array and a load
// peaks at the file and its rows. `shift` is the bit position of the byte
// that decides at this depth.
template <class Row, class KeyOf>
void radixSortBy(Row* first, Row* last, int shift, KeyOf keyOf)
{
    constexpr std::ptrdiff_t kSmall = 128;
    for (;;) {
        if (last - first <= kSmall) {
            std::sort(first, last, [&](const Row& a, const Row& b) { return keyOf(a) < keyOf(b); });
            return;
        }
        std::size_t counts[256] = {};
        for (const Row* r = first; r != last; ++r)
            ++counts[(keyOf(*r) >> shift) & 0xFF];
        if (counts[(keyOf(*first) >> shift) & 0xFF] == static_cast<std::size_t>(last - first)) {
            // One bucket: go straight to the highest byte in which the keys differ.
            std::uint64_t any = 0, all = ~std::uint64_t{0};
            for (const Row* r = first; r != last; ++r) {
                any |= keyOf(*r);
                all &= keyOf(*r);
            }
            // Bytes above this one are the same in every row by now.
            const std::uint64_t differ = any ^ all;
            if (differ == 0)
                return;
            shift = (63 - std::countl_zero(differ)) / 8 * 8;
            continue;
        }
        Row* heads[256];
        Row* ends[256];
        Row* at = first;
        for (int b = 0; b < 256; ++b) {
            heads[b] = at;
            at += counts[b];
            ends[b] = at;
        }
        for (int b = 0; b < 256; ++b) {
            while (heads[b] != ends[b]) {
                Row moving = *heads[b];
                int to = static_cast<int>((keyOf(moving) >> shift) & 0xFF);
                while (to != b) {
                    std::swap(moving, *heads[to]++);
                    to = static_cast<int>((keyOf(moving) >> shift) & 0xFF);
                }
                *heads[b]++ = moving;
            }
        }
        if (shift == 0)
            return;
        Row* start = first;
        for (int b = 0; b < 256; ++b) {
            Row* end = start + counts[b];
            if (counts[b] > 1)
                radixSortBy(start, end, shift - 8, keyOf);
            start = end;
        }
        return;
    }
}

template <class Row>
void radixSortByKey(Row* first, Row* last, int shift)
{
    radixSortBy(first, last, shift, [](const Row& r) { return std::uint64_t{r.key}; });
}

// A row's first key, as sortRows wants it.
template <class Row>
void setFirstKey(Row& row, std::string_view name, bool utf8)
{
    FoldCursor cursor;
    row.key = nextFoldedChunk(name, utf8, cursor);
}

// Puts the next chunk of each name in its key: folded bytes or raw ones;
// from folded to raw bytes the name is read again from its start. fresh:
// the keys hold the first chunk and the cursors nothing yet.
template <class Row>
void nextChunk(std::string_view text, Row* first, Row* last, bool folded, bool nextFolded, bool fresh)
{
    for (Row* r = first; r != last; ++r) {
        if (last - r > kAhead)
            prefetch(text.data() + r[kAhead].offset + (fresh ? 0 : r[kAhead].cursor));
        const std::string_view name = text.substr(r->offset, r->length);
        if (nextFolded) {
            detail::FoldCursor cursor{static_cast<std::uint16_t>(r->cursor), static_cast<std::uint8_t>(r->taken)};
            if (fresh) {
                cursor = {};
                detail::nextFoldedChunk(name, !r->cp1252, cursor);
            }
            r->key = detail::nextFoldedChunk(name, !r->cp1252, cursor);
            r->cursor = cursor.pos;
            r->taken = cursor.taken;
        } else {
            const std::size_t at = folded ? 0 : r->cursor;
            r->key = detail::rawChunk(name, at);
            r->cursor = static_cast<std::uint32_t>(at + kFullChunk);
        }
    }
}

template <class Row>
void sortTies(std::string_view text, Row* first, Row* last, bool folded);

// After radixSortByKey: orders each run of equal first keys by what
// follows, and gives its rows their first keys back.
template <class Row>
void sortTiedRuns(std::string_view text, Row* first, Row* last)
{
    // Most runs are a few rows long, too short for nextChunk's own look
    // ahead: ask for the names of tied rows a few runs ahead instead.
    constexpr std::ptrdiff_t kAheadRows = 32;
    Row* asked = first;
    for (Row* run = first; run != last;) {
        Row* end = run + 1;
        while (end != last && end->key == run->key)
            ++end;
        for (Row* const until = last - end > kAheadRows ? end + kAheadRows : last; asked < until; ++asked)
            if ((asked != first && asked[-1].key == asked->key) || (asked + 1 != last && asked[1].key == asked->key))
                prefetch(text.data() + asked->offset);
        if (end - run > 1) {
            const std::uint64_t key = run->key;
            const bool folded = !endsName(key);
            nextChunk(text, run, end, true, folded, true);
            sortTies(text, run, end, folded);
            for (Row* r = run; r != end; ++r)
                r->key = key;
        }
        run = end;
    }
}

// Rows whose names tie on everything before the chunk in their keys.
// folded: the keys hold folded bytes, else raw ones.
template <class Row>
void sortTies(std::string_view text, Row* first, Row* last, bool folded)
{
    for (;;) {
        radixSortByKey(first, last, 56);
        if (first->key != (last - 1)->key)
            break;
        // One run: on to the next chunk without a deeper call, however long
        // the names tie.
        const std::uint64_t key = first->key;
        if (!folded && endsName(key))
            return;  // the same bytes
        const bool nextFolded = !endsName(key) && folded;
        nextChunk(text, first, last, folded, nextFolded, false);
        folded = nextFolded;
    }
    for (Row* run = first; run != last;) {
        Row* end = run + 1;
        while (end != last && end->key == run->key)
            ++end;
        if (end - run > 1 && (folded || !endsName(run->key))) {
            const bool nextFolded = folded && !endsName(run->key);
            nextChunk(text, run, end, folded, nextFolded, false);
            sortTies(text, run, end, nextFolded);
        }
        run = end;
    }
}

// The whole sort, to the order compareKnown gives. The rows' first keys are
// set (setFirstKey); the cursors are left as the sort leaves them. Sorts by the keys,
// then each run of equal keys by the next chunk of folded bytes, and names
// whose folded bytes are all the same by their raw bytes, seven at a time
// likewise: integer work on the rows, each name read once a chunk, so the
// cost of a name is bounded by its length whatever the other names are.
// The first keys are restored on the way out.
template <class Row>
void sortRows(std::string_view text, Row* first, Row* last)
{
    radixSortByKey(first, last, 56);
    sortTiedRuns(text, first, last);
}

}  // namespace league::detail
