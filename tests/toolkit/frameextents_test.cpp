// SPDX-License-Identifier: GPL-3.0-or-later
// Asking the X11 window manager for a window's frame: asked only of a window
// manager that says it answers, and the answer reaches the window's frame.
// Runs on the xcb platform under a private X server with no window manager;
// a second connection plays the window manager's part.
#include "toolkit/desktop/frameextents.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QTest>
#include <QWidget>

#include <xcb/xcb.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <thread>
#include <vector>

namespace {

xcb_atom_t intern(xcb_connection_t* c, const char* name)
{
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t a = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return a;
}

void roundTrip(xcb_connection_t* c)
{
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

// A connection of its own, watching the root window as a window manager does.
class Watcher {
public:
    Watcher() : c_(xcb_connect(nullptr, nullptr))
    {
        root_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
        const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(c_, root_, XCB_CW_EVENT_MASK, &mask);
        request_ = intern(c_, "_NET_REQUEST_FRAME_EXTENTS");
        extents_ = intern(c_, "_NET_FRAME_EXTENTS");
        supported_ = intern(c_, "_NET_SUPPORTED");
        roundTrip(c_);
    }
    ~Watcher()
    {
        if (!keep_)
            xcb_delete_property(c_, root_, supported_);
        roundTrip(c_);
        xcb_disconnect(c_);
    }
    Watcher(const Watcher&) = delete;
    Watcher& operator=(const Watcher&) = delete;

    // What the window manager says it supports; nothing: no window manager.
    void announce(std::vector<xcb_atom_t> atoms)
    {
        if (atoms.empty())
            xcb_delete_property(c_, root_, supported_);
        else
            xcb_change_property(c_, XCB_PROP_MODE_REPLACE, root_, supported_, XCB_ATOM_ATOM, 32,
                                static_cast<std::uint32_t>(atoms.size()), atoms.data());
        roundTrip(c_);
    }

    // Requests for a frame that reached the root window so far.
    std::vector<xcb_window_t> requests()
    {
        roundTrip(c_);
        std::vector<xcb_window_t> windows;
        while (xcb_generic_event_t* event = xcb_poll_for_event(c_)) {
            if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
                const auto* message = reinterpret_cast<xcb_client_message_event_t*>(event);
                if (message->type == request_)
                    windows.push_back(message->window);
            }
            std::free(event);
        }
        return windows;
    }

    // Answers the first request with a frame of 3 pixels and a 20-pixel caption.
    void answerOnce()
    {
        while (!stop_) {
            xcb_generic_event_t* event = xcb_poll_for_event(c_);
            if (!event) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                continue;
            }
            const bool isRequest = (event->response_type & 0x7f) == XCB_CLIENT_MESSAGE &&
                                   reinterpret_cast<xcb_client_message_event_t*>(event)->type == request_;
            const xcb_window_t window = reinterpret_cast<xcb_client_message_event_t*>(event)->window;
            std::free(event);
            if (isRequest) {
                const std::uint32_t frame[4] = {3, 3, 20, 3};  // left, right, top, bottom
                xcb_change_property(c_, XCB_PROP_MODE_REPLACE, window, extents_, XCB_ATOM_CARDINAL, 32, 4, frame);
                xcb_flush(c_);
                answered_ = true;
                return;
            }
        }
    }

    // Leaves what was announced in place after the watcher is gone.
    void keep() { keep_ = true; }
    xcb_atom_t request() const { return request_; }
    xcb_atom_t extents() const { return extents_; }
    std::atomic<bool> stop_{false};
    std::atomic<bool> answered_{false};

private:
    xcb_connection_t* c_;
    xcb_window_t root_ = 0;
    bool keep_ = false;
    xcb_atom_t request_ = XCB_ATOM_NONE, extents_ = XCB_ATOM_NONE, supported_ = XCB_ATOM_NONE;
};

// Asks for the frame where the program does: on the window's Show event.
class AskOnShow : public QObject {
public:
    explicit AskOnShow(QWidget* window) : window_(window) { window->installEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == window_ && event->type() == QEvent::Show)
            known = toolkit::requestFrameExtents(window_);
        return false;
    }
    bool known = false;

private:
    QWidget* window_;
};

xcb_connection_t* qtConnection()
{
    return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
}

}  // namespace

class FrameExtentsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("needs the xcb platform on an X server");
    }

    // One that lists it is asked when the window is shown, before it is
    // mapped, and its answer is the window's frame from then on.
    void askedAndAnswered()
    {
        Watcher watcher;  // main() announced the support before Qt connected
        QWidget window;
        window.resize(200, 100);
        AskOnShow ask(&window);
        std::thread wm([&watcher] { watcher.answerOnce(); });
        window.show();
        watcher.stop_ = true;
        wm.join();
        QVERIFY(watcher.answered_);
        QVERIFY(ask.known);
        QCOMPARE(window.frameGeometry().size(), QSize(206, 123));
    }

    // One that lists the request but never answers: asked once, and the
    // showing goes on without the frame after a short wait.
    void askedButNeverAnswered()
    {
        Watcher watcher;
        watcher.announce({watcher.request(), watcher.extents()});
        QWidget window;
        window.resize(200, 100);
        window.winId();
        QElapsedTimer waited;
        waited.start();
        QVERIFY(!toolkit::requestFrameExtents(&window));
        QVERIFY2(waited.elapsed() < 5000, "waited without bound");
        QCOMPARE(watcher.requests(), std::vector<xcb_window_t>{static_cast<xcb_window_t>(window.winId())});
        QCOMPARE(window.frameGeometry(), window.geometry());
    }

    // A bare X server, or a window manager that does not list the request in
    // _NET_SUPPORTED: nothing is asked, so nothing is waited for.
    void notAskedWithoutSupport_data()
    {
        QTest::addColumn<bool>("announceOthers");
        QTest::newRow("no window manager") << false;
        QTest::newRow("a window manager without the request") << true;
    }
    void notAskedWithoutSupport()
    {
        QFETCH(bool, announceOthers);
        Watcher watcher;
        watcher.announce(announceOthers ? std::vector<xcb_atom_t>{watcher.extents()} : std::vector<xcb_atom_t>{});
        QWidget window;
        window.resize(200, 100);
        window.winId();
        QVERIFY(!toolkit::requestFrameExtents(&window));
        roundTrip(qtConnection());
        QVERIFY(watcher.requests().empty());
        QCOMPARE(window.frameGeometry(), window.geometry());
    }
};

int main(int argc, char* argv[])
{
    // Qt reads what the window manager supports when it connects, so the
    // part is announced first; each test then says what it needs.
    std::optional<Watcher> announcer;
    if (std::getenv("DISPLAY") && QByteArray(qgetenv("QT_QPA_PLATFORM")) == "xcb") {
        announcer.emplace();
        announcer->announce({announcer->request(), announcer->extents()});
        announcer->keep();
    }
    QApplication application(argc, argv);
    FrameExtentsTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "frameextents_test.moc"
