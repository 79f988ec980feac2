// SPDX-License-Identifier: GPL-3.0-or-later
// Size and first place of a resizable secondary window. Its size is given
// with the frame and caption the window manager draws around it, and it is
// centred on the screen the first time it is shown; later showings leave it
// where the user left it.
//
// The frame is only known once the window manager has framed the window, on
// X11 just after it is mapped. So the first showing starts from the best
// guess (the frame of the window's own platform window if it already has one,
// else the frame of another window already on screen, else none) and corrects
// size and place as soon as the real frame is reported. Where the platform
// draws no frame at all (offscreen) the client area gets the whole size.
#pragma once

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QRect>
#include <QScreen>
#include <QSize>
#include <QWidget>

#include <algorithm>

namespace toolkit {

class FirstShowPlacement : public QObject {
public:
    // Owned by `window`; watches its events until the first showing is settled.
    FirstShowPlacement(QWidget* window, QSize outerSize) : QObject(window), window_(window), outer_(outerSize)
    {
        window_->resize(outer_);
        window_->installEventFilter(this);
    }

    QSize outerSize() const { return outer_; }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != window_)
            return false;
        switch (event->type()) {
        case QEvent::Show:
            if (!placed_) {
                placed_ = true;
                const QSize own = frameOf(window_);
                settled_ = !own.isNull();
                fit(settled_ ? own : frameOfOthers());
            }
            break;
        case QEvent::Hide:
            settled_ = true;
            break;
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::WindowActivate:
        case QEvent::Paint:
            // Once, when the frame is first reported: size and place again,
            // as the guess may have been wrong in size or in where the
            // platform put the frame.
            if (placed_ && !settled_) {
                if (const QSize own = frameOf(window_); !own.isNull()) {
                    settled_ = true;
                    fit(own);
                }
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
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
            if (const QSize frame = frameOf(other); !frame.isNull())
                return frame;
        }
        return {0, 0};
    }

    void fit(QSize frame)
    {
        window_->resize(outer_ - frame);
        const QScreen* screen = QGuiApplication::primaryScreen();
        if (!screen)
            return;
        // Never above or left of the screen's top-left corner, even when the
        // window is larger than the screen.
        const QRect area = screen->availableGeometry();
        const int left = area.left() + std::max(0, (area.width() - outer_.width()) / 2);
        const int top = area.top() + std::max(0, (area.height() - outer_.height()) / 2);
        window_->move(left, top);  // a window's position is that of its frame
    }

    QWidget* window_;
    QSize outer_;
    bool placed_ = false;
    bool settled_ = false;
};

}  // namespace toolkit
