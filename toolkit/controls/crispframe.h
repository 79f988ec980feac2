// SPDX-License-Identifier: GPL-3.0-or-later
// A framed scroll area's border on a screen scaled by a fraction (1.25, 1.5,
// 1.75): the style draws its one-pixel frame at logical pixels, which fall
// between device pixels, and the viewport, rounded the other way, paints
// over the top and right edges. This draws the border again on top, on the
// outermost whole device pixels, in the colours the style gives it unscaled.
// At whole scales it draws nothing: the style's frame is crisp there.
#pragma once

class QFrame;

namespace toolkit {

void keepFrameOnDevicePixels(QFrame* frame);

}  // namespace toolkit
