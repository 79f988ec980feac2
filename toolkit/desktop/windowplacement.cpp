// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/desktop/windowplacement.h"

#include "toolkit/desktop/frameextents.h"
#include "toolkit/desktop/maximise.h"
#include "toolkit/desktop/windowmanagerwaits.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMetaObject>
#include <QRect>
#include <QScreen>
#include <QWidget>
#include <QWindowStateChangeEvent>

#include <algorithm>

namespace toolkit {

namespace {

bool hasFrame(const QWidget* window)
{
    return window->frameGeometry() != window->geometry();
}

// Width and height the frame adds to the client area.
QSize frameOf(const QWidget* window)
{
    return window->frameGeometry().size() - window->size();
}

QSize frameOfOthers(const QWidget* window)
{
    for (const QWidget* other : QApplication::topLevelWidgets()) {
        if (other == window || !other->isVisible())
            continue;
        const Qt::WindowType type = other->windowType();
        if (type != Qt::Window && type != Qt::Dialog)
            continue;
        if (hasFrame(other))
            return frameOf(other);
    }
    return {0, 0};
}

constexpr Qt::WindowStates kNotNormal = Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized;

}  // namespace

FrameSettling::FrameSettling(QWidget* window, Showings showings) : QObject(window), window_(window), showings_(showings)
{
    window_->installEventFilter(this);
    onFrameExtentsPublished(window_, this, [this] { settle(true); });
}

bool FrameSettling::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != window_)
        return false;
    switch (event->type()) {
    case QEvent::Show:
        if (!placed_ || showings_ == Showings::Every)
            shown();
        break;
    case QEvent::Hide:
        settled_ = true;
        sinceShown_.invalidate();
        break;
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::WindowActivate:
    case QEvent::Paint:
        settle(false);
        break;
    default:
        break;
    }
    return false;
}

void FrameSettling::shown()
{
    placed_ = true;
    // Still unmapped: where the window manager tells the frame now, the
    // window is mapped at its place from the start.
    if (!hasFrame(window_))
        requestFrameExtents(window_);
    settled_ = hasFrame(window_);
    place(settled_ ? frameOf(window_) : frameOfOthers(window_));
    sinceShown_.start();
}

void FrameSettling::settle(bool published)
{
    if (!placed_ || !hasFrame(window_) || (window_->windowState() & kNotNormal))
        return;
    // Once when the frame is first known; while the window manager is still
    // at work on the showing, also each time it publishes the frame again.
    // A move alone is left alone: it may be the user's, or the program's own.
    const bool young = sinceShown_.isValid() && sinceShown_.elapsed() < kWindowManagerSettleMs;
    if (settled_ && !(published && young))
        return;
    settled_ = true;
    place(frameOf(window_));  // where it already is, nothing moves
}

QPoint FrameSettling::centredFrame(const QWidget* window, QSize outer)
{
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return window->pos();
    const QRect area = screen->availableGeometry();
    return {area.left() + std::max(0, (area.width() - outer.width()) / 2),
            area.top() + std::max(0, (area.height() - outer.height()) / 2)};
}

FirstShowPlacement::FirstShowPlacement(QWidget* window, QSize outerSize)
    : FrameSettling(window, Showings::First), outer_(outerSize)
{
    window->resize(outer_);
}

void FirstShowPlacement::place(QSize frame)
{
    // Never smaller than what its controls need, with the margin they keep
    // at the left: a frame reported larger than it is drawn (one that
    // counts its shadow) would hide some of them.
    const QRect controls = window()->childrenRect();
    const QSize laidOut(controls.left() + controls.right() + 1, controls.left() + controls.bottom() + 1);
    window()->resize((outer_ - frame).expandedTo(laidOut));
    window()->move(centredFrame(window(), outer_));  // a window's position is that of its frame
}

FramePlacement::FramePlacement(QWidget* window, QPoint frameTopLeft)
    : FrameSettling(window, Showings::First), place_(frameTopLeft)
{
    window->move(place_);
}

void FramePlacement::place(QSize /*frame*/)
{
    window()->move(place_);
}

FrameCentred::FrameCentred(QWidget* window) : FrameSettling(window, Showings::Every) {}

void FrameCentred::place(QSize frame)
{
    window()->move(centredFrame(window(), window()->size() + frame));
}

FixedBorder::FixedBorder(QWidget* window, QSize size, QWidget* client)
    : QObject(window),
      window_(window),
      client_(client),
      size_(size),
      clientSize_(client ? client->size() : QSize()),
      normalPlace_(window->geometry().topLeft())
{
    window_->setMinimumSize(size_);
    // Where the window's limits are all that holds its size, they say it is
    // fixed, and are lifted only while it is maximised.
    if (drawsOwnTitleBar())
        window_->setMaximumSize(size_);
    else
        window_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    followMaximising(window_, WhenMaximised::Grow);
    window_->resize(size_);
    window_->installEventFilter(this);
    // Restored, the window manager draws the border again, and may place
    // the window after telling so.
    onFrameExtentsPublished(window_, this, [this] { goBack(); });
}

bool FixedBorder::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != window_)
        return false;
    switch (event->type()) {
    case QEvent::Move:
        // Qt has the new size already when the move arrives, so a window
        // being maximised is not taken for one moved by the user.
        if (!restoring() && !(window_->windowState() & kNotNormal) && window_->size() == size_)
            normalPlace_ = window_->geometry().topLeft();
        else
            goBack();
        break;
    case QEvent::WindowStateChange: {
        const Qt::WindowStates before = static_cast<QWindowStateChangeEvent*>(event)->oldState();
        const bool large = window_->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen);
        if ((before & (Qt::WindowMaximized | Qt::WindowFullScreen)) && !(window_->windowState() & kNotNormal))
            restoring_.start();
        if (client_ && large) {
            client_->setMinimumSize(clientSize_);
            client_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        } else if (client_) {
            client_->setFixedSize(clientSize_);
        }
        QMetaObject::invokeMethod(
            this, [this] { keepSize(); }, Qt::QueuedConnection);
        break;
    }
    case QEvent::Resize:
        // After the event, as the window manager may still be at work.
        QMetaObject::invokeMethod(
            this, [this] { keepSize(); }, Qt::QueuedConnection);
        break;
    default:
        break;
    }
    return false;
}

void FixedBorder::keepSize()
{
    if (window_->windowState() & kNotNormal)
        return;
    if (window_->size() != size_)
        window_->resize(size_);
    goBack();
}

bool FixedBorder::restoring() const
{
    return restoring_.isValid() && restoring_.elapsed() < kWindowManagerSettleMs;
}

void FixedBorder::goBack()
{
    // By the client area, which needs no frame: Qt may still hold the
    // frame of the maximised window, which has no border.
    if (restoring() && !(window_->windowState() & kNotNormal) && window_->geometry().topLeft() != normalPlace_)
        window_->setGeometry(QRect(normalPlace_, size_));
}

namespace {

class BottomEdge : public QObject {
public:
    explicit BottomEdge(QWidget* bar) : QObject(bar), bar_(bar)
    {
        bar_->parentWidget()->installEventFilter(this);
        follow();
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == bar_->parentWidget() && event->type() == QEvent::Resize)
            follow();
        return false;
    }

private:
    void follow()
    {
        const QWidget* parent = bar_->parentWidget();
        bar_->setGeometry(0, parent->height() - bar_->height(), parent->width(), bar_->height());
    }

    QWidget* bar_;
};

}  // namespace

void keepAtBottomEdge(QWidget* bar)
{
    new BottomEdge(bar);
}

}  // namespace toolkit
