// SPDX-License-Identifier: GPL-3.0-or-later
// Fonts the windows name, with substitutes where they are not installed.
#pragma once

#include <QFont>
#include <QString>

namespace toolkit {

// "MS Sans Serif" 8 points (11 pixels at 96 dpi), or the closest sans-serif.
QFont defaultFont();
// A named font at a pixel height, falling back to the substitutes in order.
// The program ships Liberation Sans (regular, bold) and Liberation Serif
// (regular, italic); put the one the layout was checked with first among the
// substitutes, so that which face stands in, and whether a text fits its box,
// does not depend on which fonts the machine happens to have.
QFont namedFont(const QString& family, int pixelHeight, const QStringList& substitutes);

// Registers the shipped faces with Qt, once; namedFont() does it itself.
void loadShippedFonts();

}  // namespace toolkit
