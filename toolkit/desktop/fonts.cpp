// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/desktop/fonts.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QSet>
#include <QStringList>

namespace toolkit {
namespace {

// The families as the font database lists them, read once: asking
// QFontDatabase::hasFamily resolves fontconfig aliases each time, which
// costs more than the lookups it would save. A family that more than one
// foundry makes is listed once for each, as "Family [Foundry]".
bool installed(const QString& family)
{
    static const QSet<QString> families = [] {
        QSet<QString> folded;
        for (QString name : QFontDatabase::families()) {
            if (const qsizetype foundry = name.lastIndexOf(QStringLiteral(" [")); foundry > 0 && name.endsWith(u']'))
                name.truncate(foundry);
            folded.insert(name.toCaseFolded());
        }
        return folded;
    }();
    return families.contains(family.toCaseFolded());
}

}  // namespace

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

QStringList installedFamilies(const QString& family, const QStringList& substitutes)
{
    loadShippedFonts();
    // Only families the machine has: for one it lacks, Qt asks fontconfig for
    // a full sorted fallback list before it tries the next name, at every
    // size, which made a good part of the start-up.
    QStringList families;
    for (const QString& name : QStringList{family} + substitutes)
        if (installed(name))
            families << name;
    if (families.isEmpty())
        families << family << substitutes;
    return families;
}

QFont namedFont(const QString& family, int pixelHeight, Substitute substitute)
{
    const bool sans = substitute == Substitute::Sans;
    const QStringList families =
        installedFamilies(family,
                          sans ? QStringList{QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")}
                               : QStringList{QStringLiteral("Liberation Serif"), QStringLiteral("DejaVu Serif")});
    QFont font(families.constFirst());
    font.setFamilies(families);
    font.setStyleHint(sans ? QFont::SansSerif : QFont::Serif);
    font.setPixelSize(pixelHeight);
    return font;
}

QFont defaultFont()
{
    return namedFont(QStringLiteral("MS Sans Serif"), 11, Substitute::Sans);
}

// QGuiApplication's, not QApplication's: that one would also drop the fonts
// the desktop gives message boxes, menus and tooltips, and send every widget
// a font change twice.
ApplicationFontScope::ApplicationFontScope(const QFont& font) : own_(QGuiApplication::font())
{
    QGuiApplication::setFont(font);
}

ApplicationFontScope::~ApplicationFontScope()
{
    QGuiApplication::setFont(own_);
}

}  // namespace toolkit
