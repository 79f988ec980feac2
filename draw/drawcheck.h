// SPDX-License-Identifier: GPL-3.0-or-later
// A draw as the group chat sees it, and the check of such a text.
//
// The copied text of a draw: a row "k: Club" for each player ("k:" alone
// for a row the draw left blank), the draw's note ("Drawn at hh:mm:ss.zzz
// UTC" or "Replay of the draw at ...", or for a fair draw "Fair draw,
// commitment ...", "Secret ..." and a line "Word: ..." for each word; then
// "Drawn again afterwards for player 3, then 5" when players were drawn
// again), and the selection it
// was drawn from: "From 18 selected teams, fingerprint 3f2a9c01b4de", the
// first 12 hex digits of SHA-256 over the selected names' bytes, each
// followed by CR LF, in list order. That is everything a replay needs, so
// anyone with the same selection can check the text.
#pragma once

#include "draw/fairdraw.h"
#include "draw/teamdraw.h"
#include "league/teamlist.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace draw {

// What a draw was made from.
struct SelectionPrint {
    std::size_t teams = 0;
    std::string fingerprint;  // 12 lower-case hex digits
    bool operator==(const SelectionPrint&) const = default;
};

SelectionPrint selectionPrint(const league::TeamList& selected);

// A draw on screen: the result, whether it was a replay, the players drawn
// again since (in that order) and the selection it was made from: its
// print, and the teams themselves, which every reroll of the draw draws
// from, whatever is selected by then, so that the copy always checks.
struct DrawRecord {
    DrawResult result;
    bool replayed = false;
    std::vector<int> rerolled;
    SelectionPrint selection;
    // Shares the names and rows of the selection of that moment (no copy).
    std::shared_ptr<const league::TeamList> teams;
    // A fair draw (draw/fairdraw.h): its seed comes from these.
    std::optional<FairDraw> fair;
};

// The selection as it is now, kept for the draws made from it.
std::shared_ptr<const league::TeamList> keptSelection(const league::TeamList& selected);

// A name as the copied text holds it: UTF-8 when the bytes are valid UTF-8,
// else Windows-1252 written as UTF-8; control characters (C0, DEL, C1) as
// U+FFFD, as the clipboard gets them.
std::string shownName(std::string_view bytes);

// "Drawn at hh:mm:ss.zzz UTC" (or "Replay of the draw at ...", or "Fair
// draw, commitment ..."), and on a second line the players drawn again since.
std::string drawNote(const DrawRecord& draw);
// The whole copied text, lines separated by LF, in UTF-8.
std::string copiedText(const DrawRecord& draw);

// A copied text read back.
struct CopiedDraw {
    std::vector<std::optional<std::string>> rows;  // player 1 first, names as in the text
    std::uint32_t seed = 0;
    bool replayed = false;
    std::vector<int> rerolled;
    SelectionPrint selection;
    // A fair draw's commitment, secret and words; the seed is made from them.
    std::optional<FairDraw> fair;
};

// Longer texts, more rows or more rerolls than these are no copied draw.
inline constexpr std::size_t kMaxCopiedBytes = 1u << 20;
inline constexpr std::size_t kMaxRerolls = 1000;

// What is wrong with a text, in words for the user.
struct NotACopiedDraw {
    std::string reason;
};

// Line breaks may be LF, CR LF or CR; blanks around lines and blank lines
// are ignored, as a chat may add or drop them.
std::variant<CopiedDraw, NotACopiedDraw> parseCopiedDraw(std::string_view text);

struct CheckAnswer {
    bool matches = false;
    std::string text;  // one line per difference
};

// Replays the text's draw against a selection, rerolls in their order,
// and compares the selection and every player's team as the text shows it;
// a fair draw's secret must fit its commitment first.
CheckAnswer checkDraw(const CopiedDraw& copied, const league::TeamList& selected);

}  // namespace draw
