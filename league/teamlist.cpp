#include "league/teamlist.h"

#include "league/collation.h"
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

[[noreturn]] void cannotInsert()
{
    throw LeagueError("Unable to insert a line");
}

[[noreturn]] void nameTooLong()
{
    throw LeagueError("Team name is longer than " + std::to_string(kMaxNameBytes) + " bytes");
}

}  // namespace

TeamList::TeamList(ListKind kind) : kind_(kind) {}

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
    return compareNames({text.data() + a.offset, a.length}, {text.data() + b.offset, b.length}) < 0;
}

bool TeamList::less(const Row& a, const Row& b) const
{
    return rowLess(text_, a, b);
}

TeamList::Row TeamList::makeRow(std::string_view name)
{
    Row row{detail::sortKey(name), static_cast<std::uint32_t>(text_.size()),
            static_cast<std::uint32_t>(name.size())};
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
            rows.push_back({detail::sortKey(name), static_cast<std::uint32_t>(text.size()),
                            static_cast<std::uint32_t>(name.size())});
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
        rows.push_back({detail::sortKey(text.substr(offset, length)), static_cast<std::uint32_t>(offset),
                        static_cast<std::uint32_t>(length)});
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
    if (kind_ == ListKind::Sorted)
        std::sort(rows.begin(), rows.end(), [&text](const Row& a, const Row& b) { return rowLess(text, a, b); });
    if (observer_)
        observer_->aboutToReset();
    text_.swap(text);
    rows_.swap(rows);
    liveBytes_ = liveBytes;
    if (observer_)
        observer_->resetDone();
}

}  // namespace league
