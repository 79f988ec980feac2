// SPDX-License-Identifier: GPL-3.0-or-later
// Fixed text colours that stay readable whatever palette the desktop gives:
// a colour the window's layout names keeps its hue, and where the window's
// own background makes it hard to read it is lightened or darkened until
// it reads as well as body text should (a contrast of 4.5 to 1).
#pragma once

#include <QColor>

class QWidget;

namespace toolkit {

inline constexpr double kReadableContrast = 4.5;

// The contrast ratio of two colours, 1 (the same) to 21 (black on white),
// from their relative luminance as the web's accessibility guidelines define it.
double contrastRatio(const QColor& a, const QColor& b);

// `text` itself where it reads on `background`; else the same hue and
// saturation at the nearest lightness that does, lighter on a dark
// background and darker on a light one.
QColor readableOn(const QColor& text, const QColor& background, double minimum = kReadableContrast);

// Shows `widget`'s text in `colour`, made readable on the background its
// window has now and after every later change of palette.
void setReadableTextColour(QWidget* widget, const QColor& colour);

}  // namespace toolkit
