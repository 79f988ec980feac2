// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/fonts.h"

#include <QFontDatabase>
#include <QStringList>

namespace toolkit {

void loadShippedFonts()
{
    // The static's initialiser runs once, so later calls register no face twice; the first call
    // needs the application object to exist, as QFontDatabase does.
    static const bool loaded = [] {
        for (const char* face :
             {"LiberationSans-Regular", "LiberationSans-Bold", "LiberationSerif-Regular", "LiberationSerif-Italic"})
            QFontDatabase::addApplicationFont(QStringLiteral(":/toolkit/fonts/%1.ttf").arg(QLatin1String(face)));
        return true;
    }();
    (void)loaded;
}

QFont namedFont(const QString& family, int pixelHeight, Substitute substitute)
{
    loadShippedFonts();
    QFont font(family);
    if (substitute == Substitute::Sans) {
        // Qt tries these in order: the family asked for, then the shipped Liberation face, then
        // DejaVu.
        font.setFamilies({family, QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
        font.setStyleHint(QFont::SansSerif);
    } else {
        font.setFamilies({family, QStringLiteral("Liberation Serif"), QStringLiteral("DejaVu Serif")});
        font.setStyleHint(QFont::Serif);
    }
    // Pixels, not points, so the height does not vary with the screen's dpi.
    font.setPixelSize(pixelHeight);
    return font;
}

QFont defaultFont()
{
    return namedFont(QStringLiteral("MS Sans Serif"), 11, Substitute::Sans);
}

}  // namespace toolkit
