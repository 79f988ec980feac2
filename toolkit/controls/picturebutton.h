// SPDX-License-Identifier: GPL-3.0-or-later
// A push button with a 16 x 16 picture left of its caption, in a normal and
// a greyed state; the colour of the picture's bottom-left pixel is drawn
// transparent, as bitmap buttons on the classic desktop do.
#pragma once

#include "toolkit/controls/pushbutton.h"
#include <QIcon>
#include <QImage>
#include <QPixmap>

#include <vector>

namespace toolkit {

class PictureButton : public PushButton {
    Q_OBJECT
public:
    explicit PictureButton(const QString& caption, QWidget* parent = nullptr);

    // The button of the Close kind: "&Close" with the close picture; a click
    // closes the window it sits in.
    static PictureButton* closeButton(QWidget* parent);

    // A 16 x 16 image, or 32 x 16 with the normal and the greyed picture
    // side by side; `large` is the same at twice the size, for screens
    // scaled by 2, and may be null.
    void setGlyph(const QImage& glyph);
    void setGlyph(const QImage& glyph, const QImage& large);
    // The picture in `fileName` and, when there is one, its twice-as-large
    // version beside it ("close.png", "close@2x.png").
    void setGlyphFile(const QString& fileName);

    // The bottom-left pixel's colour made transparent; a picture whose
    // bottom-left pixel is transparent already stays as it is.
    static QImage withTransparentKey(const QImage& picture);
    // The greyed picture the classic desktop draws for a disabled button.
    static QImage greyed(const QImage& picture);

    // Of the sizes the picture was drawn in, the one nearest the picture's
    // size on this screen (16 pixels times its scale), in device pixels:
    // drawn as it is, never blown up or shrunk, so it stays sharp.
    int nearestPictureSize() const;
    // Where the picture and the caption stand, in the button's pixels;
    // the picture on whole device pixels, the caption clear of it.
    QRectF pictureRect() const;
    QRect captionRect() const;

    // Between the picture and the caption's first letter.
    static constexpr int kPictureGap = 4;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Picture {
        QPixmap normal;
        QPixmap disabled;
    };
    const Picture* nearestPicture() const;

    std::vector<Picture> pictures_;  // in device pixels, the smallest first
};

}  // namespace toolkit
