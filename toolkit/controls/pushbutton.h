// SPDX-License-Identifier: GPL-3.0-or-later
// A push button as the classic desktop has them: Enter or Space presses the
// button that has the focus, and no button silently becomes the window's
// default, so Enter in an edit box presses nothing.
#pragma once

#include <QPushButton>

namespace toolkit {

class PushButton : public QPushButton {
    Q_OBJECT
public:
    explicit PushButton(const QString& caption, QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace toolkit
