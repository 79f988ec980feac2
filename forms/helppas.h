#pragma once

#include "toolkit/asker.h"

#include <QDialog>

class THelp : public QDialog {
    Q_OBJECT
public:
    explicit THelp(toolkit::Asker& asker, QWidget* parent = nullptr);

private:
    toolkit::Asker& asker_;
};
