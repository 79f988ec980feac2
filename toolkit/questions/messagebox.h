// SPDX-License-Identifier: GPL-3.0-or-later
// Our own message box. Qt's QMessageBox orders and names its buttons after
// the desktop's habits; ours always shows "&Yes", "&No", "OK" in that order,
// centred in one row, with Yes as default and Escape answering No.
#pragma once

#include "toolkit/questions/asker.h"

#include <QDialog>

class QLabel;

namespace toolkit {

class MessageBox : public QDialog {
    Q_OBJECT
public:
    explicit MessageBox(const BoxRequest& request, QWidget* parent = nullptr);

    // Runs the box modally, centred on the screen, and returns the answer.
    BoxAnswer run();

    static QString expandTabs(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void finish(BoxAnswer answer);

    BoxButtons buttons_;
    BoxAnswer answer_ = BoxAnswer::Cancel;
};

}  // namespace toolkit
