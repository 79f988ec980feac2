// SPDX-License-Identifier: GPL-3.0-or-later
// The help text as the help window shows it, made from the bytes of
// readme.txt, which reads like a league file: text ends at the first NUL,
// and CR LF, a lone CR and a lone LF are one line break each.
#pragma once

#include "league/linesplit.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace league {

// The largest readme.txt the help window takes, in bytes, lines and bytes
// a line. A file over any of them is refused like a missing one. The edit
// box builds one block a line when the text is set, at start-up, and draws
// a line whole each time any of it is drawn, which the blinking cursor does
// twice a second: an 8 MiB line took seconds to start and a full core while
// idle. At these limits the worst accepted file adds well under 0.1 s to
// start-up and its idle cost is that of a short text; a real readme is a
// few kilobytes with lines of under a hundred bytes.
inline constexpr std::size_t kHelpTextLimit = 1024 * 1024;
inline constexpr std::size_t kHelpLinesLimit = 16384;
inline constexpr std::size_t kHelpLineLimit = 4096;

// Cuts the text at its first NUL and makes every line break CR LF: a CR LF
// pair, a lone CR and a lone LF are one break each, so LF CR is two.
inline std::string helpText(std::string_view fileBytes)
{
    fileBytes = detail::leagueText(fileBytes);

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

// Whether a text made by helpText stays within kHelpLinesLimit lines (a
// break at the very end starts no new one) and kHelpLineLimit bytes a line.
inline bool helpTextFits(std::string_view text)
{
    std::size_t lines = 0;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find("\r\n", start);
        const std::size_t length = (end == std::string_view::npos ? text.size() : end) - start;
        if (length > kHelpLineLimit)
            return false;
        if (end == std::string_view::npos) {
            lines += length > 0 ? 1 : 0;
            break;
        }
        ++lines;
        start = end + 2;
    }
    return lines <= kHelpLinesLimit;
}

}  // namespace league
