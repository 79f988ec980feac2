// SPDX-License-Identifier: GPL-3.0-or-later
// The program's command line, read before Qt or a display is involved.
#include "app/commandline.h"

#include "version.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Action = app::CommandLine::Action;

// The cases list just what a user types, so the program's own path is put in front here as
// argv[0]. The vector is a copy, which leaves the table untouched. Unlike a real argv it has no
// closing nullptr, so parseCommandLine has to go by the count.
app::CommandLine parse(std::vector<const char*> args)
{
    args.insert(args.begin(), "/usr/bin/teampicker");
    return app::parseCommandLine(static_cast<int>(args.size()), args.data());
}

struct Case {
    const char* name;
    std::vector<const char*> args;
    Action action;
    // nullptr and "" are different cases: no league named against a league with an empty name.
    // Compared for Run alone.
    const char* league;  // nullptr: the default league
    const char* error;   // for Fail
};

// clang-format off
const Case kCases[] = {
    {"nothing",                  {},                             Action::Run,     nullptr,            ""},
    {"a league",                 {"north.lea"},                  Action::Run,     "north.lea",        ""},
    {"a path with blanks",       {"/home/a/My leagues/x y.lea"}, Action::Run,     "/home/a/My leagues/x y.lea", ""},
    {"bytes that are not UTF-8", {"caf\xe9.lea"},                Action::Run,     "caf\xe9.lea",      ""},
    {"a lone dash is a name",    {"-"},                          Action::Run,     "-",                ""},
    {"after --, a dash name",    {"--", "-x.lea"},               Action::Run,     "-x.lea",           ""},
    {"-- alone",                 {"--"},                         Action::Run,     nullptr,            ""},
    {"an empty name",            {""},                           Action::Run,     "",                 ""},
    {"--help",                   {"--help"},                     Action::Help,    nullptr,            ""},
    {"-h",                       {"-h"},                         Action::Help,    nullptr,            ""},
    {"--help after a league",    {"a.lea", "--help"},            Action::Help,    nullptr,            ""},
    {"--version",                {"--version"},                  Action::Version, nullptr,            ""},
    {"first of the two wins",    {"--version", "--help"},        Action::Version, nullptr,            ""},
    {"--help after --",          {"--", "--help"},               Action::Run,     "--help",           ""},
    {"unknown long option",      {"--verbose"},                  Action::Fail,    nullptr,            "unknown option '--verbose'"},
    {"an option with a value",   {"--help=all"},                 Action::Fail,    nullptr,            "unknown option '--help=all'"},
    {"Qt's own options",         {"-platform", "offscreen"},     Action::Fail,    nullptr,            "unknown option '-platform'"},
    {"a mistake before --help",  {"-x", "--help"},               Action::Fail,    nullptr,            "unknown option '-x'"},
    {"two leagues",              {"a.lea", "b.lea"},             Action::Fail,    nullptr,            "one league at a time: 'b.lea' is one too many"},
};
// clang-format on

TEST(CommandLine, ReadsLeaguesAndOptionsInOrder)
{
    // The trace names the row in a failure message, since the rows share one test body.
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const app::CommandLine line = parse(c.args);
        EXPECT_EQ(line.action, c.action);
        // A league read before --help, as in "a.lea --help", has no bearing on the outcome, so
        // line.league is left unexamined unless the program is to run.
        if (c.action == Action::Run) {
            // ASSERT rather than EXPECT, because the next check dereferences the optional. A
            // mismatch here ends the test, and the rows after it are not tried.
            ASSERT_EQ(line.league.has_value(), c.league != nullptr);
            if (c.league) {
                EXPECT_EQ(*line.league, c.league);
            }
        }
        // Compared for each action: Run, Help and Version have to leave the error empty.
        EXPECT_EQ(line.error, c.error);
    }
}

TEST(CommandLine, TextsNameTheProgramAndTheBuildsVersion)
{
    // The folder is cut off: "/usr/bin/teampicker" gives "teampicker".
    const char* args[] = {"/usr/bin/teampicker", nullptr};
    EXPECT_EQ(app::programName(1, args), "teampicker");
    // A program can be started with no arguments at all, not even its own name. The count of 0
    // then has to lead to the fixed name without a read through args[0].
    const char* none[] = {nullptr};
    EXPECT_EQ(app::programName(0, none), "teampicker");
    EXPECT_EQ(app::versionText(), std::string("Veldor Team Picker ") + TEAMPICKER_VERSION + "\n");
    const std::string usage = app::usageText("teampicker");
    // Searching backwards from position 0 can match nowhere but at the start, so this is a prefix
    // test.
    EXPECT_EQ(usage.rfind("Usage: teampicker [LEAGUE]\n", 0), 0u) << usage;
    for (const char* option : {"--help", "--version"})
        EXPECT_NE(usage.find(option), std::string::npos) << option;
}

}  // namespace
