// SPDX-License-Identifier: GPL-3.0-or-later
// Fonts the windows name, with substitutes where they are not installed.
#pragma once

#include <QFont>
#include <QString>

namespace toolkit {

// What stands in for a named font that is missing.
enum class Substitute { Sans, Serif };

// "MS Sans Serif" 8 points (11 pixels at 96 dpi), or the closest sans-serif.
QFont defaultFont();
// A named font at a pixel height, else its substitute: the shipped
// Liberation face the layouts were checked with (Sans regular and bold,
// Serif regular and italic), so that which face stands in, and whether a
// text fits its box, does not depend on which fonts the machine happens to
// have; DejaVu after it.
QFont namedFont(const QString& family, int pixelHeight, Substitute substitute);

// Registers the shipped faces with Qt, once; namedFont() does it itself.
void loadShippedFonts();

}  // namespace toolkit
