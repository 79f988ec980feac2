// SPDX-License-Identifier: GPL-3.0-or-later
// Where windows stand on the screen, by their frame: the border and caption
// the window manager draws around the client area.
//
// The frame is only known once the window manager has framed the window, on
// X11 just after it is mapped. So a showing starts from the best guess (the
// frame of the window's own platform window if it already has one, else the
// frame of another window already on screen, else none) and is corrected
// when the real frame is reported. Where the platform draws no frame at all
// (offscreen) the client area is the whole window.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPoint>
#include <QSize>

class QWidget;

namespace toolkit {

// Places a window when it is shown (the first time only, or every time) and
// again when its frame becomes known. Owned by the window; watches its
// events and what the window manager publishes.
class FrameSettling : public QObject {
public:
    enum class Showings { First, Every };

    FrameSettling(QWidget* window, Showings showings);

    bool eventFilter(QObject* watched, QEvent* event) override;

protected:
    // Sizes and moves the window, given the width and height its frame adds.
    virtual void place(QSize frame) = 0;

    QWidget* window() const { return window_; }

    // The window's frame centred in the screen's available area, never above
    // or left of its top-left corner, even when the window is larger.
    static QPoint centredFrame(const QWidget* window, QSize outer);

private:
    void shown();
    // The frame became known, or the window manager published it again
    // within kWindowManagerSettleMs of the showing: placed again from the
    // real frame.
    void settle(bool published);

    QWidget* window_;
    Showings showings_;
    QElapsedTimer sinceShown_;
    bool placed_ = false;
    bool settled_ = false;
};

// A resizable secondary window whose size is given with its frame, centred
// on the screen the first time it is shown; later showings leave it where
// the user left it.
class FirstShowPlacement : public FrameSettling {
public:
    FirstShowPlacement(QWidget* window, QSize outerSize);

protected:
    void place(QSize frame) override;

private:
    QSize outer_;
};

// A window whose frame stands at a fixed place on the screen the first time
// it is shown; later showings leave it where the user left it. Qt places a
// top-level window by its frame, but until the frame is known it takes the
// place for the client area's, hence the second placing.
class FramePlacement : public FrameSettling {
public:
    FramePlacement(QWidget* window, QPoint frameTopLeft);

protected:
    void place(QSize frame) override;

private:
    QPoint place_;
};

// A window centred on the screen by its frame each time it is shown, as a
// message box is.
class FrameCentred : public FrameSettling {
public:
    explicit FrameCentred(QWidget* window);

protected:
    void place(QSize frame) override;
};

// A fixed, single-line border that still maximises: the window keeps its size
// while it is neither maximised nor full screen, so dragging an edge changes
// nothing, and grows with the screen when maximised, and with it `client`,
// fixed in size otherwise, if one is given; its controls stay at their
// places. Restored, the frame goes back to where it stood before. (Under
// X11 a window whose minimum and maximum sizes agree cannot be maximised at
// all, and a window manager that offers maximising offers resizing too.)
class FixedBorder : public QObject {
public:
    FixedBorder(QWidget* window, QSize size, QWidget* client = nullptr);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void keepSize();
    // Just restored from maximised: the frame back to its place.
    bool restoring() const;
    void goBack();

    QWidget* window_;
    QWidget* client_;
    QSize size_;
    QSize clientSize_;
    QPoint normalPlace_;       // the client area's place while neither maximised nor full screen
    QElapsedTimer restoring_;  // since the window came back from maximised (kWindowManagerSettleMs)
};

// Keeps a bar along the bottom edge of its parent, the parent's full width,
// as the parent grows (a maximised window's status bar).
void keepAtBottomEdge(QWidget* bar);

}  // namespace toolkit
