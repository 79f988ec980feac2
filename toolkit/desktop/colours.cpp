// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/desktop/colours.h"

#include <QEvent>
#include <QPalette>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace toolkit {

namespace {

double channel(double c)
{
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(const QColor& colour)
{
    const QColor rgb = colour.toRgb();
    return 0.2126 * channel(rgb.redF()) + 0.7152 * channel(rgb.greenF()) + 0.0722 * channel(rgb.blueF());
}

// Keeps a widget's text colour readable as its window's palette changes.
class ReadableText : public QObject {
public:
    ReadableText(QWidget* widget, const QColor& colour) : QObject(widget), widget_(widget), colour_(colour)
    {
        apply();
        watched_ = widget->window();
        watched_->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == watched_ &&
            (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange))
            apply();
        return false;
    }

private:
    void apply()
    {
        QPalette palette = widget_->palette();
        const QColor background = widget_->window()->palette().color(QPalette::Window);
        for (const auto group : {QPalette::Active, QPalette::Inactive})
            palette.setColor(group, QPalette::WindowText, readableOn(colour_, background));
        // Greyed text follows the palette, as any disabled text does.
        palette.setColor(QPalette::Disabled, QPalette::WindowText,
                         widget_->window()->palette().color(QPalette::Disabled, QPalette::WindowText));
        widget_->setPalette(palette);
    }

    QWidget* widget_;
    QPointer<QWidget> watched_;
    QColor colour_;
};

}  // namespace

double contrastRatio(const QColor& a, const QColor& b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor readableOn(const QColor& text, const QColor& background, double minimum)
{
    if (contrastRatio(text, background) >= minimum)
        return text;
    const QColor hsl = text.toHsl();
    // Away from the background: lighter text on a dark one.
    const bool lighter = luminance(background) < 0.18;
    // Lightness only grows the contrast in that direction, so halve the
    // interval to the nearest lightness that reaches it.
    double near = hsl.lightnessF();
    double far = lighter ? 1.0 : 0.0;
    auto at = [&](double lightness) { return QColor::fromHslF(hsl.hslHueF(), hsl.hslSaturationF(), lightness); };
    // A little to spare, so that the colour still reads once drawn in 8 bits a channel.
    const double aim = minimum + 0.05;
    if (contrastRatio(at(far), background) < aim)
        return at(far).toRgb();  // as far as it goes: white or black
    for (int i = 0; i < 24; ++i) {
        const double mid = (near + far) / 2;
        (contrastRatio(at(mid), background) >= aim ? far : near) = mid;
    }
    return at(far).toRgb();
}

void setReadableTextColour(QWidget* widget, const QColor& colour)
{
    new ReadableText(widget, colour);
}

}  // namespace toolkit
