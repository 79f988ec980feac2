// SPDX-License-Identifier: GPL-3.0-or-later
// What every benchmark of this program shares: the generated leagues, where
// they live, and the programs the start-up figures compare.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace bench {

inline constexpr std::size_t kSizes[] = {1'000, 10'000, 100'000, 1'000'000};
inline constexpr std::size_t kLargest = 1'000'000;
inline constexpr std::size_t kDrawSmall = 16;
// The league of one-byte names: "a" CR LF, 100 MB of it.
inline constexpr std::size_t kOneByteNames = 33'333'333;

struct Setup {
    std::string folder;    // generated league files and scratch space
    std::string self;      // this executable, run again for the memory figures
    std::string program;   // the real program
    std::string minimal;   // the one-empty-window Qt program
    std::string defaults;  // the folder holding the default league and readme.txt
};

Setup& setup();

// Writes league files of every size (and kDrawSmall, and an empty one), each
// also as the default league of a folder of its own.
void prepareLeagues();
std::string leagueFile(std::size_t names);  // 0: the empty league
std::string leagueFolder(std::size_t names);
std::string oneByteFolder();
std::size_t fileBytes(std::size_t names);

void registerCoreBenchmarks();
void registerWindowBenchmarks();
void registerHelpBenchmarks();
// Times the editor's Save of the largest league against cp and cp + fsync
// of its file, and prints the row.
void printSaveFigures();

// Bodies of the child processes whose peak memory the summary reports. The
// window child saves a picture of the window when given a file name.
int loadChild(const std::string& file);
int windowChild(int& argc, char** argv, const std::string& folder, const std::string& picture = {});

// Start-up to the first shown window, at most this times the one-line window.
inline constexpr double kStartupTarget = 1.15;

struct StartupFigures {
    // Seconds to the first shown window, per run: the real program, the
    // minimal one, and the minimal one with one line of text.
    std::vector<double> program, minimal, minimalText;
    std::string problem;  // why nothing was measured, if so
};
// Runs the minimal program, the same with text, and the real program in
// turn, `runs` times each, under the X display in DISPLAY.
StartupFigures measureStartup(int runs);

}  // namespace bench
