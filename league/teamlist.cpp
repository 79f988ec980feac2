#include "league/teamlist.h"

#include "league/collation.h"
#include "league/errors.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <functional>
#include <limits>
#include <new>
#include <stdexcept>

namespace league {
namespace {

// Rows address text_ with 32-bit offsets.
constexpr std::size_t kMaxTextBytes = std::numeric_limits<std::uint32_t>::max();

using errors::cannotInsert;

[[noreturn]] void nameTooLong()
{
    throw LeagueError("Team name is longer than " + std::to_string(kMaxNameBytes) + " bytes");
}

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

// A chunk holds seven bytes and their count: fewer than seven, the name ended.
constexpr std::uint64_t kFullChunk = 7;

bool endsName(std::uint64_t key)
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

}  // namespace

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
        throw std::out_of_range("List index out of bounds");
    return view((*rows_)[position]);
}

void TeamList::checkRoom(std::size_t extraRows, std::size_t extraBytes) const
{
    if (extraRows > maxRows() - count() || extraBytes > kMaxTextBytes - textSize())
        cannotInsert();
}

// Every key holds the first folded chunk of its name. Sorts by the keys,
// then each run of equal keys by the next chunk of folded bytes, and names
// whose folded bytes are all the same by their raw bytes, seven at a time
// likewise: integer work on the rows, each name read once a chunk, so the
// cost of a name is bounded by its length whatever the other names are.
// The first keys are restored on the way out.
void TeamList::sortRows(std::string_view text, Row* first, Row* last)
{
    radixSortByKey(first, last, 56);
    for (Row* run = first; run != last;) {
        Row* end = run + 1;
        while (end != last && end->key == run->key)
            ++end;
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

// Puts the next chunk of each name in its key: folded bytes or raw ones;
// from folded to raw bytes the name is read again from its start. fresh:
// the keys hold the first chunk and the cursors nothing yet.
void TeamList::nextChunk(std::string_view text, Row* first, Row* last, bool folded, bool nextFolded, bool fresh)
{
    for (Row* r = first; r != last; ++r) {
        if (last - r > kAhead)
            prefetch(text.data() + r[kAhead].offset + (fresh ? 0 : r[kAhead].cursor));
        const std::string_view name = text.substr(r->offset, r->length);
        if (nextFolded) {
            detail::FoldCursor cursor{static_cast<std::uint16_t>(r->cursor), static_cast<std::uint8_t>(r->taken)};
            if (fresh) {
                cursor = {};
                detail::foldedChunk(name, !r->cp1252, cursor);
            }
            r->key = detail::foldedChunk(name, !r->cp1252, cursor);
            r->cursor = cursor.pos;
            r->taken = cursor.taken;
        } else {
            const std::size_t at = folded ? 0 : r->cursor;
            r->key = detail::rawChunk(name, at);
            r->cursor = static_cast<std::uint32_t>(at + kFullChunk);
        }
    }
}

// Rows whose names tie on everything before the chunk in their keys.
// folded: the keys hold folded bytes, else raw ones.
void TeamList::sortTies(std::string_view text, Row* first, Row* last, bool folded)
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

bool TeamList::less(const Row& a, const Row& b) const
{
    if (a.key != b.key)
        return a.key < b.key;
    return detail::compareKnown(view(a), !a.cp1252, view(b), !b.cp1252) < 0;
}

void TeamList::makeKey(Row& row, std::string_view name)
{
    const bool utf8 = isValidUtf8(name);
    row.cp1252 = utf8 ? 0u : 1u;
    detail::FoldCursor cursor;
    row.key = detail::foldedChunk(name, utf8, cursor);
}

// A plain list orders nothing, so its rows carry no keys.
TeamList::Row TeamList::rowFor(std::string_view name, std::size_t offset, ListKind kind)
{
    static_assert(sizeof(Row) == 16, "a million rows should cost 16 MB");
    static_assert(kMaxNameBytes < (1u << 12), "a row's length and cursor hold any name's");
    Row row{0, static_cast<std::uint32_t>(offset), static_cast<std::uint32_t>(name.size()), 0, 0, 0};
    if (kind == ListKind::Sorted)
        makeKey(row, name);
    return row;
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
    if (name.size() > kMaxNameBytes)
        nameTooLong();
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
        row = rowFor(name, text_->size(), kind_);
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
        throw std::out_of_range("List index out of bounds");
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
    if (kind_ == ListKind::Sorted && other.kind_ != ListKind::Sorted)
        throw std::invalid_argument("a sorted list shares only sorted rows");
    install(other.text_, other.rows_, other.liveBytes_);
    other.clear();
}

void TeamList::assignRows(const TeamList& source, const std::vector<std::size_t>& positions)
{
    const std::size_t n = source.count();
    for (const std::size_t p : positions)
        if (p >= n)
            throw std::out_of_range("List index out of bounds");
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
            const std::string_view text = source.text();
            if (source.kind_ == ListKind::Plain)
                for (Row& row : *rows)
                    makeKey(row, text.substr(row.offset, row.length));
            sortRows(text, rows->data(), rows->data() + rows->size());
        }
        install(source.text_, std::move(rows), live);
    } catch (const std::bad_alloc&) {
        cannotInsert();
    }
}

TeamList::Spans::Spans(const TeamList& forList, std::string_view text, std::size_t count)
    : text_(text), keyed_(forList.kind_ == ListKind::Sorted)
{
    if (text.size() > kMaxTextBytes || count > maxRows())
        cannotInsert();
    rows_.reserve(count);
}

void TeamList::Spans::add(std::size_t offset, std::size_t length, bool ascii)
{
    if (length > kMaxNameBytes)
        nameTooLong();
    if (offset > text_.size() || length > text_.size() - offset)
        throw std::out_of_range("a name outside its text");
    Row row{0, static_cast<std::uint32_t>(offset), static_cast<std::uint32_t>(length), 0, 0, 0};
    if (keyed_) {
        const std::string_view name = text_.substr(offset, length);
        if (ascii) {
            detail::FoldCursor cursor;
            row.key = detail::foldedChunk(name, true, cursor);
        } else {
            makeKey(row, name);
        }
    }
    rows_.push_back(row);
    live_ += length;
}

void TeamList::adopt(std::string&& text, Spans&& spans)
{
    if (spans.text_.data() != text.data() || spans.text_.size() != text.size())
        throw std::invalid_argument("spans of another text");
    if (spans.rows_.size() > maxRows())
        cannotInsert();
    auto rows = std::make_shared<std::vector<Row>>(std::move(spans.rows_));
    if (kind_ == ListKind::Sorted && !rows->empty()) {
        if (!spans.keyed_)
            for (Row& row : *rows)
                makeKey(row, std::string_view(text).substr(row.offset, row.length));
        sortRows(text, rows->data(), rows->data() + rows->size());
    }
    auto owned = std::make_shared<std::string>(std::move(text));
    install(std::move(owned), std::move(rows), spans.live_);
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
