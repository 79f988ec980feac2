// SPDX-License-Identifier: GPL-3.0-or-later
// Fills a team list with given names the way the loader does: one text, cut
// into spans, adopted whole (one reset).
#pragma once

#include "league/teamlist.h"

#include <algorithm>
#include <string>
#include <string_view>

template <class Names>
void assignNames(league::TeamList& list, const Names& names)
{
    std::string text;
    for (const auto& name : names) {
        league::checkTeamName(name);
        text.append(name);
    }
    league::TeamList::Spans spans(list, text, std::size(names));
    std::size_t at = 0;
    for (const auto& name : names) {
        const std::string_view view(name);
        const bool ascii = std::none_of(view.begin(), view.end(),
                                        [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
        spans.add(at, view.size(), ascii);
        at += view.size();
    }
    list.adopt(std::move(text), std::move(spans));
}
