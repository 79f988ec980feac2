#include "toolkit/fonts.h"

#include <QFontDatabase>
#include <QStringList>

namespace toolkit {

void loadShippedFonts()
{
    static const bool loaded = [] {
        for (const char* face :
             {"LiberationSans-Regular", "LiberationSans-Bold", "LiberationSerif-Regular", "LiberationSerif-Italic"})
            QFontDatabase::addApplicationFont(QStringLiteral(":/toolkit/fonts/%1.ttf").arg(QLatin1String(face)));
        return true;
    }();
    (void)loaded;
}

QFont namedFont(const QString& family, int pixelHeight, const QStringList& substitutes)
{
    loadShippedFonts();
    QFont font(family);
    QStringList families{family};
    families << substitutes;
    font.setFamilies(families);
    font.setPixelSize(pixelHeight);
    return font;
}

QFont defaultFont()
{
    QFont font = namedFont(QStringLiteral("MS Sans Serif"), 11,
                           {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    font.setStyleHint(QFont::SansSerif);
    return font;
}

}  // namespace toolkit
