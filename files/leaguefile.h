// SPDX-License-Identifier: GPL-3.0-or-later
// League files: one team name per line, plain bytes, CR LF after every name.
#pragma once

#include "files/platform.h"
#include "league/errors.h"
#include "league/teamlist.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace league {

// The largest league a load takes. A real league is a few kilobytes; these
// bound what a mistaken or hostile file can cost. Each name costs a list a
// 16-byte row besides its bytes, and the main window holds a league in two
// lists, so at the limits a load needs about 256 MiB of text and 1 GiB of
// rows a list: within reach of an ordinary desktop, far below the 4 GiB of
// text and 2^31 rows the lists can address. A larger file is refused before
// anything is allocated for it.
inline constexpr std::size_t kMaxLeagueBytes = std::size_t{256} * 1024 * 1024;
inline constexpr std::size_t kMaxLeagueNames = std::size_t{64} * 1024 * 1024;

// Read form: text ends at the first NUL; CR LF, a lone CR and a lone LF are
// each one break; text after the last break is the last name; a trailing
// break gives no extra empty name. The views point into `bytes`.
std::vector<std::string_view> splitLeague(std::string_view bytes);

// Written form, the one saveLeague writes: every name followed by CR LF; an
// empty list is 0 bytes. LeagueError("Team name contains a line break or a
// NUL character") for a name that would not read back as itself.
std::string formatLeague(const TeamList& list);

// Replaces the list's content with the file's names. Nothing changes when it
// fails: "Cannot open file <name>" when the file cannot be opened (missing,
// a folder, no access, held by another program, not a regular file), a
// message naming the file and the limit when it has more than
// kMaxLeagueBytes bytes or kMaxLeagueNames names, or a message naming the
// file and the line when a name is longer than kMaxNameBytes; and
// OutOfMemoryError("Not enough memory to load <name>"). The list's buffer
// is the size of the text (up to the first NUL), not of the file.
void loadLeague(TeamList& list, const std::string& fileName);

// Writes the list atomically: the old file stays as it was unless the whole
// new content reached the disk (see platform::replaceFile). Refused before
// anything is written when a name could not be read back as itself (CR, LF,
// NUL, over kMaxNameBytes) or the file would be past the load limits.
// "Cannot create file <name>" when the file cannot be created or another
// program holds it; "Stream write error" when a write fails part way, each
// with its cause where it is known (see platform::replaceFile). The list
// never changes.
void saveLeague(const TeamList& list, const std::string& fileName);

// Copies of the league's old content that saves in place left behind when
// they were killed or could not put it back, the oldest first; a save never
// removes one it did not make.
using platform::LeftoverCopy;
std::vector<LeftoverCopy> leftoverCopies(const std::string& fileName);

}  // namespace league
