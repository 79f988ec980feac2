// SPDX-License-Identifier: GPL-3.0-or-later
// What the X11 window manager says about a window's frame: asking for the
// frame it will draw before the window is mapped, so that the window can be
// placed by its frame from the start (_NET_REQUEST_FRAME_EXTENTS), and
// hearing each time it publishes the frame (_NET_FRAME_EXTENTS). Does
// nothing elsewhere.
#pragma once

#include <functional>

class QObject;
class QWidget;

namespace toolkit {

// Asks, and waits for the answer as the X server delivers it, for
// kFrameAnswerWaitMs at most (windowmanagerwaits.h); true when the frame is
// then known to Qt.
bool requestFrameExtents(QWidget* window);

// Calls `changed` each time the window manager publishes a frame for
// `window`, once Qt has taken note of it, for as long as `context` lives.
void onFrameExtentsPublished(QWidget* window, QObject* context, std::function<void()> changed);

}  // namespace toolkit
