// SPDX-License-Identifier: GPL-3.0-or-later
// A draw nobody can steer, made with the group: commit, then reveal.
//
// The program makes a secret of 128 random bits and shows its commitment,
// the first 32 hex digits of SHA-256 over the secret's 32 hex digits, to be
// posted in the group chat before anyone else speaks. Each friend then posts
// a word or number of their own. The seed is the first 32 bits (big-endian)
// of SHA-256 over the secret's hex digits, LF, each word followed by LF in
// byte order (so the order they were posted in plays no part), and the
// selection's fingerprint; the same generator and draw as Pick take it from
// there. The one at the keyboard cannot aim, as the secret is fixed before
// the words are known; nor can a friend, as the secret is unknown while they
// choose. The copied text shows the secret, so anyone can check that it fits
// the commitment posted earlier and replay the draw.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace draw {

inline constexpr std::size_t kSecretBytes = 16;
inline constexpr std::size_t kCommitmentDigits = 32;
// A word longer than this, or more words than this, is no friend's word.
inline constexpr std::size_t kMaxWordCharacters = 100;
inline constexpr std::size_t kMaxWords = 64;

using Secret = std::array<std::uint8_t, kSecretBytes>;

// From the system's random source (std::random_device: getrandom on Linux),
// never the clock. Throws std::runtime_error when there is none.
Secret randomSecret();

// What a fair draw adds to a draw's record and to its copied text.
struct FairDraw {
    std::string commitment;          // as posted: 32 lower-case hex digits
    std::string secret;              // 32 lower-case hex digits
    std::vector<std::string> words;  // trimmed, in byte order
    bool operator==(const FairDraw&) const = default;
};

std::string secretHex(const Secret& secret);
// The first 32 hex digits of SHA-256 over the secret's hex digits.
std::string commitment(std::string_view secretHex);
// The words as given (one a line, blanks around them and blank lines
// ignored), in byte order; or what is wrong with them, in words for the user:
// none at all, too many, too long, or a control character, which the
// clipboard would not carry as it is.
struct Words {
    std::vector<std::string> words;
    std::string problem;  // empty when the words can be used
};
Words wordsFrom(std::string_view lines);
// The seed of the draw: see above. `words` in any order.
std::uint32_t fairSeed(std::string_view secretHex, std::vector<std::string> words, std::string_view fingerprint);

}  // namespace draw
