// SPDX-License-Identifier: GPL-3.0-or-later
// The credit and the web addresses the windows show. They name no person:
// the credit is the project's own name, the addresses are reserved examples
// until the project has a home of its own.
#pragma once

#include "version.h"

#include <QString>

namespace branding {

inline QString credit()
{
    return QStringLiteral("Veldor Team Picker");
}
inline QString homeAddress()
{
    return QStringLiteral("www.example.org/teampicker");
}
inline QString clubsAddress()
{
    return QStringLiteral("www.example.org/clubs");
}
inline QString version()
{
    return QStringLiteral("Veldor Team Picker v" TEAMPICKER_VERSION);
}

}  // namespace branding
