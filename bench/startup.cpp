// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up to the first shown window, timed from outside the program: from
// fork to the X server mapping a top-level window that carries the child's
// _NET_WM_PID. Both programs are measured the same way, alternately.
#include "child.h"
#include "setup.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include <poll.h>

namespace bench {
namespace {

using Clock = std::chrono::steady_clock;

class XConnection {
public:
    XConnection() : display_(XOpenDisplay(nullptr)) {}
    ~XConnection()
    {
        if (display_)
            XCloseDisplay(display_);
    }
    XConnection(const XConnection&) = delete;
    XConnection& operator=(const XConnection&) = delete;

    bool open() const { return display_ != nullptr; }
    ::Display* get() const { return display_; }

private:
    ::Display* display_;
};

std::optional<long> windowPid(::Display* display, Window window, Atom pidAtom)
{
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    std::optional<long> pid;
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items, &after, &data) ==
            Success &&
        data) {
        if (type == XA_CARDINAL && format == 32 && items == 1)
            pid = *reinterpret_cast<long*>(data);
        XFree(data);
    }
    return pid;
}

// Seconds from fork until the child maps its first top-level window, or
// nothing within the time limit.
std::optional<double> timeToShown(::Display* display, const std::vector<std::string>& argv, const std::string& folder)
{
    const Window root = DefaultRootWindow(display);
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    XSync(display, True);  // drop events of earlier runs

    const auto start = Clock::now();
    const pid_t pid = spawn(argv, folder, {"QT_QPA_PLATFORM=xcb"});
    std::optional<double> shown;
    const auto deadline = start + std::chrono::seconds(20);
    while (!shown && Clock::now() < deadline) {
        if (!XPending(display)) {
            pollfd fd{ConnectionNumber(display), POLLIN, 0};
            ::poll(&fd, 1, 100);
            continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        if (event.type != MapNotify || event.xmap.event != root || event.xmap.override_redirect)
            continue;
        const auto at = Clock::now();
        if (windowPid(display, event.xmap.window, pidAtom) == pid)
            shown = std::chrono::duration<double>(at - start).count();
    }
    ::kill(pid, SIGKILL);
    finish(pid);
    return shown;
}

}  // namespace

StartupFigures measureStartup(int runs)
{
    StartupFigures figures;
    const Setup& s = setup();
    if (!std::getenv("DISPLAY")) {
        figures.problem = "no X display (DISPLAY is not set)";
        return figures;
    }
    namespace fs = std::filesystem;
    if (!fs::exists(fs::path(s.defaults) / "belgium first division.lea") ||
        !fs::exists(fs::path(s.defaults) / "readme.txt")) {
        figures.problem = "no default league and readme.txt in " + s.defaults;
        return figures;
    }
    // A copy, so nothing the program might do touches the checkout.
    const fs::path folder = fs::path(s.folder) / "startup";
    fs::create_directories(folder);
    for (const char* name : {"belgium first division.lea", "readme.txt"})
        fs::copy_file(fs::path(s.defaults) / name, folder / name, fs::copy_options::overwrite_existing);

    XConnection display;
    if (!display.open()) {
        figures.problem = "cannot open the X display";
        return figures;
    }
    XSelectInput(display.get(), DefaultRootWindow(display.get()), SubstructureNotifyMask);

    struct Contender {
        std::vector<std::string> argv;
        std::string folder;
        std::vector<double>* times;
    };
    const Contender contenders[] = {
        {{s.minimal}, s.folder, &figures.minimal},
        {{s.minimal, "text"}, s.folder, &figures.minimalText},
        {{s.program}, folder.string(), &figures.program},
    };
    // One start of each first, to fill the file cache; then in turn.
    for (int run = -1; run < runs; ++run) {
        for (const Contender& c : contenders) {
            const std::optional<double> t = timeToShown(display.get(), c.argv, c.folder);
            if (!t) {
                figures.problem = c.argv[0] + " showed no window within 20 s";
                return figures;
            }
            if (run >= 0)
                c.times->push_back(*t);
        }
    }
    return figures;
}

}  // namespace bench
