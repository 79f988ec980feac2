#include "forms/change.h"

Tchangeform::Tchangeform(toolkit::Asker& asker, QWidget* parent) : QDialog(parent), asker_(asker)
{
    setObjectName(QStringLiteral("changeform"));
    setWindowTitle(QStringLiteral("Create/Change League file"));
    resize(379, 364);
}
