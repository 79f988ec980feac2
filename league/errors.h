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

[[noreturn]] inline void outOfMemory(const std::string& fileName)
{
    throw OutOfMemoryError("Not enough memory to load " + fileName);
}

[[noreturn]] inline void cannotInsert() { throw LeagueError("Unable to insert a line"); }

}  // namespace league::errors
