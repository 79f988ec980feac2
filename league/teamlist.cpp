// SPDX-License-Identifier: GPL-3.0-or-later
#include "league/teamlist.h"

#include "league/collation.h"
#include "league/errors.h"
#include "league/linesplit.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstring>
#include <functional>
#include <limits>
#include <new>
#include <stdexcept>

namespace league {
namespace {

// Rows address text_ with 32-bit offsets.
constexpr std::size_t kMaxTextBytes = std::numeric_limits<std::uint32_t>::max();

using errors::cannotInsert;

// Sorts rows by their keys alone: an in-place most-significant-byte radix
// sort (American flag sort), so sorting needs no second array and a load
// peaks at the file and its rows. `shift` is the bit position of the byte
// that decides at this depth.
template <class Row>
void radixSortByKey(Row* first, Row* last, int shift)
{
    constexpr std::ptrdiff_t kSmall = 128;
    for (;;) {
        if (last - first <= kSmall) {
            std::sort(first, last, [](const Row& a, const Row& b) { return a.key < b.key; });
            return;
        }
        std::size_t counts[256] = {};
        for (const Row* r = first; r != last; ++r)
            ++counts[(r->key >> shift) & 0xFF];
        if (counts[(first->key >> shift) & 0xFF] == static_cast<std::size_t>(last - first)) {
            // One bucket: go straight to the highest byte in which the keys differ.
            std::uint64_t any = 0, all = ~std::uint64_t{0};
            for (const Row* r = first; r != last; ++r) {
                any |= r->key;
                all &= r->key;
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
                int to = static_cast<int>((moving.key >> shift) & 0xFF);
                while (to != b) {
                    std::swap(moving, *heads[to]++);
                    to = static_cast<int>((moving.key >> shift) & 0xFF);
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
                radixSortByKey(start, end, shift - 8);
            start = end;
        }
        return;
    }
}

// Sorts rows by their keys, then each run of equal keys by the next eight
// folded bytes, and so on: most of the work is integer work on the rows
// themselves, not string compares that chase names through the buffer. Runs
// that still tie after a few chunks, or whose names have ended, get the full
// comparison. Keys are restored to the first chunk on the way out.
template <class Row, class FullLess>
void sortByChunks(std::string_view text, Row* first, Row* last, std::size_t chunk, const FullLess& fullLess)
{
    constexpr std::size_t kMaxChunk = 8;
    radixSortByKey(first, last, 56);
    for (Row* run = first; run != last;) {
        Row* end = run + 1;
        while (end != last && end->key == run->key)
            ++end;
        if (end - run > 1) {
            const std::uint64_t key = run->key;
            if ((key & 0xFF) == 0 || chunk + 1 >= kMaxChunk) {
                // Often a run of one name repeated: nothing to sort then.
                const std::string_view name = text.substr(run->offset, run->length);
                if (!std::all_of(run + 1, end, [&](const Row& r) { return text.substr(r.offset, r.length) == name; }))
                    std::sort(run, end, fullLess);
            } else {
                for (Row* r = run; r != end; ++r)
                    r->key = detail::chunkKey(text.substr(r->offset, r->length), !r->cp1252, chunk + 1);
                sortByChunks(text, run, end, chunk + 1, fullLess);
                for (Row* r = run; r != end; ++r)
                    r->key = key;
            }
        }
        run = end;
    }
}

}  // namespace

// Only names a league file can hold come in: what is written must read back.
void checkTeamName(std::string_view name)
{
    if (name.size() > kMaxNameBytes)
        errors::nameTooLong(kMaxNameBytes);
    for (const char c : {'\r', '\n', '\0'})
        if (std::memchr(name.data(), c, name.size()))
            errors::nameHasBreak();
}

TeamList::TeamList(ListKind kind) : kind_(kind) {}

TeamList::~TeamList()
{
    if (TeamListObserver* observer = observer_) {
        observer_ = nullptr;
        observer->observed_ = nullptr;
        observer->listGone();
    }
}

TeamListObserver::~TeamListObserver()
{
    if (observed_)
        observed_->setObserver(nullptr);
}

void TeamList::setObserver(TeamListObserver* observer)
{
    if (observer_)
        observer_->observed_ = nullptr;
    if (observer && observer->observed_ && observer->observed_ != this)
        observer->observed_->observer_ = nullptr;
    observer_ = observer;
    if (observer_)
        observer_->observed_ = this;
}

std::size_t TeamList::maxRows()
{
    return INT_MAX;
}

const std::string& TeamList::text() const
{
    static const std::string empty;
    return text_ ? *text_ : empty;
}

std::string_view TeamList::get(std::size_t position) const
{
    if (position >= count())
        errors::indexOutOfBounds();
    return view((*rows_)[position]);
}

void TeamList::checkRoom(std::size_t extraRows, std::size_t extraBytes) const
{
    if (extraRows > maxRows() - count() || extraBytes > kMaxTextBytes - textSize())
        cannotInsert();
}

bool TeamList::rowLess(const std::string& text, const Row& a, const Row& b)
{
    if (a.key != b.key)
        return a.key < b.key;
    return detail::compareKnown({text.data() + a.offset, a.length}, !a.cp1252, {text.data() + b.offset, b.length},
                                !b.cp1252) < 0;
}

bool TeamList::less(const Row& a, const Row& b) const
{
    return rowLess(text(), a, b);
}

TeamList::Row TeamList::rowFor(std::string_view name, std::size_t offset)
{
    static_assert(sizeof(Row) == 16, "a million rows should cost 16 MB");
    const bool utf8 = isValidUtf8(name);
    return Row{detail::chunkKey(name, utf8, 0), static_cast<std::uint32_t>(offset),
               static_cast<std::uint32_t>(name.size()), utf8 ? 0u : 1u};
}

void TeamList::ownRows()
{
    if (!rows_)
        rows_ = std::make_shared<std::vector<Row>>();
    else if (rows_.use_count() > 1)
        rows_ = std::make_shared<std::vector<Row>>(*rows_);
    if (!text_)
        text_ = std::make_shared<std::string>();
}

std::size_t TeamList::add(std::string_view name)
{
    checkTeamName(name);
    checkRoom(1, 0);

    Row row{};
    std::size_t position = 0;
    try {
        // The name may be a view into this very list (add(list.get(i))), or
        // into a list sharing its text; keep it alive across a new buffer.
        std::string own;
        const std::less<const char*> before;
        const std::string& current = text();
        if (!before(name.data(), current.data()) && before(name.data(), current.data() + current.size())) {
            own.assign(name);
            name = own;
        }
        ownRows();
        // Space freed by remove() is taken back when the text would grow
        // anyway; a text shared with another list is never written to.
        std::string& text = *text_;
        const std::size_t freeBytes = text.size() - liveBytes_;
        const bool overflows = name.size() > kMaxTextBytes - text.size();
        const bool grows = text.size() + name.size() > text.capacity();
        if (text_.use_count() > 1 || (overflows && freeBytes > 0) || (grows && freeBytes > liveBytes_))
            compact(name.size());
        checkRoom(1, name.size());

        // Room first, so that nothing can fail between the observer's two calls.
        std::vector<Row>& rows = *rows_;
        if (rows.size() == rows.capacity())
            rows.reserve(std::min(maxRows(), std::max<std::size_t>(16, rows.size() + rows.size() / 2)));
        row = rowFor(name, text_->size());
        text_->append(name);
        if (kind_ == ListKind::Plain) {
            position = rows.size();
        } else {
            auto at = std::upper_bound(rows.begin(), rows.end(), row,
                                       [this](const Row& a, const Row& b) { return less(a, b); });
            position = static_cast<std::size_t>(at - rows.begin());
        }
    } catch (const std::bad_alloc&) {
        cannotInsert();
    }

    if (observer_)
        observer_->aboutToInsert(position);
    rows_->insert(rows_->begin() + static_cast<std::ptrdiff_t>(position), row);
    liveBytes_ += row.length;
    if (observer_)
        observer_->insertDone(position);
    return position;
}

void TeamList::compact(std::size_t extraBytes)
{
    auto text = std::make_shared<std::string>();
    text->reserve(std::min(kMaxTextBytes, liveBytes_ + std::max(extraBytes, liveBytes_ / 2)));
    for (Row& row : *rows_) {
        const std::string_view name = view(row);
        row.offset = static_cast<std::uint32_t>(text->size());
        text->append(name);
    }
    text_ = std::move(text);
}

void TeamList::clear()
{
    if (observer_)
        observer_->aboutToReset();
    text_.reset();
    rows_.reset();
    liveBytes_ = 0;
    if (observer_)
        observer_->resetDone();
}

void TeamList::remove(std::size_t position)
{
    if (position >= count())
        errors::indexOutOfBounds();
    if (rows_.use_count() > 1) {
        try {
            ownRows();
        } catch (const std::bad_alloc&) {
            cannotInsert();
        }
    }
    if (observer_)
        observer_->aboutToRemove(position);
    std::vector<Row>& rows = *rows_;
    liveBytes_ -= rows[position].length;
    rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(position));
    if (rows.empty()) {
        // Let go of the text; shared with another list, it is that list's now.
        text_.reset();
        liveBytes_ = 0;
    }
    if (observer_)
        observer_->removeDone(position);
}

void TeamList::assign(const std::vector<std::string_view>& names)
{
    std::size_t total = 0;
    for (const std::string_view name : names) {
        checkTeamName(name);
        total += name.size();
    }
    if (names.size() > maxRows() || total > kMaxTextBytes)
        cannotInsert();

    try {
        auto text = std::make_shared<std::string>();
        text->reserve(total);
        auto rows = std::make_shared<std::vector<Row>>();
        rows->reserve(names.size());
        for (const std::string_view name : names) {
            rows->push_back(rowFor(name, text->size()));
            text->append(name);
        }
        if (kind_ == ListKind::Sorted && !rows->empty())
            sortByChunks(std::string_view(*text), rows->data(), rows->data() + rows->size(), 0,
                         [&text](const Row& a, const Row& b) { return rowLess(*text, a, b); });
        install(std::move(text), std::move(rows), total);
    } catch (const std::bad_alloc&) {
        cannotInsert();
    }
}

void TeamList::shareFrom(const TeamList& other)
{
    if (&other == this)
        return;
    if (kind_ == ListKind::Sorted && other.kind_ != ListKind::Sorted)
        throw std::invalid_argument("a sorted list shares only sorted rows");
    install(other.text_, other.rows_, other.liveBytes_);
}

void TeamList::take(TeamList& other)
{
    if (&other == this)
        return;
    shareFrom(other);
    other.clear();
}

void TeamList::assignRows(const TeamList& source, const std::vector<std::size_t>& positions)
{
    const std::size_t n = source.count();
    for (const std::size_t p : positions)
        if (p >= n)
            errors::indexOutOfBounds();
    // Every row, in order: the same rows, so share them.
    bool everyRow = source.kind_ == ListKind::Sorted && positions.size() == n && n > 0;
    for (std::size_t i = 0; everyRow && i < n; ++i)
        everyRow = positions[i] == i;
    if (everyRow) {
        shareFrom(source);
        return;
    }
    std::size_t live = 0;
    try {
        auto rows = std::make_shared<std::vector<Row>>();
        rows->reserve(positions.size());
        for (const std::size_t p : positions) {
            rows->push_back((*source.rows_)[p]);
            live += rows->back().length;
        }
        // Rows taken from a sorted list in its order are already sorted.
        const bool sorted = source.kind_ == ListKind::Sorted && std::is_sorted(positions.begin(), positions.end());
        if (kind_ == ListKind::Sorted && !sorted && !rows->empty()) {
            const std::string& text = source.text();
            sortByChunks(std::string_view(text), rows->data(), rows->data() + rows->size(), 0,
                         [&text](const Row& a, const Row& b) { return rowLess(text, a, b); });
        }
        install(source.text_, std::move(rows), live);
    } catch (const std::bad_alloc&) {
        errors::outOfMemoryFor("select " + std::to_string(positions.size()) + " teams");
    }
}

std::size_t TeamList::adoptText(std::string&& bytes)
{
    const std::string_view text = detail::leagueText(bytes);
    if (text.size() > kMaxTextBytes)
        cannotInsert();
    const std::size_t count = detail::countNames(text);
    if (count > maxRows())
        cannotInsert();

    auto rows = std::make_shared<std::vector<Row>>();
    rows->reserve(count);
    std::size_t tooLongLine = 0;
    std::size_t live = 0;
    detail::forEachName(text, [&](std::size_t offset, std::size_t length) {
        if (length > kMaxNameBytes) {
            tooLongLine = rows->size() + 1;
            return false;
        }
        rows->push_back(rowFor(text.substr(offset, length), offset));
        live += length;
        return true;
    });
    if (tooLongLine != 0)
        return tooLongLine;

    bytes.resize(text.size());
    // The text stays as long as the list: no room left over from reading.
    if (bytes.capacity() - bytes.size() > bytes.size() / 16 + 64)
        bytes.shrink_to_fit();
    if (kind_ == ListKind::Sorted && !rows->empty())
        sortByChunks(std::string_view(bytes), rows->data(), rows->data() + rows->size(), 0,
                     [&bytes](const Row& a, const Row& b) { return rowLess(bytes, a, b); });
    auto owned = std::make_shared<std::string>(std::move(bytes));
    install(std::move(owned), std::move(rows), live);
    return 0;
}

void TeamList::install(Text text, Rows rows, std::size_t liveBytes)
{
    // Only pointers change here, nothing that can fail. The observer sees the
    // old list until the reset.
    if (observer_)
        observer_->aboutToReset();
    if (!rows || rows->empty()) {
        text.reset();
        rows.reset();
        liveBytes = 0;
    }
    text_.swap(text);
    rows_.swap(rows);
    liveBytes_ = liveBytes;
    if (observer_)
        observer_->resetDone();
}

}  // namespace league
