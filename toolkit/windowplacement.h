// SPDX-License-Identifier: GPL-3.0-or-later
// Where windows stand on the screen, by their frame: the border and caption
// the window manager draws around the client area.
//
// The frame is only known once the window manager has framed the window, on
// X11 just after it is mapped. So a showing starts from the best guess (the
// frame of the window's own platform window if it already has one, else the
// frame of another window already on screen, else none) and is corrected
// once, as soon as the real frame is reported. Where the platform draws no
// frame at all (offscreen) the client area is the whole window.
#pragma once

#include "toolkit/frameextents.h"

#include <QApplication>
#include <QEvent>
#include <QMetaObject>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QScreen>
#include <QSize>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace toolkit {

// Places a window when it is shown (the first time only, or every time) and
// once more when its frame becomes known. Owned by the window; watches its
// events.
class FrameSettling : public QObject {
public:
    enum class Showings { First, Every };

    FrameSettling(QWidget* window, Showings showings) : QObject(window), window_(window), showings_(showings)
    {
        window_->installEventFilter(this);
        // Qt sends no event when the window manager reports the frame, and
        // the last event of a showing may come before the report; a busy
        // window manager may also move the window after framing it. So for a
        // short while the place is looked after: until half a second after
        // the frame is known, four seconds at most.
        poll_.setInterval(25);
        QObject::connect(&poll_, &QTimer::timeout, this, [this] {
            if (hasFrame(window_)) {
                settled_ = true;
                place(frameOf(window_));  // where it already is, nothing moves
                if (++framedPolls_ >= 20)
                    poll_.stop();
            }
            if (++polls_ >= 160)
                poll_.stop();
        });
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != window_)
            return false;
        switch (event->type()) {
        case QEvent::Show:
            if (!placed_ || showings_ == Showings::Every) {
                placed_ = true;
                // Still unmapped: where the window manager tells the frame
                // now, the window is mapped at its place from the start.
                if (!hasFrame(window_))
                    requestFrameExtents(window_);
                settled_ = hasFrame(window_);
                place(settled_ ? frameOf(window_) : frameOfOthers());
                polls_ = framedPolls_ = 0;
                poll_.start();
            }
            break;
        case QEvent::Hide:
            settled_ = true;
            poll_.stop();
            break;
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::WindowActivate:
        case QEvent::Paint:
            settle();
            break;
        default:
            break;
        }
        return false;
    }

protected:
    // Sizes and moves the window, given the width and height its frame adds.
    virtual void place(QSize frame) = 0;

    QWidget* window() const { return window_; }

    // The window's frame centred in the screen's available area, never above
    // or left of its top-left corner, even when the window is larger.
    static QPoint centredFrame(const QWidget* window, QSize outer)
    {
        const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
        if (!screen)
            return window->pos();
        const QRect area = screen->availableGeometry();
        return {area.left() + std::max(0, (area.width() - outer.width()) / 2),
                area.top() + std::max(0, (area.height() - outer.height()) / 2)};
    }

private:
    // Once, when the frame is first reported: the guess may have been wrong
    // in size or in where the platform put the frame.
    void settle()
    {
        if (placed_ && !settled_ && hasFrame(window_)) {
            settled_ = true;
            place(frameOf(window_));
        }
    }

    static bool hasFrame(const QWidget* window) { return window->frameGeometry() != window->geometry(); }
    // Width and height the frame adds to the client area.
    static QSize frameOf(const QWidget* window) { return window->frameGeometry().size() - window->size(); }

    QSize frameOfOthers() const
    {
        for (const QWidget* other : QApplication::topLevelWidgets()) {
            if (other == window_ || !other->isVisible())
                continue;
            const Qt::WindowType type = other->windowType();
            if (type != Qt::Window && type != Qt::Dialog)
                continue;
            if (hasFrame(other))
                return frameOf(other);
        }
        return {0, 0};
    }

    QWidget* window_;
    Showings showings_;
    QTimer poll_;
    int polls_ = 0;
    int framedPolls_ = 0;
    bool placed_ = false;
    bool settled_ = false;
};

// A resizable secondary window whose size is given with its frame, centred
// on the screen the first time it is shown; later showings leave it where
// the user left it.
class FirstShowPlacement : public FrameSettling {
public:
    FirstShowPlacement(QWidget* window, QSize outerSize) : FrameSettling(window, Showings::First), outer_(outerSize)
    {
        window->resize(outer_);
    }

protected:
    void place(QSize frame) override
    {
        window()->resize(outer_ - frame);
        window()->move(centredFrame(window(), outer_));  // a window's position is that of its frame
    }

private:
    QSize outer_;
};

// A window whose frame stands at a fixed place on the screen the first time
// it is shown; later showings leave it where the user left it. Qt places a
// top-level window by its frame, but until the frame is known it takes the
// place for the client area's, hence the second placing.
class FramePlacement : public FrameSettling {
public:
    FramePlacement(QWidget* window, QPoint frameTopLeft) : FrameSettling(window, Showings::First), place_(frameTopLeft)
    {
        window->move(place_);
    }

protected:
    void place(QSize /*frame*/) override { window()->move(place_); }

private:
    QPoint place_;
};

// A window centred on the screen by its frame each time it is shown, as a
// message box is.
class FrameCentred : public FrameSettling {
public:
    explicit FrameCentred(QWidget* window) : FrameSettling(window, Showings::Every) {}

protected:
    void place(QSize frame) override { window()->move(centredFrame(window(), window()->size() + frame)); }
};

// A fixed, single-line border that still maximises: the window keeps its size
// while it is neither maximised nor full screen, so dragging an edge changes
// nothing, and grows with the screen when maximised; a layout that keeps its
// client area at a fixed size keeps the controls where they are. (Under X11 a
// window whose minimum and maximum sizes agree cannot be maximised at all.)
class FixedBorder : public QObject {
public:
    FixedBorder(QWidget* window, QSize size) : QObject(window), window_(window), size_(size)
    {
        window_->setMinimumSize(size_);
        window_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        window_->resize(size_);
        window_->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == window_ && (event->type() == QEvent::Resize || event->type() == QEvent::WindowStateChange)) {
            // After the event, as the window manager may still be at work.
            QMetaObject::invokeMethod(
                this, [this] { keepSize(); }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    void keepSize()
    {
        if (window_->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized))
            return;
        if (window_->size() != size_)
            window_->resize(size_);
    }

    QWidget* window_;
    QSize size_;
};

}  // namespace toolkit
