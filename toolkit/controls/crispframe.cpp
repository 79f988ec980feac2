// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/controls/crispframe.h"

#include <QEvent>
#include <QFrame>
#include <QImage>
#include <QPainter>

#include <cmath>

namespace toolkit {

namespace {

bool fractional(double scale)
{
    return std::abs(scale - std::round(scale)) > 0.01;
}

class DeviceBorder : public QWidget {
public:
    explicit DeviceBorder(QFrame* frame) : QWidget(frame), frame_(frame)
    {
        setObjectName(QStringLiteral("DeviceBorder"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        frame_->installEventFilter(this);
        follow();
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == frame_ && (event->type() == QEvent::Resize || event->type() == QEvent::ChildAdded))
            follow();
        // Read from the frame drawn unscaled, never while painting.
        if (watched == frame_ && (event->type() == QEvent::Show || event->type() == QEvent::PaletteChange ||
                                  event->type() == QEvent::StyleChange))
            colours_ = frame_->isVisible() && fractional(devicePixelRatioF()) ? sampleColours() : Colours{};
        return false;
    }

protected:
    void paintEvent(QPaintEvent* /*event*/) override
    {
        QPainter painter(this);
        const double scale = painter.device()->devicePixelRatioF();
        if (!fractional(scale) || frame_->frameWidth() <= 0)
            return;
        if (!colours_.known)
            return;  // the frame was never shown
        // This widget's place in device pixels of its window, whose origin
        // is a whole device pixel; only whole ones are drawn.
        const QPointF origin = QPointF(mapTo(window(), QPoint(0, 0))) * scale;
        const QRectF device(origin, QSizeF(size()) * scale);
        const int left = int(std::ceil(device.left() - 0.01));
        const int top = int(std::ceil(device.top() - 0.01));
        const int right = int(std::floor(device.right() + 0.01));  // one past the last
        const int bottom = int(std::floor(device.bottom() + 0.01));
        const int line = int(std::floor(scale));
        // A run of whole device pixels, in this widget's own coordinates.
        auto pixels = [&](int x0, int y0, int x1, int y1) {
            return QRectF((x0 - origin.x()) / scale, (y0 - origin.y()) / scale, (x1 - x0) / scale, (y1 - y0) / scale);
        };
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.fillRect(pixels(left, top, right, top + line), colours_.top);
        painter.fillRect(pixels(left, top, left + line, bottom), colours_.left);
        painter.fillRect(pixels(left, bottom - line, right, bottom), colours_.bottom);
        painter.fillRect(pixels(right - line, top, right, bottom), colours_.right);
    }

private:
    struct Colours {
        bool known = false;
        QColor top, left, bottom, right;
    };

    void follow()
    {
        setGeometry(frame_->rect());
        raise();
    }

    // The border as the style draws the frame unscaled: its outermost pixel
    // on each side, away from the corners.
    Colours sampleColours() const
    {
        QImage unscaled(frame_->size(), QImage::Format_ARGB32_Premultiplied);
        unscaled.setDevicePixelRatio(1);
        unscaled.fill(Qt::transparent);
        frame_->render(&unscaled);
        const int w = unscaled.width();
        const int h = unscaled.height();
        return {true, unscaled.pixelColor(w / 2, 0), unscaled.pixelColor(0, h / 2), unscaled.pixelColor(w / 2, h - 1),
                unscaled.pixelColor(w - 1, h / 2)};
    }

    QFrame* frame_;
    Colours colours_;
};

}  // namespace

void keepFrameOnDevicePixels(QFrame* frame)
{
    new DeviceBorder(frame);
}

}  // namespace toolkit
