// SPDX-License-Identifier: GPL-3.0-or-later
// The errors of file and list operations, and their texts, each written once.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>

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

}  // namespace league

namespace league::errors {

[[noreturn]] inline void cannotOpen(const std::string& fileName)
{
    throw LeagueError("Cannot open file " + fileName);
}

[[noreturn]] inline void cannotCreate(const std::string& fileName)
{
    throw LeagueError("Cannot create file " + fileName);
}

[[noreturn]] inline void writeError()
{
    throw LeagueError("Stream write error");
}

// A save's failures that the user can act on, each naming its cause.
[[noreturn]] inline void noRoom(const std::string& fileName)
{
    throw LeagueError("Stream write error: not enough room on the disk for " + fileName);
}

[[noreturn]] inline void overFileSizeLimit(const std::string& fileName)
{
    throw LeagueError("Stream write error: " + fileName + " is larger than the file size limit");
}

[[noreturn]] inline void anotherProgramSaving(const std::string& fileName)
{
    throw LeagueError("Cannot create file " + fileName + ": another program is saving it");
}

// `folders`: every folder tried, in order.
[[noreturn]] inline void noFolderForCopy(const std::string& fileName, const std::string& folders)
{
    throw LeagueError("Cannot create file " + fileName + ": no copy of the old league can be made in " + folders);
}

[[noreturn]] inline void leagueTooLarge(const std::string& fileName, std::size_t maxBytes)
{
    throw LeagueError("League file " + fileName + " is larger than " + std::to_string(maxBytes >> 20) +
                      " MiB, the largest league this program loads");
}

[[noreturn]] inline void tooManyNames(const std::string& fileName, std::size_t maxNames)
{
    throw LeagueError("League file " + fileName + " holds more than " + std::to_string(maxNames) +
                      " names, the most this program loads");
}

[[noreturn]] inline void outOfMemoryFor(const std::string& what)
{
    throw OutOfMemoryError("Not enough memory to " + what);
}

[[noreturn]] inline void outOfMemory(const std::string& fileName)
{
    outOfMemoryFor("load " + fileName);
}

// A position past the end of a list: a programming error, not the user's.
[[noreturn]] inline void indexOutOfBounds()
{
    throw std::out_of_range("List index out of bounds");
}

[[noreturn]] inline void cannotInsert()
{
    throw LeagueError("Unable to insert a line");
}

[[noreturn]] inline void nameTooLong(std::size_t maxBytes)
{
    throw LeagueError("Team name is longer than " + std::to_string(maxBytes) + " bytes");
}

// A name must read back as itself: a break would split it in two, a NUL end
// the file.
[[noreturn]] inline void nameHasBreak()
{
    throw LeagueError("Team name contains a line break or a NUL character");
}

[[noreturn]] inline void lineTooLong(std::size_t line, const std::string& fileName, std::size_t maxBytes)
{
    throw LeagueError("Line " + std::to_string(line) + " of " + fileName + " is longer than " +
                      std::to_string(maxBytes) + " bytes");
}

// What a platform reader says of a file over the caller's limit; the loader
// turns it into leagueTooLarge.
inline std::string fileTooLargeText(const std::string& fileName, std::size_t maxBytes)
{
    return "File " + fileName + " is larger than " + std::to_string(maxBytes) + " bytes";
}

// An in-place save failed and the old content could not be put back either:
// it is whole in the copy, and the user must know where.
[[noreturn]] inline void writeErrorCopyKept(const std::string& copy)
{
    throw LeagueError("Stream write error. The old league is kept in " + copy);
}

}  // namespace league::errors
