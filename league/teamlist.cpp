#include "league/teamlist.h"

#include "league/collation.h"
#include "league/errors.h"
#include "league/leaguefile.h"
#include "league/linesplit.h"

#include <algorithm>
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

// Sorts rows by their keys, then each run of equal keys by the next eight
// folded bytes, and so on: most of the work is integer compares on the rows
// themselves, not string compares that chase names through the buffer. Runs
// that still tie after a few chunks, or whose names have ended, get the full
// comparison. Keys are restored to the first chunk on the way out.
template <class Row, class FullLess>
void sortByChunks(std::string_view text, Row* first, Row* last, std::size_t chunk, const FullLess& fullLess)
{
    constexpr std::size_t kMaxChunk = 8;
    std::sort(first, last, [](const Row& a, const Row& b) { return a.key < b.key; });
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

std::string_view TeamList::get(std::size_t position) const
{
    if (position >= rows_.size())
        throw std::out_of_range("List index out of bounds");
    return view(rows_[position]);
}

void TeamList::checkRoom(std::size_t extraRows, std::size_t extraBytes) const
{
    if (extraRows > maxRows() - rows_.size() || extraBytes > kMaxTextBytes - text_.size())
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
    return rowLess(text_, a, b);
}

TeamList::Row TeamList::rowFor(std::string_view name, std::size_t offset)
{
    static_assert(sizeof(Row) == 16, "a million rows should cost 16 MB");
    const bool utf8 = detail::isValidUtf8(name);
    return Row{detail::chunkKey(name, utf8, 0), static_cast<std::uint32_t>(offset),
               static_cast<std::uint32_t>(name.size()), utf8 ? 0u : 1u};
}

TeamList::Row TeamList::makeRow(std::string_view name)
{
    const Row row = rowFor(name, text_.size());
    text_.append(name);
    return row;
}

std::size_t TeamList::add(std::string_view name)
{
    if (name.size() > kMaxNameBytes)
        nameTooLong();
    checkRoom(1, 0);

    Row row{};
    std::size_t position = 0;
    try {
        // The name may be a view into this very list (add(list.get(i))); keep
        // it alive across a reallocation of text_.
        std::string own;
        const std::less<const char*> before;
        if (!before(name.data(), text_.data()) && before(name.data(), text_.data() + text_.size())) {
            own.assign(name);
            name = own;
        }
        // Space freed by remove() is taken back when text_ would grow anyway.
        const std::size_t freeBytes = text_.size() - liveBytes_;
        const bool overflows = name.size() > kMaxTextBytes - text_.size();
        const bool grows = text_.size() + name.size() > text_.capacity();
        if ((overflows && freeBytes > 0) || (grows && freeBytes > liveBytes_))
            compact(name.size());
        checkRoom(1, name.size());

        // Room first, so that nothing can fail between the observer's two calls.
        if (rows_.size() == rows_.capacity())
            rows_.reserve(std::min(maxRows(), std::max<std::size_t>(16, rows_.size() + rows_.size() / 2)));
        row = makeRow(name);
        if (kind_ == ListKind::Plain) {
            position = rows_.size();
        } else {
            auto at = std::upper_bound(rows_.begin(), rows_.end(), row,
                                       [this](const Row& a, const Row& b) { return less(a, b); });
            position = static_cast<std::size_t>(at - rows_.begin());
        }
    } catch (const std::bad_alloc&) {
        cannotInsert();
    }

    if (observer_)
        observer_->aboutToInsert(position);
    rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(position), row);
    liveBytes_ += row.length;
    if (observer_)
        observer_->insertDone(position);
    return position;
}

void TeamList::compact(std::size_t extraBytes)
{
    std::string text;
    text.reserve(std::min(kMaxTextBytes, liveBytes_ + std::max(extraBytes, liveBytes_ / 2)));
    for (Row& row : rows_) {
        const std::string_view name = view(row);
        row.offset = static_cast<std::uint32_t>(text.size());
        text.append(name);
    }
    text_.swap(text);
}

void TeamList::clear()
{
    if (observer_)
        observer_->aboutToReset();
    std::string().swap(text_);
    std::vector<Row>().swap(rows_);
    liveBytes_ = 0;
    if (observer_)
        observer_->resetDone();
}

void TeamList::remove(std::size_t position)
{
    if (position >= rows_.size())
        throw std::out_of_range("List index out of bounds");
    if (observer_)
        observer_->aboutToRemove(position);
    liveBytes_ -= rows_[position].length;
    rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(position));
    if (rows_.empty()) {
        text_.clear();
        liveBytes_ = 0;
    }
    if (observer_)
        observer_->removeDone(position);
}

void TeamList::assign(const std::vector<std::string_view>& names)
{
    std::size_t total = 0;
    for (const std::string_view name : names) {
        if (name.size() > kMaxNameBytes)
            nameTooLong();
        total += name.size();
    }
    if (names.size() > maxRows() || total > kMaxTextBytes)
        cannotInsert();

    try {
        std::string text;
        text.reserve(total);
        std::vector<Row> rows;
        rows.reserve(names.size());
        for (const std::string_view name : names) {
            rows.push_back(rowFor(name, text.size()));
            text.append(name);
        }
        install(std::move(text), std::move(rows), total);
    } catch (const std::bad_alloc&) {
        cannotInsert();
    }
}

std::size_t TeamList::adoptText(std::string& bytes)
{
    const std::string_view text = detail::leagueText(bytes);
    if (text.size() > kMaxTextBytes)
        cannotInsert();
    const std::size_t count = detail::countNames(text);
    if (count > maxRows())
        cannotInsert();

    std::vector<Row> rows;
    try {
        rows.reserve(count);
    } catch (const std::bad_alloc&) {
        cannotInsert();
    }
    std::size_t tooLongLine = 0;
    std::size_t live = 0;
    detail::forEachName(text, [&](std::size_t offset, std::size_t length) {
        if (length > kMaxNameBytes) {
            tooLongLine = rows.size() + 1;
            return false;
        }
        rows.push_back(rowFor(text.substr(offset, length), offset));
        live += length;
        return true;
    });
    if (tooLongLine != 0)
        return tooLongLine;

    bytes.resize(text.size());
    install(std::move(bytes), std::move(rows), live);
    return 0;
}

void TeamList::install(std::string&& text, std::vector<Row>&& rows, std::size_t liveBytes)
{
    // Sort before telling anyone: the observer sees the old list until the reset.
    if (kind_ == ListKind::Sorted && !rows.empty())
        sortByChunks(std::string_view(text), rows.data(), rows.data() + rows.size(), 0,
                     [&text](const Row& a, const Row& b) { return rowLess(text, a, b); });
    if (observer_)
        observer_->aboutToReset();
    text_.swap(text);
    rows_.swap(rows);
    liveBytes_ = liveBytes;
    if (observer_)
        observer_->resetDone();
}

}  // namespace league
