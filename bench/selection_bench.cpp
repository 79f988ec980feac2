// SPDX-License-Identifier: GPL-3.0-or-later
// Selections in a list of a million clubs, from the keyboard and the mouse,
// as a user makes them: Ctrl+A, a click that deselects all but one row,
// Shift+End, and reading the selection back as "<--" does. Each is timed and
// its extra peak memory measured, in the list box and in a stock QListView
// set up the same way. Run it with the accessibility bridge on (an AT-SPI
// bus in the session, as under a screen reader) and off: scripts/bench.sh
// runs it both ways.
#include "league/teamlist.h"
#include "support/clubnames.h"
#include "support/stocklist.h"
#include "support/teamlists.h"
#include "toolkit/controls/listbox.h"

#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QThread>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int kRows = 1'000'000;
constexpr int kRuns = 7;

double statusKiB(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(field) + ":";
    while (std::getline(status, line))
        if (line.rfind(prefix, 0) == 0)
            return std::stod(line.substr(prefix.size()));
    return 0;
}

// Lets the high-water mark of the resident set start again from what is
// resident now (Linux 4.0 and later).
bool resetPeak()
{
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.flush();
    return clear.good();
}

struct Figure {
    double ms;     // median
    double extra;  // peak resident memory above what was resident before, MiB, the largest of the runs
};

void settle(QListView& view)
{
    QCoreApplication::processEvents();
    view.viewport()->repaint();
}

Figure measure(QListView& view, const std::function<void()>& prepare, const std::function<void()>& act)
{
    std::vector<double> ms;
    double extra = 0;
    for (int run = 0; run < kRuns; ++run) {
        prepare();
        settle(view);
        const double before = statusKiB("VmRSS");
        const bool peak = resetPeak();
        QElapsedTimer timer;
        timer.start();
        act();
        settle(view);
        ms.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
        if (peak)
            extra = std::max(extra, (statusKiB("VmHWM") - before) / 1024.0);
        else
            extra = -1;
    }
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], extra};
}

void key(QListView& view, int key, Qt::KeyboardModifiers modifiers)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(&view, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QApplication::sendEvent(&view, &release);
}

void click(QListView& view, int y)
{
    const QPoint at(20, y);
    const QPoint global = view.viewport()->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view.viewport(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(view.viewport(), &release);
}

std::vector<std::size_t> stockSelectedRows(const QListView& view)
{
    // What the list box did before it read the selection by ranges.
    std::vector<std::size_t> rows;
    for (const QItemSelectionRange& range : view.selectionModel()->selection())
        for (int r = range.top(); r <= range.bottom(); ++r)
            rows.push_back(static_cast<std::size_t>(r));
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

void row(const char* what, const char* view, const Figure& f)
{
    if (f.extra < 0)
        std::printf("| %-42s | %-10s | %8.2f ms | not measured |\n", what, view, f.ms);
    else
        std::printf("| %-42s | %-10s | %8.2f ms | %+9.1f MiB |\n", what, view, f.ms, f.extra);
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const std::vector<std::string> names = bench::clubNames(kRows);
    league::TeamList list(league::ListKind::Plain);
    assignNames(list, names);
    league::TeamList same(league::ListKind::Plain);
    same.shareFrom(list);

    toolkit::ListBox box(list);
    QListView stock;
    support::setUpAsTheListBoxWas(stock, new toolkit::TeamListModel(same, &stock));

    // The bridge comes on once the event loop has run.
    QElapsedTimer waiting;
    waiting.start();
    while (!QAccessible::isActive() && waiting.elapsed() < 2000 &&
           qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS")) {
        QCoreApplication::processEvents();
        QThread::msleep(10);
    }
    const bool bridge = QAccessible::isActive();
    std::printf("## List selections, %d rows, accessibility bridge %s (platform %s)\n\n", kRows,
                bridge ? "on: an AT-SPI bus is present" : "off", qPrintable(QGuiApplication::platformName()));
    std::printf("| what | view | time (median of %d) | extra peak memory |\n|---|---|---|---|\n", kRuns);

    struct View {
        const char* name;
        QListView* view;
        std::function<std::vector<std::size_t>()> selectedRows;
    };
    const View views[] = {
        {"list box", &box, [&] { return box.selectedRows(); }},
        {"stock list", &stock, [&] { return stockSelectedRows(stock); }},
    };
    double ctrlA[2] = {0, 0};
    double ctrlAExtra[2] = {0, 0};
    for (int v = 0; v < 2; ++v) {
        QListView& view = *views[v].view;
        view.setSelectionMode(QAbstractItemView::ExtendedSelection);
        view.resize(150, 280);
        view.show();
        view.activateWindow();
        view.setFocus();
        // On xcb the window is mapped some time after show(): a repaint
        // before that paints nothing, and the first figure would time no paint.
        QElapsedTimer mapping;
        mapping.start();
        while (!(view.windowHandle() && view.windowHandle()->isExposed()) && mapping.elapsed() < 2000) {
            QCoreApplication::processEvents();
            QThread::msleep(1);
        }
        settle(view);
        auto none = [&] {
            view.clearSelection();
            view.setCurrentIndex(view.model()->index(0, 0));
        };
        auto all = [&] { view.selectAll(); };

        const Figure a = measure(view, none, [&] { key(view, Qt::Key_A, Qt::ControlModifier); });
        ctrlA[v] = a.ms;
        ctrlAExtra[v] = a.extra;
        row("Ctrl+A", views[v].name, a);
        row("click one row with every row selected", views[v].name, measure(view, all, [&] { click(view, 20); }));
        row("Shift+End from the first row", views[v].name,
            measure(view, none, [&] { key(view, Qt::Key_End, Qt::ShiftModifier); }));
        std::size_t count = 0;
        row("selected rows, top to bottom, all selected", views[v].name,
            measure(view, all, [&] { count = views[v].selectedRows().size(); }));
        if (count != static_cast<std::size_t>(kRows))
            std::printf("| error: %zu rows selected, want %d | | | |\n", count, kRows);
        view.hide();
    }
    std::printf("\nCtrl+A in the list box: %.2f ms, %+.1f MiB (target <= 5 ms, +0 MB, with the bridge on); "
                "%.1f x faster than the stock list\n",
                ctrlA[0], ctrlAExtra[0], ctrlA[1] / std::max(ctrlA[0], 1e-3));
    return 0;
}
