// SPDX-License-Identifier: GPL-3.0-or-later
// The help text as the help window shows it, made from the bytes of
// readme.txt. Plain C++ so that a fuzzer can drive it without Qt.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The largest readme.txt the help window takes. A bigger file is refused
// like a missing one: a few megabytes of text is already far more help than
// anyone reads, and the edit box stays quick to open and scroll up to here.
inline constexpr std::size_t kHelpTextLimit = 8 * 1024 * 1024;

// Cuts the text at its first NUL and makes every line break CR LF: a CR LF
// pair, a lone CR and a lone LF are one break each, so LF CR is two.
inline std::string helpText(std::string_view fileBytes)
{
    if (const auto nul = fileBytes.find('\0'); nul != std::string_view::npos)
        fileBytes = fileBytes.substr(0, nul);

    std::string text;
    text.reserve(fileBytes.size() + fileBytes.size() / 16);
    for (std::size_t i = 0; i < fileBytes.size(); ++i) {
        const char c = fileBytes[i];
        if (c == '\r') {
            if (i + 1 < fileBytes.size() && fileBytes[i + 1] == '\n')
                ++i;
            text += "\r\n";
        } else if (c == '\n') {
            text += "\r\n";
        } else {
            text += c;
        }
    }
    return text;
}
