// SPDX-License-Identifier: GPL-3.0-or-later
// A status bar of fixed panels, each with its width, bevel and alignment; the
// last panel takes the rest of the bar. No size grip.
#pragma once

#include <QString>
#include <QWidget>

#include <vector>

class QLabel;

namespace toolkit {

enum class Bevel { Sunken, Raised };

struct StatusPanel {
    int width;  // ignored for the last panel
    Bevel bevel;
    Qt::Alignment alignment;
    QString text;
};

class StatusBar : public QWidget {
    Q_OBJECT
public:
    StatusBar(const std::vector<StatusPanel>& panels, QWidget* parent = nullptr);
    QLabel* panel(int index) const { return labels_.at(static_cast<std::size_t>(index)); }
    int panelCount() const { return static_cast<int>(labels_.size()); }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutPanels();
    std::vector<StatusPanel> panels_;
    std::vector<QLabel*> labels_;
};

}  // namespace toolkit
