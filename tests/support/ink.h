// SPDX-License-Identifier: GPL-3.0-or-later
// Where a control's text is drawn, read from its picture: the columns that
// hold ink, that is pixels clearly apart from the control's background.
#pragma once

#include <QImage>
#include <QPalette>
#include <QWidget>

#include <algorithm>
#include <cstdlib>

struct InkSpan {
    int first = -1;  // -1: no ink at all
    int last = -1;
};

// The first and last column with ink, looking only inside a frame `inset`
// pixels wide, whose own lines are no ink.
inline InkSpan inkColumns(QWidget* widget, int inset)
{
    const QImage picture = widget->grab().toImage();
    const int background = qGray(widget->palette().color(widget->backgroundRole()).rgb());
    const int scale = std::max(1, int(widget->devicePixelRatioF()));
    InkSpan span;
    for (int x = inset * scale; x < picture.width() - inset * scale; ++x)
        for (int y = inset * scale; y < picture.height() - inset * scale; ++y)
            if (std::abs(qGray(picture.pixel(x, y)) - background) > 32) {
                if (span.first < 0)
                    span.first = x / scale;
                span.last = x / scale;
                break;
            }
    return span;
}
