// SPDX-License-Identifier: GPL-3.0-or-later
// The clipboard's text, looked at without fetching more than a caller can
// use: a text copied by another program may be hundreds of megabytes.
#pragma once

#include <QString>

#include <cstddef>
#include <optional>

namespace toolkit {

// The clipboard's text when it is at most `maxBytes` bytes of UTF-8; an
// empty text when there is none; nothing when it is larger. Bounded on X11
// when another program owns the clipboard; elsewhere (Wayland, Windows,
// offscreen) Qt fetches the whole text first, as it has no bounded read.
std::optional<QString> clipboardTextUpTo(std::size_t maxBytes);

}  // namespace toolkit
