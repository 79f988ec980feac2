// SPDX-License-Identifier: GPL-3.0-or-later
// One-line labels placed by hand and sized to their text, as the windows'
// layouts have them.
#pragma once

#include <QPoint>
#include <QRect>
#include <QString>
#include <Qt>

class QLabel;
class QWidget;

namespace toolkit {

// How wide a label is for its text. The main window's layout is measured in
// pen advances ("Selected Teams" is 77 pixels in the font it was drawn in);
// the other windows take what Qt needs to draw the text whole, a pixel or two
// more where the font's widths are fractional.
enum class TextWidth { Advance, Whole };

// Labels of plain text, never guessed as rich text: a team called
// "<b>Club</b>" shows those characters, and without a buddy an "&" is drawn
// as it is.
// The main window's: one line of its font, 13 pixels, high from `topLeft`,
// as wide as the pen advances of their text.
QLabel* makeLineLabel(QWidget* parent, const QString& name, const QString& text, QPoint topLeft);
// The other windows': at `geometry`, their text at its top, as wide as Qt
// needs to draw the text whole and never narrower than laid out.
QLabel* makeBoxLabel(QWidget* parent, const QString& name, const QString& text, const QRect& geometry);

// Makes a label as wide as its text, never narrower than `minWidth`; its
// height stays.
void sizeToText(QLabel* label, TextWidth measure, int minWidth = 0);

// Shows a text, with the notice assistive technology needs, and sizes the
// label to it.
void setTextSized(QLabel* label, const QString& text, TextWidth measure);

}  // namespace toolkit
