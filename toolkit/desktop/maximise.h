// SPDX-License-Identifier: GPL-3.0-or-later
// Maximising a window of fixed size where the program draws its own title
// bar (Wayland). There Qt's title bar offers to maximise every window, and
// a compositor that maximises a window ends the program unless the window
// then takes the size it is given, whatever its limits say. So the limits
// are lifted the moment the window asks to be maximised, before the
// compositor answers, and put back once it is restored. Elsewhere the
// window manager keeps the limits itself, and nothing here acts.
#pragma once

class QWidget;

namespace toolkit {

enum class WhenMaximised {
    Grow,    // stays maximised, as its window lets it grow (FixedBorder)
    GoBack,  // restored at once: the window has nothing to show at any other size
};

// Whether the platform is one where the program draws its own title bar and
// the window's limits are all that keeps its size (Wayland).
bool drawsOwnTitleBar();

// Owned by the window.
void followMaximising(QWidget* window, WhenMaximised what);

}  // namespace toolkit
