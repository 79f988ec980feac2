// SPDX-License-Identifier: GPL-3.0-or-later
// A window with the core lists it shows in a base of their own, made before
// the window's Qt base and destroyed after it: by then that base has deleted
// every list box, so no list box ever outlives its list, whatever order the
// window's members are declared in. A list box's unhooking from its list as
// it goes is all the care either then needs.
#pragma once

namespace toolkit {

template <typename Lists, typename Window>
class WithLists : protected Lists, public Window {
public:
    using Window::Window;
};

}  // namespace toolkit
