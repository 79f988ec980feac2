/*
 * Makes plain-text labels at least as wide as a given minimum and widens them to their text,
 * measured by font advance or by the label's own size hint, with the height left alone.
 */
#include "toolkit/labels.h"

#include "toolkit/accessible.h"

#include <QLabel>

#include <algorithm>

namespace toolkit {

QLabel* makeLabel(QWidget* parent, const QString& name, const QString& text, const QRect& geometry, TextWidth measure,
                  Qt::Alignment alignment)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(alignment);
    label->setGeometry(geometry);
    // The given width is a minimum: at 50, an 80-pixel text gives 80 and a 30-pixel one stays at
    // 50.
    sizeToText(label, measure, geometry.width());
    return label;
}

void sizeToText(QLabel* label, TextWidth measure, int minWidth)
{
    const int width = measure == TextWidth::Advance ? label->fontMetrics().horizontalAdvance(label->text())
                                                    : label->sizeHint().width();
    label->resize(std::max(minWidth, width), label->height());
}

void setTextSized(QLabel* label, const QString& text, TextWidth measure)
{
    setLabelText(label, text);
    sizeToText(label, measure);
}

}  // namespace toolkit
