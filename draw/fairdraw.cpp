// SPDX-License-Identifier: GPL-3.0-or-later
#include "draw/fairdraw.h"

#include "draw/sha256.h"
#include "league/collation.h"
#include "league/utf8.h"

#include <algorithm>
#include <random>

namespace draw {

// Supplies the parts of a fair draw: a random secret, its commitment, the checked words and the
// seed. Both commitment and fairSeed hash the secret as hex text, not as raw bytes, so that they
// can be worked out again from a copied draw. wordsFrom stops at the first word it cannot accept
// and may then return some words all the same, so look at `problem` before using them.
Secret randomSecret()
{
    // libstdc++ reads getrandom (or the CPU's generator) here, MinGW's
    // rand_s: both real random sources.
    std::random_device source;
    Secret secret{};
    // Each number from the source fills four bytes, lowest first, so the secret's size must be a
    // multiple of 4.
    for (std::size_t i = 0; i < secret.size(); i += 4) {
        const std::uint32_t bits = source();
        for (std::size_t b = 0; b < 4; ++b)
            secret[i + b] = static_cast<std::uint8_t>(bits >> (8 * b));
    }
    return secret;
}

std::string secretHex(const Secret& secret)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (const std::uint8_t byte : secret) {
        hex += kDigits[byte >> 4];
        hex += kDigits[byte & 0xF];
    }
    return hex;
}

std::string commitment(std::string_view secretHex)
{
    Sha256 sha;
    sha.update(secretHex);
    return toHex(sha.finish()).substr(0, kCommitmentDigits);
}

Words wordsFrom(std::string_view lines)
{
    Words result;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= lines.size(); ++i) {
        if (i < lines.size() && lines[i] != '\n' && lines[i] != '\r')
            continue;
        const std::string_view word = league::trimBlanks(lines.substr(start, i - start));
        start = i + 1;
        if (word.empty())
            continue;
        // Comes before the decoding and counting below, which take the word to be valid UTF-8.
        if (!league::isValidUtf8(word)) {
            result.problem = "A word is not UTF-8 text.";
            return result;
        }
        for (std::size_t pos = 0; pos < word.size();)
            if (league::isControl(league::decodeUtf8(word, pos))) {
                result.problem = "A word holds a control character.";
                return result;
            }
        if (league::utf8Characters(word) > kMaxWordCharacters) {
            result.problem = "A word is longer than " + std::to_string(kMaxWordCharacters) + " characters.";
            return result;
        }
        // Tested before adding, so 64 words pass and the 65th is refused.
        if (result.words.size() == kMaxWords) {
            result.problem = "These are more than " + std::to_string(kMaxWords) + " words.";
            return result;
        }
        result.words.emplace_back(word);
    }
    if (result.words.empty())
        result.problem = "There is no word: at least one friend must post one, or the draw is yours alone.";
    std::sort(result.words.begin(), result.words.end());
    return result;
}

std::uint32_t fairSeed(std::string_view secretHex, std::vector<std::string> words, std::string_view fingerprint)
{
    std::sort(words.begin(), words.end());
    Sha256 sha;
    sha.update(secretHex);
    sha.update("\n");
    // The LF after each word keeps "ab", "c" from hashing like "a", "bc".
    for (const std::string& word : words) {
        sha.update(word);
        sha.update("\n");
    }
    sha.update(fingerprint);
    const Sha256::Digest digest = sha.finish();
    // A digest beginning 12 34 56 78 in hex gives 0x12345678.
    return (std::uint32_t{digest[0]} << 24) | (std::uint32_t{digest[1]} << 16) | (std::uint32_t{digest[2]} << 8) |
           std::uint32_t{digest[3]};
}

}  // namespace draw
