#pragma once

#include "toolkit/asker.h"

#include <QDialog>

class Tchangeform : public QDialog {
    Q_OBJECT
public:
    explicit Tchangeform(toolkit::Asker& asker, QWidget* parent = nullptr);

private:
    toolkit::Asker& asker_;
};
