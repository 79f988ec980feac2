// SPDX-License-Identifier: GPL-3.0-or-later
// The help window: shows readme.txt from the working directory, read once
// when the window is made at start-up. The main window shows it modally.
#pragma once

#include "toolkit/questions/asker.h"

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

class THelp : public QDialog {
    Q_OBJECT
public:
    explicit THelp(toolkit::Asker& asker, QWidget* parent = nullptr);

private:
    void FormCreate();

    toolkit::Asker& asker_;
    QPlainTextEdit* Memo1;
    QPushButton* BitBtn1;
};
