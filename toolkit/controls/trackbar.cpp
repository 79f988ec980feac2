// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/controls/trackbar.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionSlider>

#include <algorithm>
#include <cmath>

namespace toolkit {

TrackBar::TrackBar(QWidget* parent) : QSlider(Qt::Horizontal, parent) {}

int TrackBar::tickX(int value) const
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    const int length = style()->pixelMetric(QStyle::PM_SliderLength, &option, this);
    return QStyle::sliderPositionFromValue(minimum(), maximum(), value, width() - length, invertedAppearance()) +
           length / 2;
}

void TrackBar::mousePressEvent(QMouseEvent* event)
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QRect groove = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, this);
    const QRect handle = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
    const QPoint at = event->position().toPoint();
    // The style takes only its groove, a thin band, for a page click; above
    // and below it the press goes to the groove's middle at the same x.
    if (handle.contains(at) || groove.contains(at) || groove.isEmpty()) {
        QSlider::mousePressEvent(event);
        return;
    }
    const QPointF moved(std::clamp(at.x(), groove.left(), groove.right()), groove.center().y());
    const QPointF shift = moved - event->position();
    QMouseEvent inBand(event->type(), moved, event->scenePosition() + shift, event->globalPosition() + shift,
                       event->button(), event->buttons(), event->modifiers(), event->pointingDevice());
    QSlider::mousePressEvent(&inBand);
    event->setAccepted(inBand.isAccepted());
}

void TrackBar::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    QStyleOptionSlider option;
    initStyleOption(&option);
    // The bar and thumb as the style draws them; the ticks are ours.
    option.subControls = QStyle::SC_SliderGroove | QStyle::SC_SliderHandle;
    style()->drawComplexControl(QStyle::CC_Slider, &option, &painter, this);
    if (tickPosition() == NoTicks)
        return;

    const int interval = tickInterval() > 0 ? tickInterval() : std::max(1, singleStep());
    const int tickLength = style()->pixelMetric(QStyle::PM_SliderTickmarkOffset, &option, this);
    const double scale = devicePixelRatioF();
    // One line of whole device pixels each, the same width for every tick.
    const double lineWidth = std::max(1.0, std::floor(scale)) / scale;
    auto snapped = [scale](double logical) { return std::round(logical * scale) / scale; };
    const double bottom = snapped(height() - 1);
    const double top = snapped(height() - tickLength);
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QColor ink = palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText);
    for (int v = minimum(); v <= maximum(); v += interval) {
        const double x = snapped(tickX(v));
        if (tickPosition() & TicksBelow)
            painter.fillRect(QRectF(x, top, lineWidth, bottom - top), ink);
        if (tickPosition() & TicksAbove)
            painter.fillRect(QRectF(x, 1, lineWidth, snapped(tickLength) - 1), ink);
    }
}

}  // namespace toolkit
