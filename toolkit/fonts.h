// SPDX-License-Identifier: GPL-3.0-or-later
// Fonts the windows name, with substitutes where they are not installed.
#pragma once

#include <QFont>
#include <QString>

#include <utility>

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

// While it lives, the application's font is the given one. Nothing is
// drawn meanwhile; see makeInFont().
class ApplicationFontScope {
public:
    explicit ApplicationFontScope(const QFont& font);
    ~ApplicationFontScope();
    ApplicationFontScope(const ApplicationFontScope&) = delete;
    ApplicationFontScope& operator=(const ApplicationFontScope&) = delete;

private:
    QFont own_;
};

// Makes a widget in the font it will be drawn in. Qt's edit boxes lay out
// their text in the application's font while they are being made, before
// they take their window's: made in the desktop's font, they load a font that
// no window shows, which cost a tenth of the program's start-up.
template <typename Widget, typename... Args>
Widget* makeInFont(const QFont& font, Args&&... args)
{
    const ApplicationFontScope scope(font);
    return new Widget(std::forward<Args>(args)...);
}

}  // namespace toolkit
