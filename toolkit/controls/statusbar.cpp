// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/controls/statusbar.h"

#include <QLabel>

namespace toolkit {

StatusBar::StatusBar(const std::vector<StatusPanel>& panels, QWidget* parent) : QWidget(parent), panels_(panels)
{
    for (std::size_t i = 0; i < panels_.size(); ++i) {
        auto* label = new QLabel(panels_[i].text, this);
        label->setObjectName(QStringLiteral("Panel%1").arg(i + 1));
        label->setTextFormat(Qt::PlainText);
        label->setFrameStyle(QFrame::Panel | (panels_[i].bevel == Bevel::Sunken ? QFrame::Sunken : QFrame::Raised));
        label->setAlignment(panels_[i].alignment | Qt::AlignVCenter);
        label->setIndent(1);
        labels_.push_back(label);
    }
    layoutPanels();
}

void StatusBar::resizeEvent(QResizeEvent*)
{
    layoutPanels();
}

void StatusBar::layoutPanels()
{
    // A two-pixel gap between panels, as the classic status bar draws them,
    // straddling the boundary of their slots: each panel gives one pixel to
    // it, so the first keeps room for a margin right of a text as wide as it.
    constexpr int kHalfGap = 1;
    int x = 0;
    for (std::size_t i = 0; i < labels_.size(); ++i) {
        const bool last = i + 1 == labels_.size();
        const int left = i == 0 ? 0 : x + kHalfGap;
        const int right = last ? width() : x + panels_[i].width;
        labels_[i]->setGeometry(left, 2, std::max(0, (last ? right : right - kHalfGap) - left), height() - 2);
        x = right;
    }
}

}  // namespace toolkit
