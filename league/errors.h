// SPDX-License-Identifier: GPL-3.0-or-later
// The error texts of file and list operations, each written once.
#pragma once

#include "league/leaguefile.h"

#include <string>

namespace league::errors {

[[noreturn]] inline void cannotOpen(const std::string& fileName)
{
    throw LeagueError("Cannot open file " + fileName);
}

[[noreturn]] inline void cannotCreate(const std::string& fileName)
{
    throw LeagueError("Cannot create file " + fileName);
}

[[noreturn]] inline void writeError() { throw LeagueError("Stream write error"); }

[[noreturn]] inline void leagueTooLarge(const std::string& fileName)
{
    throw LeagueError("League file " + fileName + " is larger than " + std::to_string(kMaxLeagueBytes >> 20) +
                      " MiB, the largest league this program loads");
}

[[noreturn]] inline void tooManyNames(const std::string& fileName)
{
    throw LeagueError("League file " + fileName + " holds more than " + std::to_string(kMaxLeagueNames) +
                      " names, the most this program loads");
}

[[noreturn]] inline void outOfMemory(const std::string& fileName)
{
    throw OutOfMemoryError("Not enough memory to load " + fileName);
}

[[noreturn]] inline void cannotInsert() { throw LeagueError("Unable to insert a line"); }

}  // namespace league::errors
