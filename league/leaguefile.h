// League files: one team name per line, plain bytes, CR LF after every name.
#pragma once

#include "league/teamlist.h"

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace league {

// The one error type of file and list operations; forms catch it or let the
// handler guard show it. what() is the text the user sees.
class LeagueError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A load that ran out of memory. Not a LeagueError: the file itself may be
// fine, so the forms, which drop a file that cannot be loaded without a
// word, let this one reach the unhandled-error box.
class OutOfMemoryError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Read form: text ends at the first NUL; CR LF, a lone CR and a lone LF are
// each one break; text after the last break is the last name; a trailing
// break gives no extra empty name. The views point into `bytes`.
std::vector<std::string_view> splitLeague(std::string_view bytes);

// Written form: every name followed by CR LF; an empty list is 0 bytes.
std::string formatLeague(const TeamList& list);

// Replaces the list's content with the file's names. Nothing changes when it
// fails: "Cannot open file <name>" when the file cannot be opened (missing,
// a folder, no access, held by another program), or a message naming the
// file and the line when a name is longer than kMaxNameBytes, and
// OutOfMemoryError("Not enough memory to load <name>").
void loadLeague(TeamList& list, const std::string& fileName);

// Writes the list atomically: the old file stays as it was unless the whole
// new content reached the disk. "Cannot create file <name>" when the file
// cannot be created or another program holds it; "Stream write error" when
// a write fails part way. The list never changes.
void saveLeague(const TeamList& list, const std::string& fileName);

}  // namespace league
