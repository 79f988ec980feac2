// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/desktop/maximise.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMetaObject>
#include <QObject>
#include <QWidget>
#include <QWindow>

namespace toolkit {

namespace {

constexpr Qt::WindowStates kLarge = Qt::WindowMaximized | Qt::WindowFullScreen;

class Maximising : public QObject {
public:
    Maximising(QWidget* window, WhenMaximised what) : QObject(window), window_(window), what_(what)
    {
        window_->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != window_)
            return false;
        if (event->type() == QEvent::Show && !watching_ && window_->windowHandle()) {
            watching_ = true;
            // Emitted as the request leaves for the compositor, before its answer.
            connect(window_->windowHandle(), &QWindow::windowStateChanged, this, [this](Qt::WindowState state) {
                if (state & kLarge)
                    window_->windowHandle()->setMaximumSize(QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
            });
        } else if (event->type() == QEvent::WindowStateChange && (window_->windowState() & kLarge)) {
            if (what_ == WhenMaximised::GoBack)
                QMetaObject::invokeMethod(
                    window_, [w = window_] { w->setWindowState(w->windowState() & ~kLarge); }, Qt::QueuedConnection);
        } else if (event->type() == QEvent::Resize || event->type() == QEvent::WindowStateChange) {
            restoreLimits();
        }
        return false;
    }

private:
    // Once the compositor has made the window normal again, and the window
    // has taken its normal size: before that, a window of the wrong size
    // would still end the program.
    void restoreLimits()
    {
        QWindow* handle = window_->windowHandle();
        if (!handle || (handle->windowStates() & kLarge))
            return;
        const QSize limit = window_->maximumSize();
        if (window_->width() <= limit.width() && window_->height() <= limit.height())
            handle->setMaximumSize(limit);
    }

    QWidget* window_;
    WhenMaximised what_;
    bool watching_ = false;
};

}  // namespace

bool drawsOwnTitleBar()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

void followMaximising(QWidget* window, WhenMaximised what)
{
    if (drawsOwnTitleBar())
        new Maximising(window, what);
}

}  // namespace toolkit
