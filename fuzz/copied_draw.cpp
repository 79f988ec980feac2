// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes pasted as a copied draw: the reader must not crash, what it
// accepts must be a draw the program could have copied, written again it
// must read back the same, and checking it must answer. Any bytes as a
// name: shown, they are valid UTF-8 without controls, and a name that is
// already so is shown as it stands.
#include "check.h"

#include "draw/drawcheck.h"
#include "league/collation.h"
#include "league/teamlist.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <variant>

namespace {

// Told from the bytes alone, not by decoding: in valid UTF-8 the C0
// controls and DEL are single bytes, and C1 is 0xC2 followed by 0x80-0x9F.
bool holdsControl(std::string_view utf8)
{
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x20 || c == 0x7F ||
            (c == 0xC2 && i + 1 < utf8.size() && static_cast<unsigned char>(utf8[i + 1]) <= 0x9F))
            return true;
    }
    return false;
}

void checkShownName(std::string_view bytes)
{
    const std::string shown = draw::shownName(bytes);
    fuzz::check(league::isValidUtf8(shown) && !holdsControl(shown), "a name shown with a control or broken UTF-8");
    if (league::isValidUtf8(bytes) && !holdsControl(bytes))
        fuzz::check(shown == bytes, "a name in UTF-8 without controls not shown as it stands");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    checkShownName(bytes.substr(0, 4096));
    const auto parsed = draw::parseCopiedDraw(bytes);
    if (const auto* error = std::get_if<draw::NotACopiedDraw>(&parsed)) {
        fuzz::check(error->reason.starts_with("This is not a copied draw: "), "a refusal without its reason");
        return 0;
    }
    const draw::CopiedDraw& copied = std::get<draw::CopiedDraw>(parsed);
    fuzz::check(!copied.rows.empty() && copied.rows.size() <= draw::kMaxPlayers, "a draw of no or too many players");
    fuzz::check(copied.rerolled.size() <= draw::kMaxRerolls, "more rerolls than the limit");
    for (const int k : copied.rerolled)
        fuzz::check(k >= 1 && static_cast<std::size_t>(k) <= copied.rows.size() &&
                        copied.rows[static_cast<std::size_t>(k - 1)].has_value(),
                    "a reroll of a player without a team");
    fuzz::check(copied.selection.fingerprint.size() == 12, "a fingerprint of another length");

    draw::DrawRecord record;
    record.result.players = static_cast<int>(copied.rows.size());
    for (std::size_t k = 0; k < copied.rows.size(); ++k)
        record.result.texts[k] = copied.rows[k];
    record.result.seed = copied.seed;
    record.replayed = copied.replayed;
    record.rerolled = copied.rerolled;
    record.selection = copied.selection;
    record.fair = copied.fair;
    if (copied.fair)
        fuzz::check(copied.fair->commitment.size() == 32 && copied.fair->secret.size() == 32 &&
                        !copied.fair->words.empty() &&
                        copied.seed ==
                            draw::fairSeed(copied.fair->secret, copied.fair->words, copied.selection.fingerprint),
                    "a fair draw read without its commitment, secret, words or seed");
    else
        fuzz::check(copied.seed < 86'400'000, "an instant outside the day");
    const auto again = draw::parseCopiedDraw(draw::copiedText(record));
    fuzz::check(std::holds_alternative<draw::CopiedDraw>(again), "a draw written again does not read back");
    const draw::CopiedDraw& second = std::get<draw::CopiedDraw>(again);
    fuzz::check(second.seed == copied.seed && second.replayed == copied.replayed &&
                    second.rerolled == copied.rerolled && second.selection == copied.selection &&
                    second.fair == copied.fair && second.rows.size() == copied.rows.size(),
                "a draw written again reads back otherwise");
    for (std::size_t k = 0; k < copied.rows.size(); ++k)
        fuzz::check(second.rows[k].has_value() == copied.rows[k].has_value() &&
                        (!copied.rows[k] || *second.rows[k] == draw::shownName(*copied.rows[k])),
                    "a name written again reads back otherwise");

    league::TeamList selected(league::ListKind::Plain);
    for (const char* name : {"Genk", "Eupen", "Club Brugge"})
        selected.add(name);
    const draw::CheckAnswer answer = draw::checkDraw(copied, selected);
    fuzz::check(!answer.text.empty(), "a check without an answer");
    return 0;
}
