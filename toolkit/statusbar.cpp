/*
 * Builds a row of text panels as child labels, made once in the constructor and laid out again on
 * each resize.
 */
#include "toolkit/statusbar.h"

namespace toolkit {

StatusBar::StatusBar(const std::vector<StatusPanel>& panels, QWidget* parent)
    : QWidget(parent), panels_(panels)
{
    for (std::size_t i = 0; i < panels_.size(); ++i) {
        auto* label = new QLabel(panels_[i].text, this);
        label->setObjectName(QStringLiteral("Panel%1").arg(i + 1));
        label->setTextFormat(Qt::PlainText);
        label->setFrameStyle(QFrame::Panel | (panels_[i].bevel == Bevel::Sunken ? QFrame::Sunken : QFrame::Raised));
        label->setAlignment(panels_[i].alignment | Qt::AlignVCenter);
        label->setIndent(2);
        // Same order as panels_, since layoutPanels() reads both with one index.
        labels_.push_back(label);
    }
    layoutPanels();
}

void StatusBar::resizeEvent(QResizeEvent*) { layoutPanels(); }

void StatusBar::layoutPanels()
{
    int x = 0;
    for (std::size_t i = 0; i < labels_.size(); ++i) {
        const bool last = i + 1 == labels_.size();
        // The last panel's own width is ignored, as it takes what remains: after panels of 100 and
        // 50 in a bar 200 wide it gets 50, and 0 at 150 or less.
        const int w = last ? std::max(0, width() - x) : panels_[i].width;
        // A two-pixel gap between panels, as the classic status bar draws them.
        labels_[i]->setGeometry(x, 2, last ? w : w - 2, height() - 2);
        x += w;
    }
}

}  // namespace toolkit
