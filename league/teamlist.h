// SPDX-License-Identifier: GPL-3.0-or-later
// Team lists: a league held in memory, in file order or kept sorted.
//
// Names are bytes and stay bytes. A list keeps every name in one buffer and
// orders small fixed-size row records, so a league of a million clubs costs
// little more than the file itself. Two lists may share the buffer, and while
// they hold the same rows the rows too: each copies only what it changes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace league {

using TeamName = std::string;

// The longest name a list accepts, in bytes. Every reader takes names into
// room for 4096 bytes with the terminating NUL, so nothing longer fits.
inline constexpr std::size_t kMaxNameBytes = 4095;

// Throws LeagueError unless a league file can hold the name and read it
// back as itself: at most kMaxNameBytes, and no CR, LF or NUL.
void checkTeamName(std::string_view name);

enum class ListKind {
    Sorted,  // every name at its place, alphabetically, ignoring case
    Plain,   // names stay in the order they were added
};

class TeamList;

// Told about every change, so a view can follow the list without copying it.
// A load or a clear is one reset: the view redraws once. Either side may be
// destroyed first: each unhooks itself from the other.
class TeamListObserver {
public:
    virtual ~TeamListObserver();
    virtual void aboutToReset() {}
    virtual void resetDone() {}
    virtual void aboutToInsert(std::size_t /*row*/) {}
    virtual void insertDone(std::size_t /*row*/) {}
    virtual void aboutToRemove(std::size_t /*row*/) {}
    virtual void removeDone(std::size_t /*row*/) {}
    // The list is being destroyed: forget it, never call it again.
    virtual void listGone() {}

private:
    friend class TeamList;
    TeamList* observed_ = nullptr;
};

class TeamList {
public:
    explicit TeamList(ListKind kind);
    ~TeamList();
    TeamList(const TeamList&) = delete;
    TeamList& operator=(const TeamList&) = delete;

    ListKind kind() const { return kind_; }
    std::size_t count() const { return rows_ ? rows_->size() : 0; }
    // The name at a position in the list's own order; valid until the next
    // change. A position past the end throws std::out_of_range, as remove() does.
    std::string_view get(std::size_t position) const;
    // Calls f(name) for every name in the list's order, until f returns
    // false; false then. The way to walk a whole list: no bounds check and
    // no lookup a name.
    template <class F>
    bool forEachName(F&& f) const
    {
        if (!rows_)
            return true;
        for (const Row& row : *rows_)
            if (!f(view(row)))
                return false;
        return true;
    }

    // A sorted list's rows that hold exactly these bytes, as [first, end):
    // its copies of a name stand side by side, and a search by the list's
    // own order finds them in a few dozen comparisons. Empty where the name
    // is not in the list; a plain list, which keeps no order, throws
    // std::logic_error.
    std::pair<std::size_t, std::size_t> equalRange(std::string_view name) const;

    // Throws LeagueError("Unable to insert a line") when the list cannot take
    // another row, LeagueError naming the limit for a name over kMaxNameBytes,
    // and LeagueError for a name holding CR, LF or NUL, which no league file
    // can hold. Returns the position the name landed at.
    std::size_t add(std::string_view name);
    void clear();
    void remove(std::size_t position);

    // Shows exactly what `other` holds, sharing its names and rows until
    // either list changes (one reset). Allocates nothing, so it cannot run
    // out of memory. A sorted list shares only another sorted list's rows.
    void shareFrom(const TeamList& other);
    // Takes over everything `other` holds and leaves it empty (one reset
    // each); allocates nothing either.
    void take(TeamList& other);
    // Replaces the content with the rows at `positions` of `source`, in
    // their order in `source` (one reset), sharing its names. All or
    // nothing: "Unable to insert a line" when there are too many rows,
    // OutOfMemoryError("Not enough memory to select ...") when memory runs out.
    void assignRows(const TeamList& source, const std::vector<std::size_t>& positions);

    class Spans;
    // Takes `text` and the names cut from it as the whole new content (one
    // reset), keeping the buffer itself instead of copying the names: the
    // loader's way in. "Unable to insert a line" when the rows would not
    // fit, std::invalid_argument for spans made for another text; lets
    // std::bad_alloc through.
    void adopt(std::string&& text, Spans&& spans);

    // One observer at a time; null unhooks it.
    void setObserver(TeamListObserver* observer);

    // The most rows a list holds: views address rows with a signed 32-bit int.
    static std::size_t maxRows();

private:
    // 16 bytes: a one-byte name costs its row and its line of the file.
    struct Row {
        std::uint64_t key;     // sorted lists: the first folded bytes (detail::foldedChunk)
        std::uint32_t offset;  // into the text
        std::uint32_t length : 12;
        std::uint32_t cp1252 : 1;  // not valid UTF-8, so compared as Windows-1252 (sorted lists)
        // Where the sort stands in the name, while it sorts; nothing after.
        std::uint32_t cursor : 12;
        std::uint32_t taken : 3;
    };
    using Text = std::shared_ptr<std::string>;
    using Rows = std::shared_ptr<std::vector<Row>>;

    static Row rowFor(std::string_view name, std::size_t offset, ListKind kind);
    static void makeKey(Row& row, std::string_view name);
    bool less(const Row& a, const Row& b) const;
    const std::string& text() const;
    std::string_view view(const Row& r) const { return {text_->data() + r.offset, r.length}; }
    std::size_t textSize() const { return text_ ? text_->size() : 0; }
    void checkRoom(std::size_t extraRows, std::size_t extraBytes) const;
    void install(Text text, Rows rows, std::size_t liveBytes);
    // Rows and text of this list alone, so they may change.
    void ownRows();
    void compact(std::size_t extraBytes);

    ListKind kind_;
    Text text_;                  // null when empty; may be shared with other lists
    Rows rows_;                  // likewise
    std::size_t liveBytes_ = 0;  // bytes of the text that rows refer to; the rest is free
    TeamListObserver* observer_ = nullptr;
};

// A league text cut into names: where each one starts and how long it is,
// in order. The file format decides the cut (leaguefile.cpp); the list takes
// text and spans whole with adopt(). Each span is already the row it
// becomes, with its key when made for a sorted list, so adopting allocates
// nothing more and reads no name again.
class TeamList::Spans {
public:
    // Room for `count` names of `text`, the buffer adopt() will take, and of
    // no other. "Unable to insert a line" when no list could hold them.
    Spans(const TeamList& forList, std::string_view text, std::size_t count);

    // The next name. ascii: the cutter saw that every byte of it is below
    // 0x80, so it need not be read again to learn its encoding. A name over
    // kMaxNameBytes throws LeagueError naming the limit.
    void add(std::size_t offset, std::size_t length, bool ascii);
    std::size_t size() const { return rows_.size(); }

private:
    friend class TeamList;
    std::string_view text_;
    bool keyed_;
    std::vector<Row> rows_;
    std::size_t live_ = 0;
};

}  // namespace league
