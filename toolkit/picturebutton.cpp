#include "toolkit/picturebutton.h"

#include <QPainter>

#include <algorithm>
#include <utility>

namespace toolkit {

PictureButton::PictureButton(const QString& caption, QWidget* parent) : PushButton(caption, parent)
{
    setIconSize(QSize(16, 16));
}

PictureButton* PictureButton::closeButton(QWidget* parent)
{
    auto* button = new PictureButton(QStringLiteral("&Close"), parent);
    button->setGlyphFile(QStringLiteral(":/toolkit/close.png"));
    connect(button, &QPushButton::clicked, parent, [parent] { parent->window()->close(); });
    return button;
}

QImage PictureButton::withTransparentKey(const QImage& picture)
{
    QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    if (image.isNull())
        return image;
    const QRgb key = image.pixel(0, image.height() - 1);
    // Drawn with an alpha channel: its black must stay black.
    if (qAlpha(key) == 0)
        return image;
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if ((line[x] & 0x00FFFFFF) == (key & 0x00FFFFFF))
                line[x] = 0;
    }
    return image;
}

QImage PictureButton::greyed(const QImage& picture)
{
    // An etched look: a white shadow one pixel down-right (two in a picture
    // twice as large), the shape in grey. Read and written a row at a time:
    // pixel by pixel it was a fiftieth of the program's start-up.
    const QImage source = picture.convertToFormat(QImage::Format_ARGB32);
    const int offset = std::max(1, picture.height() / 16);
    QImage out(picture.size(), QImage::Format_ARGB32);
    out.fill(Qt::transparent);
    QImage shape(picture.size(), QImage::Format_ARGB32);
    shape.fill(Qt::transparent);
    QImage shadow = shape;
    for (int y = 0; y < source.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        auto* grey = reinterpret_cast<QRgb*>(shape.scanLine(y));
        auto* white = reinterpret_cast<QRgb*>(shadow.scanLine(y));
        for (int x = 0; x < source.width(); ++x) {
            const int alpha = qAlpha(in[x]);
            // Dark pixels form the shape; light ones fade into the face.
            if (alpha != 0 && qGray(in[x]) < 192) {
                grey[x] = qRgba(128, 128, 128, alpha);
                white[x] = qRgba(255, 255, 255, alpha);
            }
        }
    }
    QPainter painter(&out);
    painter.drawImage(offset, offset, shadow);
    painter.drawImage(0, 0, shape);
    return out;
}

namespace {

// The normal and the greyed picture of one glyph image.
std::pair<QImage, QImage> glyphStates(const QImage& glyph)
{
    QImage normal = glyph;
    QImage disabled;
    if (glyph.width() == 2 * glyph.height()) {
        normal = glyph.copy(0, 0, glyph.height(), glyph.height());
        disabled = PictureButton::withTransparentKey(glyph.copy(glyph.height(), 0, glyph.height(), glyph.height()));
    }
    normal = PictureButton::withTransparentKey(normal);
    if (disabled.isNull())
        disabled = PictureButton::greyed(normal);
    return {normal, disabled};
}

}  // namespace

void PictureButton::setGlyph(const QImage& glyph, const QImage& large)
{
    // Both sizes in one icon: on a screen scaled by 2 it draws the large one
    // at the same place, where the small one would come out blurred.
    QIcon icon;
    for (const QImage& image : {glyph, large}) {
        if (image.isNull())
            continue;
        const auto [normal, disabled] = glyphStates(image);
        icon.addPixmap(QPixmap::fromImage(normal), QIcon::Normal);
        icon.addPixmap(QPixmap::fromImage(disabled), QIcon::Disabled);
    }
    setIcon(icon);
}

void PictureButton::setGlyphFile(const QString& fileName)
{
    QString large = fileName;
    const qsizetype dot = large.lastIndexOf(QLatin1Char('.'));
    large.insert(dot < 0 ? large.size() : dot, QStringLiteral("@2x"));
    setGlyph(QImage(fileName), QImage(large));
}

}  // namespace toolkit
