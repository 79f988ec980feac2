#include "forms/info.h"

TInfoform::TInfoform(toolkit::Asker& asker, QWidget* parent) : QDialog(parent), asker_(asker)
{
    setObjectName(QStringLiteral("Infoform"));
    setWindowTitle(QStringLiteral("Coming Soon ..."));
    resize(544, 375);
}
