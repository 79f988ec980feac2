// SPDX-License-Identifier: GPL-3.0-or-later
#include "league/leaguefile.h"

#include "league/errors.h"

#include "league/linesplit.h"
#include "league/platform.h"

#include <algorithm>
#include <new>
#include <utility>

namespace league {

std::vector<std::string_view> splitLeague(std::string_view bytes)
{
    const std::string_view text = detail::leagueText(bytes);
    std::vector<std::string_view> names;
    names.reserve(detail::countNames(text));
    detail::forEachName(text, [&](std::size_t offset, std::size_t length) {
        names.push_back(text.substr(offset, length));
        return true;
    });
    return names;
}

std::string formatLeague(const TeamList& list)
{
    std::size_t total = 0;
    for (std::size_t i = 0; i < list.count(); ++i)
        total += list.get(i).size() + 2;
    std::string out;
    out.reserve(total);
    for (std::size_t i = 0; i < list.count(); ++i) {
        out.append(list.get(i));
        out.append("\r\n");
    }
    return out;
}

namespace {

// No more than kMaxLeagueNames names, counted before a row is allocated. A
// name ends at a break, so a text with few break bytes needs no count.
void checkNameCount(std::string_view text, const std::string& fileName)
{
    if (text.size() < kMaxLeagueNames)
        return;
    const std::size_t breaks = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) +
                               static_cast<std::size_t>(std::count(text.begin(), text.end(), '\r'));
    if (breaks < kMaxLeagueNames)
        return;
    if (detail::countNames(text) > kMaxLeagueNames)
        errors::tooManyNames(fileName, kMaxLeagueNames);
}

}  // namespace

void loadLeague(TeamList& list, const std::string& fileName)
{
    std::size_t line = 0;
    try {
        std::string bytes = platform::readWholeFile(fileName, kMaxLeagueBytes);
        // The list keeps this buffer: make it the text's size, not the file's
        // (a short league padded with NULs, a file that grew while read).
        bytes.resize(detail::leagueText(bytes).size());
        if (bytes.capacity() - bytes.size() > 4096)
            bytes.shrink_to_fit();
        checkNameCount(bytes, fileName);
        line = list.adoptText(std::move(bytes));
    } catch (const platform::FileTooLarge&) {
        errors::leagueTooLarge(fileName, kMaxLeagueBytes);
    } catch (const std::bad_alloc&) {
        errors::outOfMemory(fileName);
    }
    if (line != 0)
        throw LeagueError("Line " + std::to_string(line) + " of " + fileName + " is longer than " +
                          std::to_string(kMaxNameBytes) + " bytes");
}

void saveLeague(const TeamList& list, const std::string& fileName)
{
    std::string bytes;
    try {
        bytes = formatLeague(list);
    } catch (const std::bad_alloc&) {
        // Nothing was written; the old file stays as it was.
        errors::writeError();
    }
    platform::replaceFile(fileName, bytes);
}

}  // namespace league
