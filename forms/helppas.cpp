#include "forms/helppas.h"

THelp::THelp(toolkit::Asker& asker, QWidget* parent) : QDialog(parent), asker_(asker)
{
    setObjectName(QStringLiteral("Help"));
    setWindowTitle(QStringLiteral("Help"));
    resize(736, 450);
}
