// SPDX-License-Identifier: GPL-3.0-or-later
// Every platform-specific line of file access lives behind these two calls.
#pragma once

#include "league/errors.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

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

// What a save writes, handed out in pieces so that no whole copy of it is
// held in memory. `produce` calls `write` with each piece in order, and
// returns false as soon as a write did; it may be run more than once. It
// throws LeagueError, before handing on the piece, when the content cannot
// be written as it is: the atomic replace then takes its new file away, and
// a rewrite in place runs it once without writing before it touches the old
// file.
struct Content {
    std::uint64_t size = 0;
    std::function<bool(const std::function<bool(std::string_view)>& write)> produce;
};

// Opens the file as a shell redirect would, so that the system's link
// protections apply, then writes the content to a temporary file in the
// file's real folder, syncs it and renames it over the file. A replaced
// file keeps its owner, group, mode, ACL and extended attributes; where the
// temporary file cannot be given all of them (another owner, a folder we
// may not write, more than one hard link, an attribute that is not copied,
// attribute flags, a bind mount) the file is rewritten in place instead,
// with a whole copy of the old content kept until the new one is on disk:
// on a failure the old content is put back. Access is never widened, and a
// failed save leaves no new file behind, and temporary files of this
// league's saves that were killed are removed. A lock another program holds
// is waited for briefly, and a file replaced meanwhile is opened again.
// Throws LeagueError("Cannot create file <name>"), with the cause where it
// is known (another program saving it, no folder for the copy), "Stream
// write error", with the cause where it is known (no room on the disk, the
// file size limit), or, when even the old content could not be put back, a
// message naming the copy that holds it.
void replaceFile(const std::string& fileName, const Content& content);

// A whole copy of a league's old content that a save in place left behind:
// the save was killed, or failed and could not put the old content back.
// Looked for beside the league and in the private folders a save keeps
// copies in; a copy that a running save still holds is none.
struct LeftoverCopy {
    std::string path;
    std::uint64_t size = 0;
    std::int64_t modified = 0;  // seconds since 1970, UTC
};
std::vector<LeftoverCopy> leftoverCopies(const std::string& fileName);

}  // namespace league::platform
