// SPDX-License-Identifier: GPL-3.0-or-later
// The coming-soon window: announces later work and gives a web address to
// copy. The main window shows it modally; it has no button of its own.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;

class TInfoform : public QDialog {
    Q_OBJECT
public:
    explicit TInfoform(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label4;
    QLineEdit* Edit1;
};
