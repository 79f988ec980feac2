// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/commandline.h"

#include "version.h"

namespace app {

namespace {

// Turns the argument array into a CommandLine that says whether to run, show a text or report a
// mistake, and builds those texts. Nothing here prints or exits: main acts on the returned action
// and joins program name, error and usage itself. A mistake starts from a fresh CommandLine, so a
// league read earlier is dropped from the answer.
CommandLine failing(std::string error)
{
    CommandLine line;
    line.action = CommandLine::Action::Fail;
    line.error = std::move(error);
    return line;
}

}  // namespace

// In order, as getopt would: the first of --help, --version or a mistake
// decides. "--" ends the options, so a league named "-x.lea" can be given;
// "-" alone is a file name, as it is to most programs.
CommandLine parseCommandLine(int argc, const char* const* argv)
{
    CommandLine line;
    bool options = true;
    for (int i = 1; i < argc; ++i) {
        // A null entry becomes an empty argument, as a string_view must not be built from a null
        // pointer.
        const std::string_view arg = argv[i] ? argv[i] : "";
        if (options && arg == "--") {
            options = false;
            continue;
        }
        if (options && arg.size() > 1 && arg.front() == '-') {
            if (arg == "--help" || arg == "-h") {
                line.action = CommandLine::Action::Help;
                return line;
            }
            if (arg == "--version") {
                line.action = CommandLine::Action::Version;
                return line;
            }
            return failing("unknown option '" + std::string(arg) + "'");
        }
        // Asks whether a league was given, not whether its name has text: an empty first argument
        // also uses up the one place.
        if (line.league)
            return failing("one league at a time: '" + std::string(arg) + "' is one too many");
        line.league = std::string(arg);
    }
    return line;
}

std::string programName(int argc, const char* const* argv)
{
    if (argc < 1 || !argv[0] || !*argv[0])
        return "teampicker";
    const std::string_view path = argv[0];
    // Cuts at the last separator of either kind: "/usr/bin/picker" gives "picker", and a name
    // without one stays whole.
    const std::size_t slash = path.find_last_of("/\\");
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string usageText(std::string_view program)
{
    const std::string name(program);
    return "Usage: " + name + " [LEAGUE]\n" +
           "Shares out the clubs of a league among players at random.\n"
           "\n"
           "Starts with the league file LEAGUE (a .lea file) loaded into both lists;\n"
           "without one, with \"belgium first division.lea\" from the current folder.\n"
           "\n"
           "  -h, --help     show this help and exit\n"
           "      --version  show the version and exit\n"
           "\n"
           "Exit status: 0, or 2 when the command line is wrong.\n";
}

std::string versionText()
{
    // The macro has to be a string literal, since it is joined to its neighbours at compile time.
    return "Veldor Team Picker " TEAMPICKER_VERSION "\n";
}

}  // namespace app
