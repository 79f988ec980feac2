/*
 * Converts between league text and names, and moves a TeamList to and from a file. Loading cuts
 * the bytes at the first NUL, counts the names, checks the limits and hands the buffer with its
 * spans to the list last. Saving builds the whole text in memory before the file is replaced.
 */
#include "league/leaguefile.h"

#include "league/errors.h"

#include "league/linesplit.h"
#include "league/platform.h"

#include <new>
#include <utility>

namespace league {

std::vector<std::string_view> splitLeague(std::string_view bytes)
{
    const std::string_view text = detail::leagueText(bytes);
    std::vector<std::string_view> names;
    // The count matches what forEachName yields, empty names included: "A", CR LF, "B" is one
    // break plus one, so 2.
    names.reserve(detail::countNames(text));
    detail::forEachName(text, [&](std::size_t offset, std::size_t length, bool) {
        names.push_back(text.substr(offset, length));
    });
    return names;
}

std::string formatLeague(const TeamList& list)
{
    // Names of 3 and 5 bytes need 5 + 7 = 12 bytes.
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
        // The spans are offsets into bytes, so its content must not change before adopt.
        TeamList::Spans spans(list, bytes, count);
        std::size_t line = 0;
        detail::forEachName(bytes, [&](std::size_t offset, std::size_t length, bool ascii) {
            ++line;
            if (length > kMaxNameBytes)
                throw LeagueError("Line " + std::to_string(line) + " of " + fileName + " is longer than " +
                                  std::to_string(kMaxNameBytes) + " bytes");
            spans.add(offset, length, ascii);
        });
        // Reached only when every name passed the length check.
        list.adopt(std::move(bytes), std::move(spans));
    } catch (const platform::FileTooLarge&) {
        // Other LeagueErrors, such as tooManyNames, pass both handlers unchanged.
        errors::leagueTooLarge(fileName, kMaxLeagueBytes);
    } catch (const std::bad_alloc&) {
        errors::outOfMemory(fileName);
    }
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
    // Outside the try, so its errors keep their own texts.
    platform::replaceFile(fileName, bytes);
}

}  // namespace league
