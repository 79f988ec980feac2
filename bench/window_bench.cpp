// SPDX-License-Identifier: GPL-3.0-or-later
// The main window with a league of a million names: loaded at start-up or by
// the Load button, shown, then scrolled, selected and transferred.
#include "setup.h"

#include "draw/clock.h"
#include "forms/change.h"
#include "forms/hoofd.h"
#include "support/scriptedasker.h"

#include <benchmark/benchmark.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QListView>
#include <QPixmap>

#include <memory>

#include <unistd.h>

namespace bench {
namespace {

// Lets the window lay out and paint everything it has pending, as it would
// before the next frame reaches the screen.
void settle(QWidget* window)
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    window->repaint();
}

class Window {
public:
    explicit Window(const std::string& folder)
    {
        if (::chdir(folder.c_str()) != 0)
            throw std::runtime_error("cannot enter " + folder);
        main = std::make_unique<TMain>(asker, clock);
        main->show();
        settle(main.get());
    }

    template <class T>
    T* control(const char* name) const
    {
        return main->findChild<T*>(QString::fromLatin1(name));
    }

    // Empty when both lists hold `names` rows and the counts say so.
    std::string check(std::size_t names) const
    {
        const auto* available = control<QListView>("AvailableList");
        const auto* selected = control<QListView>("SelectedList");
        const auto* avCount = control<QLabel>("AvAantal");
        const auto* seCount = control<QLabel>("SeAantal");
        if (!available || !selected || !avCount || !seCount)
            return "the main window has no AvailableList, SelectedList, AvAantal or SeAantal";
        const int rows = static_cast<int>(names);
        if (available->model()->rowCount() != rows || selected->model()->rowCount() != rows)
            return "the lists do not hold every name";
        const QString count = QString::number(rows);
        if (avCount->text() != count || seCount->text() != count)
            return "the counts do not show the number of names";
        return {};
    }

    ScriptedAsker asker;
    draw::SystemClock clock;
    std::unique_ptr<TMain> main;
};

void fail(benchmark::State& state, const std::string& why)
{
    state.SkipWithError(why.c_str());
}

// Constructing the window runs FormCreate, which loads the default league of
// the current folder into both lists; then it is shown and painted.
void startWithLeague(benchmark::State& state)
{
    std::string problem;
    for (auto _ : state) {
        auto window = std::make_unique<Window>(leagueFolder(kLargest));
        state.PauseTiming();
        problem = window->check(kLargest);
        window.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
        if (!problem.empty())
            break;
    }
    if (!problem.empty())
        fail(state, problem);
}

// The Load button, answered with the big league, to both lists on screen.
void loadButton(benchmark::State& state)
{
    Window window(leagueFolder(kDrawSmall));
    auto* load = window.control<QAbstractButton>("LoadBut");
    if (!load)
        return fail(state, "the main window has no LoadBut");
    const QString file = QString::fromStdString(leagueFile(kLargest));
    std::string problem;
    for (auto _ : state) {
        window.asker.answerFile(file);
        load->click();
        settle(window.main.get());
        state.PauseTiming();
        problem = window.check(kLargest);
        // Back to the small league, so every load replaces 16 names, not a million.
        window.asker.answerFile(QString::fromStdString(leagueFile(kDrawSmall)));
        load->click();
        settle(window.main.get());
        state.ResumeTiming();
        if (!problem.empty())
            break;
    }
    if (!problem.empty())
        fail(state, problem);
}

// Responsiveness afterwards: to the last row, select every row, repaint.
void scrollSelectRepaint(benchmark::State& state)
{
    Window window(leagueFolder(kLargest));
    if (const std::string problem = window.check(kLargest); !problem.empty())
        return fail(state, problem);
    auto* list = window.control<QListView>("AvailableList");
    for (auto _ : state) {
        list->scrollToBottom();
        list->selectAll();
        settle(window.main.get());
        state.PauseTiming();
        list->clearSelection();
        list->scrollToTop();
        settle(window.main.get());
        state.ResumeTiming();
    }
}

// "<--" with every row of the big league selected: a million names into the
// selected list, one by one.
void transferAll(benchmark::State& state)
{
    Window window(leagueFolder(kLargest));
    auto* list = window.control<QListView>("AvailableList");
    auto* select = window.control<QAbstractButton>("Select");
    if (!list || !select)
        return fail(state, "the main window has no AvailableList or Select");
    list->selectAll();
    for (auto _ : state) {
        select->click();
        settle(window.main.get());
    }
    if (const std::string problem = window.check(kLargest); !problem.empty())
        fail(state, problem);
}

// The editor's Open, answered with the big league, until its list shows it.
void editorOpen(benchmark::State& state)
{
    ScriptedAsker asker;
    Tchangeform editor(asker);
    editor.show();
    settle(&editor);
    auto* open = editor.findChild<QAbstractButton*>(QStringLiteral("Open"));
    auto* list = editor.findChild<QListView*>(QStringLiteral("Nieuwlist"));
    if (!open || !list)
        return fail(state, "the editor has no Open or Nieuwlist");
    const QString file = QString::fromStdString(leagueFile(kLargest));
    for (auto _ : state) {
        asker.answerFile(file);
        open->click();
        settle(&editor);
        state.PauseTiming();
        const bool shown = list->model()->rowCount() == static_cast<int>(kLargest);
        asker.answerFile(QString::fromStdString(leagueFile(kDrawSmall)));
        open->click();
        settle(&editor);
        state.ResumeTiming();
        if (!shown)
            return fail(state, "the editor's list does not hold every name");
    }
}

void once(benchmark::internal::Benchmark* b, int repetitions)
{
    b->Iterations(1)
        ->Repetitions(repetitions)
        ->DisplayAggregatesOnly(true)
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
}

}  // namespace

void registerWindowBenchmarks()
{
    const auto n = static_cast<std::int64_t>(kLargest);
    once(benchmark::RegisterBenchmark("window/start_with_league", startWithLeague)->Arg(n), 5);
    once(benchmark::RegisterBenchmark("window/load_button", loadButton)->Arg(n), 5);
    once(benchmark::RegisterBenchmark("window/scroll_select_repaint", scrollSelectRepaint)->Arg(n), 5);
    once(benchmark::RegisterBenchmark("window/transfer_all", transferAll)->Arg(n), 3);
    once(benchmark::RegisterBenchmark("editor/open", editorOpen)->Arg(n), 7);
}

int windowChild(int& argc, char** argv, const std::string& folder, const std::string& picture)
{
    QApplication application(argc, argv);
    Window window(folder);
    if (!picture.empty() && !window.main->grab().save(QString::fromStdString(picture)))
        return 2;
    return 0;
}

}  // namespace bench
