// SPDX-License-Identifier: GPL-3.0-or-later
// Every platform-specific line of file access lives behind these two calls.
#pragma once

#include "league/errors.h"

#include <cstddef>
#include <string>

namespace league::platform {

// A file holds more than the caller's limit; nothing past limit + 1 bytes
// was read.
class FileTooLarge : public LeagueError {
public:
    using LeagueError::LeagueError;
};

// Reads the whole file while holding it exclusively ("no sharing"): a file
// another program holds is treated like one that cannot be opened, and so
// is anything but a regular file. Throws LeagueError("Cannot open file
// <name>"), or FileTooLarge when the file's size, or what reading it gives
// whatever its size says (a /proc file), is over `maxBytes`.
std::string readWholeFile(const std::string& fileName, std::size_t maxBytes);

// Writes `data` to a temporary file in the target's folder, flushes and
// syncs it, then renames it over the target. A replaced file keeps its
// owner, group, mode, ACL and extended attributes; where the temporary file
// cannot be given all of them (another owner, a folder we may not write,
// more than one hard link) the target is rewritten in place instead, after
// reserving room for the new content. Access is never widened. On any
// failure the temporary file is removed; an atomic replace leaves the
// target untouched, an in-place one fails before touching it when the disk
// is full. Throws LeagueError("Cannot create file <name>") or
// LeagueError("Stream write error").
void replaceFile(const std::string& fileName, const std::string& data);

}  // namespace league::platform
