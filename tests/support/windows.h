// SPDX-License-Identifier: GPL-3.0-or-later
// One of the program's four windows, made as the program makes it, by the
// object name it goes by.
#pragma once

#include "draw/clock.h"
#include "forms/change.h"
#include "forms/helppas.h"
#include "forms/hoofd.h"
#include "forms/info.h"
#include "toolkit/questions/asker.h"

#include <QString>
#include <QWidget>

#include <memory>

inline std::unique_ptr<QWidget> makeWindow(const QString& name, toolkit::Asker& asker, const draw::Clock& clock)
{
    if (name == QLatin1String("Main"))
        return std::make_unique<TMain>(asker, clock);
    if (name == QLatin1String("changeform"))
        return std::make_unique<Tchangeform>(asker);
    if (name == QLatin1String("Help"))
        return std::make_unique<THelp>(asker);
    return std::make_unique<TInfoform>();
}
