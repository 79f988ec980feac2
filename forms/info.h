#pragma once

#include "toolkit/asker.h"

#include <QDialog>

class TInfoform : public QDialog {
    Q_OBJECT
public:
    explicit TInfoform(toolkit::Asker& asker, QWidget* parent = nullptr);

private:
    toolkit::Asker& asker_;
};
