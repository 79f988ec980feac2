// SPDX-License-Identifier: GPL-3.0-or-later
// Fonts the windows name, with substitutes where they are not installed.
#pragma once

#include <QFont>
#include <QString>

namespace toolkit {

// "MS Sans Serif" 8 points (11 pixels at 96 dpi), or the closest sans-serif.
QFont defaultFont();
// A named font at a pixel height, falling back to a similar family.
QFont namedFont(const QString& family, int pixelHeight, const QStringList& substitutes);

}  // namespace toolkit
