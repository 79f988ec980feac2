// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/controls/picturebutton.h"

#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStylePainter>

#include <algorithm>
#include <cmath>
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

void PictureButton::setGlyph(const QImage& glyph)
{
    setGlyph(glyph, QImage());
}

void PictureButton::setGlyph(const QImage& glyph, const QImage& large)
{
    // Both sizes in one icon: on a screen scaled by 2 it draws the large one
    // at the same place, where the small one would come out blurred.
    QIcon icon;
    pictures_.clear();
    for (QImage image : {glyph, large}) {
        if (image.isNull())
            continue;
        image.setDevicePixelRatio(1);  // a picture named "@2x" says 2: sizes here are its pixels
        const auto [normal, disabled] = glyphStates(image);
        icon.addPixmap(QPixmap::fromImage(normal), QIcon::Normal);
        icon.addPixmap(QPixmap::fromImage(disabled), QIcon::Disabled);
        pictures_.push_back({QPixmap::fromImage(normal), QPixmap::fromImage(disabled)});
    }
    std::sort(pictures_.begin(), pictures_.end(),
              [](const Picture& a, const Picture& b) { return a.normal.height() < b.normal.height(); });
    setIcon(icon);
}

void PictureButton::setGlyphFile(const QString& fileName)
{
    QString large = fileName;
    const qsizetype dot = large.lastIndexOf(QLatin1Char('.'));
    large.insert(dot < 0 ? large.size() : dot, QStringLiteral("@2x"));
    setGlyph(QImage(fileName), QImage(large));
}

const PictureButton::Picture* PictureButton::nearestPicture() const
{
    const double wanted = iconSize().height() * devicePixelRatioF();
    // Nearest by ratio: at 1.5, 32 pixels shrunk by a third beat 16 blown up by half.
    const auto distance = [wanted](const Picture& p) { return std::abs(std::log(p.normal.height() / wanted)); };
    const Picture* best = nullptr;
    for (const Picture& picture : pictures_)
        if (!best || distance(picture) < distance(*best))
            best = &picture;
    return best;
}

int PictureButton::nearestPictureSize() const
{
    const Picture* picture = nearestPicture();
    return picture ? picture->normal.height() : 0;
}

namespace {

QString withoutMnemonic(QString text)
{
    text.replace(QLatin1String("&&"), QLatin1String("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

}  // namespace

QRectF PictureButton::pictureRect() const
{
    QStyleOptionButton option;
    initStyleOption(&option);
    const QRect contents = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    const double scale = devicePixelRatioF();
    const double side = nearestPictureSize() / scale;
    const int textWidth = text().isEmpty() ? 0 : fontMetrics().horizontalAdvance(withoutMnemonic(text())) + kPictureGap;
    // The picture and caption as one group, centred; the picture's corner
    // on a whole device pixel of the window.
    const QPointF corner(contents.x() + (contents.width() - side - textWidth) / 2,
                         contents.y() + (contents.height() - side) / 2);
    const QPointF origin = QPointF(mapTo(window(), QPoint(0, 0))) * scale;
    const QPointF device(std::round(origin.x() + corner.x() * scale), std::round(origin.y() + corner.y() * scale));
    return {(device - origin) / scale, QSizeF(side, side)};
}

QRect PictureButton::captionRect() const
{
    QStyleOptionButton option;
    initStyleOption(&option);
    const QRect contents = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    const QRectF picture = pictureRect();
    const int left = int(std::ceil(picture.right())) + kPictureGap;
    return {left, contents.y(), contents.right() + 1 - left, contents.height()};
}

void PictureButton::paintEvent(QPaintEvent* /*event*/)
{
    if (pictures_.empty()) {
        QStylePainter painter(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        painter.drawControl(QStyle::CE_PushButton, option);
        return;
    }
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    painter.drawControl(QStyle::CE_PushButtonBevel, option);

    const bool pressed = option.state & (QStyle::State_Sunken | QStyle::State_On);
    const QPoint shift = pressed ? QPoint(style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &option, this),
                                          style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &option, this))
                                 : QPoint();
    // Drawn pixel for pixel: whole device pixels, no scaling.
    QPixmap picture = isEnabled() ? nearestPicture()->normal : nearestPicture()->disabled;
    picture.setDevicePixelRatio(devicePixelRatioF());
    painter.drawPixmap(pictureRect().topLeft() + shift, picture);

    int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic;
    if (!style()->styleHint(QStyle::SH_UnderlineShortcut, &option, this))
        flags |= Qt::TextHideMnemonic;
    style()->drawItemText(&painter, captionRect().translated(shift), flags, option.palette, isEnabled(), text(),
                          QPalette::ButtonText);

    if (option.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        focus.QStyleOption::operator=(option);
        focus.rect = style()->subElementRect(QStyle::SE_PushButtonFocusRect, &option, this);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

}  // namespace toolkit
