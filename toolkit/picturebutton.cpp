#include "toolkit/picturebutton.h"

#include <QPainter>

namespace toolkit {

PictureButton::PictureButton(const QString& caption, QWidget* parent) : QPushButton(caption, parent)
{
    setIconSize(QSize(16, 16));
    setAutoDefault(false);
}

PictureButton* PictureButton::closeButton(QWidget* parent)
{
    auto* button = new PictureButton(QStringLiteral("&Close"), parent);
    button->setGlyph(QImage(QStringLiteral(":/toolkit/close.png")));
    connect(button, &QPushButton::clicked, parent, [parent] { parent->window()->close(); });
    return button;
}

QImage PictureButton::withTransparentKey(const QImage& picture)
{
    QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    if (image.isNull())
        return image;
    const QRgb key = image.pixel(0, image.height() - 1);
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
    // An etched look: a white shadow one pixel down-right, the shape in grey.
    QImage out(picture.size(), QImage::Format_ARGB32);
    out.fill(Qt::transparent);
    QImage shape(picture.size(), QImage::Format_ARGB32);
    shape.fill(Qt::transparent);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb p = picture.pixel(x, y);
            if (qAlpha(p) == 0)
                continue;
            // Dark pixels form the shape; light ones fade into the face.
            if (qGray(p) < 192)
                shape.setPixel(x, y, qRgba(128, 128, 128, 255));
        }
    QPainter painter(&out);
    QImage shadow = shape;
    for (int y = 0; y < shadow.height(); ++y)
        for (int x = 0; x < shadow.width(); ++x)
            if (qAlpha(shadow.pixel(x, y)))
                shadow.setPixel(x, y, qRgba(255, 255, 255, 255));
    painter.drawImage(1, 1, shadow);
    painter.drawImage(0, 0, shape);
    return out;
}

void PictureButton::setGlyph(const QImage& glyph)
{
    QImage normal = glyph;
    QImage disabled;
    if (glyph.width() == 2 * glyph.height()) {
        normal = glyph.copy(0, 0, glyph.height(), glyph.height());
        disabled = withTransparentKey(glyph.copy(glyph.height(), 0, glyph.height(), glyph.height()));
    }
    normal = withTransparentKey(normal);
    if (disabled.isNull())
        disabled = greyed(normal);
    QIcon icon;
    icon.addPixmap(QPixmap::fromImage(normal), QIcon::Normal);
    icon.addPixmap(QPixmap::fromImage(disabled), QIcon::Disabled);
    setIcon(icon);
}

}  // namespace toolkit
