// SPDX-License-Identifier: GPL-3.0-or-later
#include "league/teamlist.h"

#include "league/collation.h"
#include "league/collation_detail.h"
#include "league/errors.h"
#include "league/rowsort.h"

#include <algorithm>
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

}  // namespace

// Only names a league file can hold come in: what is written must read back.
void checkTeamName(std::string_view name)
{
    // A name of 4095 bytes passes and one of 4096 throws. An empty name passes this test.
    if (name.size() > kMaxNameBytes)
        errors::nameTooLong(kMaxNameBytes);
    for (const char c : {'\r', '\n', '\0'})
        if (std::memchr(name.data(), c, name.size()))
            errors::nameHasBreak();
}

TeamList::TeamList(ListKind kind) : kind_(kind) {}

TeamList::~TeamList()
{
    // Both pointers are cut before listGone() runs, so an observer that deletes itself in that
    // call finds no list to unhook from and does not call back into this one.
    if (TeamListObserver* observer = observer_) {
        observer_ = nullptr;
        observer->observed_ = nullptr;
        observer->listGone();
    }
}

TeamListObserver::~TeamListObserver()
{
    // setObserver(nullptr) clears the link on both sides, so the list keeps no pointer to the dead
    // observer.
    if (observed_)
        observed_->setObserver(nullptr);
}

void TeamList::setObserver(TeamListObserver* observer)
{
    // The old observer is let go first. Setting the same observer again is fine: its link is
    // cleared here and made anew below.
    if (observer_)
        observer_->observed_ = nullptr;
    // An observer follows one list at a time, so it is taken away from the list it followed
    // before.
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
    // Callers get a reference, so a list without text needs a string that outlives the call.
    static const std::string empty;
    return text_ ? *text_ : empty;
}

std::string_view TeamList::get(std::size_t position) const
{
    if (position >= count())
        errors::indexOutOfBounds();
    return view((*rows_)[position]);
}

std::pair<std::size_t, std::size_t> TeamList::equalRange(std::string_view name) const
{
    if (kind_ != ListKind::Sorted)
        throw std::logic_error("equalRange: a plain list keeps no order");
    if (!rows_)
        return {0, 0};
    // The encoding of the name is found once here, while each row carries its own in cp1252, so no
    // comparison has to validate bytes again.
    const bool utf8 = isValidUtf8(name);
    const auto order = [&](const Row& row) { return detail::compareKnown(view(row), !row.cp1252, name, utf8); };
    const std::vector<Row>& rows = *rows_;
    // Two binary searches: the first row not below the name, then from there the first row no
    // longer equal. For b in the rows a, b, b, c the result is {1, 3}. For a name not in the list
    // both ends meet where it would stand.
    const auto first = std::partition_point(rows.begin(), rows.end(), [&](const Row& r) { return order(r) < 0; });
    const auto end = std::partition_point(first, rows.end(), [&](const Row& r) { return order(r) == 0; });
    return {static_cast<std::size_t>(first - rows.begin()), static_cast<std::size_t>(end - rows.begin())};
}

void TeamList::checkRoom(std::size_t extraRows, std::size_t extraBytes) const
{
    // Written as subtractions from the limits, because adding the extra to the present size could
    // wrap around and pass.
    if (extraRows > maxRows() - count() || extraBytes > kMaxTextBytes - textSize())
        cannotInsert();
}

bool TeamList::less(const Row& a, const Row& b) const
{
    // Different keys settle the order without reading the text. Equal keys do not mean equal
    // names, so those go on to the full comparison.
    if (a.key != b.key)
        return a.key < b.key;
    return detail::compareKnown(view(a), !a.cp1252, view(b), !b.cp1252) < 0;
}

void TeamList::makeKey(Row& row, std::string_view name)
{
    const bool utf8 = isValidUtf8(name);
    row.cp1252 = utf8 ? 0u : 1u;
    detail::setFirstKey(row, name, utf8);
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
    // Rows shared with another list are copied before they change. A shared text stays shared:
    // remove() leaves its bytes alone, and add() has compact() replace it before appending.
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
    // Only the row count is tested yet. The bytes must wait, since compacting may still free
    // enough of them.
    checkRoom(1, 0);

    Row row{};
    std::size_t position = 0;
    try {
        // The name may be a view into this very list (add(list.get(i))), or
        // into a list sharing its text; keep it alive across a new buffer.
        std::string own;
        // std::less orders pointers into unrelated buffers, which the plain operator does not
        // promise.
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
        // Three reasons to move to a new buffer: the text is shared, the offsets would run out
        // while free bytes exist, or the text must grow and more than half of it is free. With
        // 1000 bytes full to capacity and 400 live, 600 are free and it compacts; with 600 live it
        // just grows.
        if (text_.use_count() > 1 || (overflows && freeBytes > 0) || (grows && freeBytes > liveBytes_))
            compact(name.size());
        checkRoom(1, name.size());

        // Room first, so that nothing can fail between the observer's two calls.
        std::vector<Row>& rows = *rows_;
        // Capacity grows by half, from at least 16: 16, 24, 36. The insert below then never
        // reallocates.
        if (rows.size() == rows.capacity())
            rows.reserve(std::min(maxRows(), std::max<std::size_t>(16, rows.size() + rows.size() / 2)));
        // The offset is the text's size before the append. It is read through text_ because
        // compact() may have replaced the string the local reference named.
        row = rowFor(name, text_->size(), kind_);
        text_->append(name);
        if (kind_ == ListKind::Plain) {
            position = rows.size();
        } else {
            // The comparison reads the new name through its row, so its bytes must already be in
            // the text. A name equal to others lands after them.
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
    // This is the last step that can fail, and no row has changed yet. With 400 live bytes and a
    // name of 20, it reserves 600.
    text->reserve(std::min(kMaxTextBytes, liveBytes_ + std::max(extraBytes, liveBytes_ / 2)));
    for (Row& row : *rows_) {
        // The view still reads the old text at the old offset, so it must be taken before the
        // offset is rewritten, and text_ replaced only after the loop. The rows must belong to
        // this list alone, as ownRows() ensures.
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
    // The copy is made before the observer hears anything, so running out of memory leaves the
    // list unchanged and no removal announced.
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
    // The name's bytes stay in the text as free space, which a later add() may reclaim.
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
    // Plain rows carry no keys and stand in no order, so a sorted list could not search them. A
    // plain list may share rows of either kind.
    if (kind_ == ListKind::Sorted && other.kind_ != ListKind::Sorted)
        throw std::invalid_argument("a sorted list shares only sorted rows");
    install(other.text_, other.rows_, other.liveBytes_);
}

void TeamList::take(TeamList& other)
{
    if (&other == this)
        return;
    // If sharing is refused, the exception leaves before the clear and the other list keeps its
    // content.
    shareFrom(other);
    other.clear();
}

void TeamList::assignRows(const TeamList& source, const std::vector<std::size_t>& positions)
{
    // Every position is checked before anything is built, so a bad one leaves this list as it was.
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
            // The copied row keeps its offset, which stays right because the source's text is
            // shared along with it.
            rows->push_back((*source.rows_)[p]);
            live += rows->back().length;
        }
        // Rows taken from a sorted list in its order are already sorted.
        const bool sorted = source.kind_ == ListKind::Sorted && std::is_sorted(positions.begin(), positions.end());
        if (kind_ == ListKind::Sorted && !sorted && !rows->empty()) {
            const std::string_view text = source.text();
            // Rows of a plain source have key 0 and no encoding noted, so both are worked out
            // before sorting.
            if (source.kind_ == ListKind::Plain)
                for (Row& row : *rows)
                    makeKey(row, text.substr(row.offset, row.length));
            detail::sortRows(std::string_view(text), rows->data(), rows->data() + rows->size());
        }
        install(source.text_, std::move(rows), live);
    } catch (const std::bad_alloc&) {
        errors::outOfMemoryFor("select " + std::to_string(positions.size()) + " teams");
    }
}

TeamList::Spans::Spans(const TeamList& forList, std::string_view text, std::size_t count)
    : text_(text), keyed_(forList.kind_ == ListKind::Sorted)
{
    // With the text within 32 bits here, the offsets stored by add() cannot be cut short.
    if (text.size() > kMaxTextBytes || count > maxRows())
        cannotInsert();
    rows_.reserve(count);
}

void TeamList::Spans::add(std::size_t offset, std::size_t length, bool ascii)
{
    if (length > kMaxNameBytes)
        errors::nameTooLong(kMaxNameBytes);
    // Testing the length against what is left avoids a sum that could wrap. In a text of 10 bytes,
    // offset 8 with length 3 throws, since only 2 remain.
    if (offset > text_.size() || length > text_.size() - offset)
        throw std::out_of_range("a name outside its text");
    Row row{0, static_cast<std::uint32_t>(offset), static_cast<std::uint32_t>(length), 0, 0, 0};
    if (keyed_) {
        const std::string_view name = text_.substr(offset, length);
        if (ascii) {
            // ASCII is valid UTF-8, so cp1252 rightly stays 0 and the validation is skipped.
            detail::setFirstKey(row, name, true);
        } else {
            makeKey(row, name);
        }
    }
    rows_.push_back(row);
    live_ += length;
}

void TeamList::adopt(std::string&& text, Spans&& spans)
{
    // The buffer itself is compared, not its content: the text must not have been moved or resized
    // since the spans were made.
    if (spans.text_.data() != text.data() || spans.text_.size() != text.size())
        throw std::invalid_argument("spans of another text");
    // The count given to the constructor only reserves room, so the real number of rows is tested
    // again.
    if (spans.rows_.size() > maxRows())
        cannotInsert();
    auto rows = std::make_shared<std::vector<Row>>(std::move(spans.rows_));
    if (kind_ == ListKind::Sorted && !rows->empty()) {
        if (!spans.keyed_)
            for (Row& row : *rows)
                makeKey(row, std::string_view(text).substr(row.offset, row.length));
        detail::sortRows(std::string_view(text), rows->data(), rows->data() + rows->size());
    }
    // Moving a short string may change its address, but rows hold offsets and stay right. The sort
    // above needed the text still in place.
    auto owned = std::make_shared<std::string>(std::move(text));
    install(std::move(owned), std::move(rows), spans.live_);
}

void TeamList::install(Text text, Rows rows, std::size_t liveBytes)
{
    // Only pointers change here, nothing that can fail. The observer sees the
    // old list until the reset.
    if (observer_)
        observer_->aboutToReset();
    // Empty content is stored as null pointers, whatever was passed in.
    if (!rows || rows->empty()) {
        text.reset();
        rows.reset();
        liveBytes = 0;
    }
    // After the swaps the parameters hold the old text and rows, which are let go on return, after
    // resetDone().
    text_.swap(text);
    rows_.swap(rows);
    liveBytes_ = liveBytes;
    if (observer_)
        observer_->resetDone();
}

}  // namespace league
