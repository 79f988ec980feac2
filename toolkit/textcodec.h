// SPDX-License-Identifier: GPL-3.0-or-later
// Names are bytes. To show them: UTF-8 when the bytes are valid UTF-8, else
// Windows-1252, the code page league files made on Windows are in.
#pragma once

#include <QString>

#include <optional>
#include <string>
#include <string_view>

namespace toolkit {

QString decodeText(std::string_view bytes);
// What the user typed, as the bytes a league file stores.
std::string encodeText(const QString& text);
// The same in Windows-1252, for a league whose names are in that code page;
// nothing when a character has no byte there.
std::optional<std::string> encodeCp1252(const QString& text);

}  // namespace toolkit
