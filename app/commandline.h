// SPDX-License-Identifier: GPL-3.0-or-later
// The program's own command line: a league file to start with, --help and
// --version. Read before anything else starts, so that none of it needs a
// display; Qt is given no argument at all.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace app {

struct CommandLine {
    enum class Action { Run, Help, Version, Fail };
    Action action = Action::Run;
    // The league to start with, bytes as given; none for the default one.
    std::optional<std::string> league;
    // For Fail: one line that names what was wrong.
    std::string error;
};

CommandLine parseCommandLine(int argc, const char* const* argv);

// The name the program was started under, for its messages.
std::string programName(int argc, const char* const* argv);
std::string usageText(std::string_view program);
std::string versionText();

}  // namespace app
