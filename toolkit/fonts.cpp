#include "toolkit/fonts.h"

#include <QFontDatabase>
#include <QStringList>

namespace toolkit {

QFont namedFont(const QString& family, int pixelHeight, const QStringList& substitutes)
{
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
                           {QStringLiteral("Microsoft Sans Serif"), QStringLiteral("Liberation Sans"),
                            QStringLiteral("Arial"), QStringLiteral("DejaVu Sans")});
    font.setStyleHint(QFont::SansSerif);
    return font;
}

}  // namespace toolkit
