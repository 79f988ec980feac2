// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/leaguefile.h"

#include "league/errors.h"

#include "files/platform.h"
#include "league/linesplit.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <new>
#include <utility>

namespace league {

std::vector<std::string_view> splitLeague(std::string_view bytes)
{
    const std::string_view text = detail::leagueText(bytes);
    std::vector<std::string_view> names;
    names.reserve(detail::countNames(text));
    detail::forEachName(text, [&](std::size_t offset, std::size_t length, bool) {
        names.push_back(text.substr(offset, length));
    });
    return names;
}

void loadLeague(TeamList& list, const std::string& fileName)
{
    try {
        std::string bytes = platform::readWholeFile(fileName, kMaxLeagueBytes);
        // The list keeps this buffer: make it the text's size, not the file's
        // (a short league padded with NULs, a file that grew while read).
        bytes.resize(detail::leagueText(bytes).size());
        if (bytes.capacity() - bytes.size() > 4096)
            bytes.shrink_to_fit();
        // Counted before a row is allocated.
        const std::size_t count = detail::countNames(bytes);
        if (count > kMaxLeagueNames)
            errors::tooManyNames(fileName, kMaxLeagueNames);
        TeamList::Spans spans(list, bytes, count);
        std::size_t line = 0;
        detail::forEachName(bytes, [&](std::size_t offset, std::size_t length, bool ascii) {
            ++line;
            if (length > kMaxNameBytes)
                errors::lineTooLong(line, fileName, kMaxNameBytes);
            spans.add(offset, length, ascii);
        });
        list.adopt(std::move(bytes), std::move(spans));
    } catch (const platform::FileTooLarge&) {
        errors::leagueTooLarge(fileName, kMaxLeagueBytes);
    } catch (const std::bad_alloc&) {
        errors::outOfMemory(fileName);
    }
}

namespace {

// Every name of a piece ends in its own CR LF, so any other CR or LF, or a
// NUL, is a name that would not read back as itself. One counting pass over
// the piece, which the compiler does sixteen bytes at a time, instead of a
// search a name.
bool readsBack(std::string_view piece, std::size_t names)
{
    std::size_t cr = 0, lf = 0, nul = 0;
    for (const char c : piece) {
        cr += c == '\r';
        lf += c == '\n';
        nul += c == '\0';
    }
    return cr == names && lf == names && nul == 0;
}

// The written form, made in `buffer` and handed to `write` in pieces of
// about `piece` bytes, each checked to read back as the names it holds
// before it is handed on; `buffer` holds `piece` bytes and the longest name
// with its CR LF. False as soon as a write was.
bool writeLeague(const TeamList& list, char* buffer, std::size_t piece,
                 const std::function<bool(std::string_view)>& write)
{
    char* at = buffer;
    std::size_t names = 0;
    auto handOn = [&] {
        const std::string_view done(buffer, static_cast<std::size_t>(at - buffer));
        if (!readsBack(done, names))
            errors::nameHasBreak();
        at = buffer;
        names = 0;
        return write(done);
    };
    const bool all = list.forEachName([&](std::string_view name) {
        std::memcpy(at, name.data(), name.size());
        at += name.size();
        *at++ = '\r';
        *at++ = '\n';
        ++names;
        return static_cast<std::size_t>(at - buffer) < piece || handOn();
    });
    return all && (at == buffer || handOn());
}

}  // namespace

std::string formatLeague(const TeamList& list)
{
    std::size_t total = 0;
    list.forEachName([&total](std::string_view name) {
        total += name.size() + 2;
        return true;
    });
    // One piece, made in place.
    std::string out(total, '\0');
    writeLeague(list, out.data(), total, [](std::string_view) { return true; });
    return out;
}

void saveLeague(const TeamList& list, const std::string& fileName)
{
    // What can be known without writing, before a byte is written.
    const std::size_t count = list.count();
    if (count > kMaxLeagueNames)
        errors::tooManyNames(fileName, kMaxLeagueNames);
    std::uint64_t size = 0;
    list.forEachName([&size](std::string_view name) {
        if (name.size() > kMaxNameBytes)
            errors::nameTooLong(kMaxNameBytes);
        size += name.size() + 2;
        return true;
    });
    if (size > kMaxLeagueBytes)
        errors::leagueTooLarge(fileName, kMaxLeagueBytes);

    // Streamed from the list in pieces of about a megabyte, in the form
    // formatLeague gives: a league with a name that would not read back is
    // refused before the league itself is touched (see platform::Content).
    constexpr std::size_t kPiece = std::size_t{1} << 20;
    std::string buffer;
    try {
        buffer.resize(kPiece + kMaxNameBytes + 2);
        platform::Content content;
        content.size = size;
        content.produce = [&list, &buffer](const std::function<bool(std::string_view)>& write) {
            return writeLeague(list, buffer.data(), kPiece, write);
        };
        platform::replaceFile(fileName, content);
    } catch (const std::bad_alloc&) {
        // Only ever before the first byte is written: the old file stays as it was.
        errors::writeError();
    }
}

std::vector<LeftoverCopy> leftoverCopies(const std::string& fileName)
{
    return platform::leftoverCopies(fileName);
}

}  // namespace league
