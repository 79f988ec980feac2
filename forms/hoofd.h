#pragma once

#include "draw/clock.h"
#include "toolkit/asker.h"

#include <QMainWindow>

class THelp;
class TInfoform;
class Tchangeform;

class TMain : public QMainWindow {
    Q_OBJECT
public:
    TMain(toolkit::Asker& asker, const draw::Clock& clock, QWidget* parent = nullptr);
    void attach(THelp* help, TInfoform* info, Tchangeform* change);

private:
    toolkit::Asker& asker_;
    const draw::Clock& clock_;
    THelp* help_ = nullptr;
    TInfoform* info_ = nullptr;
    Tchangeform* change_ = nullptr;
};
