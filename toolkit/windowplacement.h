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
#include <QMetaObject>
#include <QObject>
#include <QPoint>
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

// A window whose frame, border and caption included, stands at a fixed place
// on the screen the first time it is shown; later showings leave it where the
// user left it. Qt places a top-level window by its frame, but under X11 the
// frame is known only once the window manager has framed the window, after it
// is mapped; until then Qt takes the given place for the client area. So the
// window is placed again, once, as soon as the frame is reported.
class FramePlacement : public QObject {
public:
    FramePlacement(QWidget* window, QPoint frameTopLeft) : QObject(window), window_(window), place_(frameTopLeft)
    {
        window_->move(place_);
        window_->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != window_)
            return false;
        switch (event->type()) {
        case QEvent::Show:
            if (!placed_) {
                placed_ = true;
                window_->move(place_);
                settled_ = hasFrame();
            }
            break;
        case QEvent::Hide:
            settled_ = true;
            break;
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::WindowActivate:
        case QEvent::Paint:
            if (placed_ && !settled_ && hasFrame()) {
                settled_ = true;
                window_->move(place_);
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    bool hasFrame() const { return window_->frameGeometry() != window_->geometry(); }

    QWidget* window_;
    QPoint place_;
    bool placed_ = false;
    bool settled_ = false;
};

// A window centred on the screen by its frame each time it is shown, as a
// message box is. The frame is guessed from another window already framed
// until the window manager reports this one's, then the window is centred
// again.
class FrameCentred : public QObject {
public:
    explicit FrameCentred(QWidget* window) : QObject(window), window_(window) { window_->installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != window_)
            return false;
        switch (event->type()) {
        case QEvent::Show:
            settled_ = hasFrame();
            centre(settled_ ? window_->frameGeometry().size() - window_->size() : frameOfOthers());
            break;
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::WindowActivate:
        case QEvent::Paint:
            if (!settled_ && window_->isVisible() && hasFrame()) {
                settled_ = true;
                centre(window_->frameGeometry().size() - window_->size());
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    bool hasFrame() const { return window_->frameGeometry() != window_->geometry(); }

    QSize frameOfOthers() const
    {
        for (const QWidget* other : QApplication::topLevelWidgets())
            if (other != window_ && other->isVisible() && other->frameGeometry() != other->geometry())
                return other->frameGeometry().size() - other->size();
        return {0, 0};
    }

    void centre(QSize frame)
    {
        const QScreen* screen = window_->screen() ? window_->screen() : QGuiApplication::primaryScreen();
        if (!screen)
            return;
        const QRect area = screen->availableGeometry();
        const QSize outer = window_->size() + frame;
        window_->move(area.left() + (area.width() - outer.width()) / 2,
                      area.top() + (area.height() - outer.height()) / 2);
    }

    QWidget* window_;
    bool settled_ = false;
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
            QMetaObject::invokeMethod(this, [this] { keepSize(); }, Qt::QueuedConnection);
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
