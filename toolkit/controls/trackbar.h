// SPDX-License-Identifier: GPL-3.0-or-later
// A horizontal track bar as the classic desktop has it: a click anywhere
// beside the thumb, over the control's whole height, pages towards the
// click, and the ticks stand below the bar in the window's text colour,
// each on whole device pixels, so they are even at any scale and visible in
// any palette.
#pragma once

#include <QSlider>

namespace toolkit {

class TrackBar : public QSlider {
    Q_OBJECT
public:
    explicit TrackBar(QWidget* parent = nullptr);

    // Where the tick of `value` stands, in the control's own pixels: the
    // centre of the thumb at that value.
    int tickX(int value) const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace toolkit
