#include "forms/hoofd.h"

TMain::TMain(toolkit::Asker& asker, const draw::Clock& clock, QWidget* parent)
    : QMainWindow(parent), asker_(asker), clock_(clock)
{
    setObjectName(QStringLiteral("Main"));
    setWindowTitle(QStringLiteral("Veldor Team  Picker v2.0"));
    setFixedSize(778, 525);
}

void TMain::attach(THelp* help, TInfoform* info, Tchangeform* change)
{
    help_ = help;
    info_ = info;
    change_ = change;
}
