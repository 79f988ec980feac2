// SPDX-License-Identifier: GPL-3.0-or-later
// A league the main window's tests and the documentation's pictures share.
#pragma once

#include <QByteArrayList>

// The eighteen clubs of a first division, in file order, spelt as users type
// them, so that the lists show the sort.
inline const QByteArrayList kBelgianFile{
    "Zulte Waregem",       "club brugge", "KRC Genk",           "Anderlecht",
    "Standard Luik",       "KAA Gent",    "Sporting Charleroi", "Antwerp",
    "Oud-Heverlee Leuven", "kv mechelen", "Cercle Brugge",      "Sint-Truiden",
    "KV Kortrijk",         "Eupen",       "OH Leuven B",        "Westerlo",
    "beerschot",           "Union SG",
};
