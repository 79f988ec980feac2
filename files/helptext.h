// SPDX-License-Identifier: GPL-3.0-or-later
// The help text as the help window shows it, made from the bytes of
// readme.txt, which reads like a league file: text ends at the first NUL,
// and CR LF, a lone CR and a lone LF are one line break each.
#pragma once

#include "league/collation.h"
#include "league/linesplit.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>

namespace league {

// The largest readme.txt the help window takes, in bytes and lines. A file
// over either is refused like a missing one. The edit box builds one block
// a line when the text is set, at start-up, each with a layout of its own:
// 16384 lines cost well under 0.1 s there and nothing while idle. A line
// may be as long as the file; the window keeps the layout of a long line
// instead of making it again for each drawing. A real readme is a few
// kilobytes with lines of under a hundred bytes.
inline constexpr std::size_t kHelpTextLimit = 1024 * 1024;
inline constexpr std::size_t kHelpLinesLimit = 16384;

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

// The lines the edit box makes of a text made by helpText: one for each
// CR LF and, in a text shown as UTF-8, for each of the other characters it
// breaks at (the line and paragraph separators, U+2028 and U+2029, and the
// frame marks U+FDD0 and U+FDD1); text after the last break is a line more.
inline std::size_t helpTextLines(std::string_view text)
{
    static constexpr std::string_view kUtf8Breaks[] = {"\xE2\x80\xA8", "\xE2\x80\xA9", "\xEF\xB7\x90", "\xEF\xB7\x91"};
    const bool utf8 = isValidUtf8(text);
    std::size_t lines = 0;
    bool open = false;  // text since the last break
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            ++lines;
            ++i;
            open = false;
            continue;
        }
        if (utf8 && (c == '\xE2' || c == '\xEF')) {
            const std::string_view here = text.substr(i, 3);
            if (std::find(std::begin(kUtf8Breaks), std::end(kUtf8Breaks), here) != std::end(kUtf8Breaks)) {
                ++lines;
                i += 2;
                open = false;
                continue;
            }
        }
        open = true;
    }
    return lines + (open ? 1 : 0);
}

// Whether a text made by helpText stays within kHelpLinesLimit lines.
inline bool helpTextFits(std::string_view text)
{
    return helpTextLines(text) <= kHelpLinesLimit;
}

}  // namespace league
