// SPDX-License-Identifier: GPL-3.0-or-later
// Every platform-specific line of file access lives behind these two calls.
#pragma once

#include <string>

namespace league::platform {

// Reads the whole file while holding it exclusively ("no sharing"): a file
// another program holds is treated like one that cannot be opened.
// Throws LeagueError("Cannot open file <name>").
std::string readWholeFile(const std::string& fileName);

// Writes `data` to a temporary file in the target's folder, flushes and
// syncs it, then renames it over the target, keeping the target's
// permissions. On any failure the temporary file is removed and the target
// is untouched. Throws LeagueError("Cannot create file <name>") or
// LeagueError("Stream write error").
void replaceFile(const std::string& fileName, const std::string& data);

}  // namespace league::platform
