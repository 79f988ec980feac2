// SPDX-License-Identifier: GPL-3.0-or-later
// Asks the X11 window manager for the frame it will draw around a window,
// before the window is mapped, so that the window can be placed by its frame
// from the start (_NET_REQUEST_FRAME_EXTENTS). Does nothing elsewhere.
#pragma once

class QWidget;

namespace toolkit {

// Waits a short while for the answer; true when the frame is then known to Qt.
bool requestFrameExtents(QWidget* window);

}  // namespace toolkit
