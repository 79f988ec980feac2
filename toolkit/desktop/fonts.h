// SPDX-License-Identifier: GPL-3.0-or-later
// Fonts the windows name, with substitutes where they are not installed.
#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

#include <utility>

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
// The family and its stand-ins that the machine has, in that order; all of
// them when it has none.
QStringList installedFamilies(const QString& family, const QStringList& substitutes);

// Registers the shipped faces with Qt, once; namedFont() does it itself.
void loadShippedFonts();

// While it lives, the application's font is the given one; the one before
// is back when it goes, by return or by exception. Kept to the making of a
// widget, when nothing is drawn: see withApplicationFont().
class ApplicationFontScope {
public:
    explicit ApplicationFontScope(const QFont& font);
    ~ApplicationFontScope();
    ApplicationFontScope(const ApplicationFontScope&) = delete;
    ApplicationFontScope& operator=(const ApplicationFontScope&) = delete;

private:
    QFont own_;
};

// Runs `make` (which makes a widget) with the application's font set to
// `font`, the window's, and returns what it made. Qt's edit boxes lay out
// their text in the application's font while they are made, before they take
// their window's (QLineEdit makes its line control with its text, and lays it
// out, before it gives it the widget's font; the memo's document likewise),
// and no constructor takes a font: made in the desktop's font, they load a
// font that no window shows, which cost a tenth of the program's start-up.
template <typename Make>
auto withApplicationFont(const QFont& font, Make&& make) -> decltype(make())
{
    const ApplicationFontScope scope(font);
    return std::forward<Make>(make)();
}

}  // namespace toolkit
