// SPDX-License-Identifier: GPL-3.0-or-later
// The help window with the worst readme.txt it accepts: how long creating
// it takes (the start-up cost: the file is read and set into the box then),
// the first showing, and the CPU it uses while open and idle, the cursor
// blinking in the box.
#include "setup.h"

#include "files/helptext.h"
#include "forms/helppas.h"
#include "support/scriptedasker.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPlainTextEdit>
#include <QTimer>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

namespace bench {
namespace {

double cpuSeconds()
{
    timespec t{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

std::string readme(int kind)
{
    switch (kind) {
    case 0: {  // the most lines, the rest of the bytes spread over them
        std::string line(league::kHelpTextLimit / league::kHelpLinesLimit - 1, 'w');
        std::string s;
        for (std::size_t i = 0; i < league::kHelpLinesLimit; ++i)
            s += line + "\n";
        return s;
    }
    case 1: {  // lines of 4 KiB, as many as the bytes allow
        const std::size_t length = 4096;
        std::string s;
        while (s.size() + length + 2 <= league::kHelpTextLimit)
            s += std::string(length, 'w') + "\r\n";
        return s;
    }
    case 4:  // one line as long as the file may be, words and blanks
    {
        std::string s;
        while (s.size() + 8 <= league::kHelpTextLimit)
            s += "wwwwwww ";
        return s;
    }
    case 2:  // the most lines, all empty
        return std::string(league::kHelpLinesLimit, '\n');
    default: {  // the readme the program ships
        std::ifstream in(setup().defaults + "/readme.txt", std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    }
}

void helpWindow(benchmark::State& state)
{
    const std::string folder = setup().folder + "/help";
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "/readme.txt", std::ios::binary) << readme(static_cast<int>(state.range(0)));
    const std::string previous = std::filesystem::current_path().string();
    std::filesystem::current_path(folder);

    double showMs = 0;
    double idleCpu = 0;
    std::size_t boxes = 0;
    for (auto _ : state) {
        ScriptedAsker asker;
        auto help = std::make_unique<THelp>(asker);  // timed: what start-up pays
        state.PauseTiming();
        boxes += asker.boxRequests.size();
        QElapsedTimer shown;
        shown.start();
        help->show();
        help->findChild<QPlainTextEdit*>(QStringLiteral("Memo1"))->setFocus();
        help->activateWindow();
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        help->repaint();
        showMs += static_cast<double>(shown.nsecsElapsed()) / 1e6;
        // Two seconds open and idle: four blinks of the cursor.
        const double before = cpuSeconds();
        QEventLoop idle;
        QTimer::singleShot(2000, &idle, &QEventLoop::quit);
        idle.exec();
        idleCpu += (cpuSeconds() - before) / 2.0;
        help.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    std::filesystem::current_path(previous);
    if (boxes != 0)
        state.SkipWithError("the readme was refused");
    const auto n = static_cast<double>(state.iterations());
    state.counters["first_show_ms"] = showMs / n;
    state.counters["idle_cpu_ms_per_s"] = idleCpu / n * 1000;
}

}  // namespace

void registerHelpBenchmarks()
{
    const char* const names[] = {"help/most_lines", "help/4KiB_lines", "help/most_empty_lines", "help/shipped_readme",
                                 "help/one_1MiB_line"};
    for (int kind = 0; kind < 5; ++kind) {
        benchmark::RegisterBenchmark(names[kind], helpWindow)
            ->Arg(kind)
            ->Iterations(1)
            ->Repetitions(3)
            ->DisplayAggregatesOnly(true)
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
    }
}

}  // namespace bench
