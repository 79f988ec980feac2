// SPDX-License-Identifier: GPL-3.0-or-later
// How long the program waits on the window manager, in one place. The window
// manager is another program: it answers when it gets to it, and nothing
// tells when it is done with a window, so each wait is a bound, chosen well
// above what openbox was measured to take on an idle machine, for a busy one.
#pragma once

namespace toolkit {

// A first showing, on X11, asks the window manager for the frame it will
// draw (_NET_REQUEST_FRAME_EXTENTS) and waits for its answer, the frame
// published on the still unmapped window, so that the window is mapped at
// its place by its frame from the start. Only a window manager that lists
// the request is asked; openbox answers within 1 to 8 ms. One that lists it
// and never answers holds each first showing back this long, once, and its
// windows are placed again when they are framed.
inline constexpr int kFrameAnswerWaitMs = 300;

// For this long after a showing, and after a restore from maximised, the
// window manager is taken to be still at work on the window: each frame it
// publishes places the window again (openbox publishes it once more as it
// maps the window, 7 to 33 ms after the showing; a busy one may frame a
// window twice), and after a restore each move puts the window back where it
// stood (openbox moves the restored window once more, 175 ms after the
// restore). Later, a frame published or a move is the user's or the
// desktop's, and the window is left where it is.
inline constexpr long long kWindowManagerSettleMs = 1000;

}  // namespace toolkit
