// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/controls/labels.h"

#include "toolkit/accessible.h"
#include "toolkit/controls/layout.h"

#include <QLabel>

#include <algorithm>

namespace toolkit {

namespace {

// Builds one-line labels and keeps their width in step with their text. Both makers pass through
// makeLabel and later changes through setTextSized; each path ends in sizeToText, which sets the
// final width.
constexpr int kLineHeight = 13;

QLabel* makeLabel(QWidget* parent, const QString& name, const QString& text, const QRect& geometry, TextWidth measure,
                  Qt::Alignment alignment)
{
    auto* label = placed(new QLabel(text, parent), name, geometry);
    // Comes before the measuring below: read as rich text, "<b>Club</b>" would get a size hint for
    // four letters only.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(alignment);
    sizeToText(label, measure, geometry.width());
    return label;
}

}  // namespace

QLabel* makeLineLabel(QWidget* parent, const QString& name, const QString& text, QPoint topLeft)
{
    // Width 0 sets no floor, so the text's advance alone decides.
    return makeLabel(parent, name, text, QRect(topLeft, QSize(0, kLineHeight)), TextWidth::Advance,
                     Qt::AlignLeft | Qt::AlignVCenter);
}

QLabel* makeBoxLabel(QWidget* parent, const QString& name, const QString& text, const QRect& geometry)
{
    return makeLabel(parent, name, text, geometry, TextWidth::Whole, Qt::AlignLeft | Qt::AlignTop);
}

void sizeToText(QLabel* label, TextWidth measure, int minWidth)
{
    const int width = measure == TextWidth::Advance ? label->fontMetrics().horizontalAdvance(label->text())
                                                    : label->sizeHint().width();
    label->resize(std::max(minWidth, width), label->height());
}

void setTextSized(QLabel* label, const QString& text, TextWidth measure)
{
    // The text goes in first because sizeToText reads it back from the label; with a floor of 0
    // the label can also shrink.
    setLabelText(label, text);
    sizeToText(label, measure);
}

}  // namespace toolkit
