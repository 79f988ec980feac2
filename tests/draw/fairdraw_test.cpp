// SPDX-License-Identifier: GPL-3.0-or-later
#include "draw/drawcheck.h"
#include "draw/fairdraw.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using draw::CheckAnswer;
using draw::CopiedDraw;
using draw::DrawRecord;
using draw::FairDraw;
using draw::NotACopiedDraw;
using league::ListKind;
using league::TeamList;

// Checks the fair draw from end to end: a secret, the friends' words and the fingerprint of the
// selected teams become a seed, the seed becomes rows, and the rows become a text that can be
// parsed and checked again. The first tests pin commitment, seed and clubs to fixed figures, and
// the later ones build a whole record with fairDrawn, copy it as text, alter single parts with
// replaced and pass it through checked. The same secret and words serve throughout, so the
// commitment literal that recurs below belongs to this constant.
const std::string kSecret = "00112233445566778899aabbccddeeff";
// Not in byte order: "42" sorts before "pancake", and the first byte of Ω, 0xCE, sorts after every
// ASCII letter. The seed must come out the same for this order as for any other.
const std::vector<std::string> kWords = {"pancake", "42", "Ωmega"};

// A plain list built in one expression, holding the names as rows in the order given. Tests can so
// build a selection without a separate fill step.
struct PlainList : TeamList {
    explicit PlainList(const std::vector<std::string>& names) : TeamList(ListKind::Plain)
    {
        for (const std::string& name : names)
            add(name);
    }
};

// Eighteen names. Their spelling and number enter the fingerprint, so any edit here changes the
// seed, the clubs and the copied text expected below.
std::vector<std::string> belgium()
{
    return {"Anderlecht", "Antwerp", "Beerschot", "Cercle Brugge", "Charleroi", "Club Brugge",
            "Eupen",      "Genk",    "Gent",      "Kortrijk",      "Mechelen",  "OH Leuven",
            "Oostende",   "Seraing", "Standard",  "STVV",          "Union SG",  "Zulte Waregem"};
}

// The figures worked out apart from the program (Python's hashlib and the
// generator's formula by hand).
TEST(FairDraw, AFixedSecretAndWordsGiveAFixedSeedAndClubs)
{
    EXPECT_EQ(draw::commitment(kSecret), "59e55bb9eb95fc3b825cc382a0814b21");
    EXPECT_EQ(draw::fairSeed(kSecret, kWords, "ef1c813e9f57"), 960'876'850u);
    const PlainList selected(belgium());
    // The next call takes this fingerprint as a literal, so the test stops here if the selection
    // no longer gives it.
    ASSERT_EQ(draw::selectionPrint(selected).fingerprint, "6c01b8a5378c");
    const std::uint32_t seed = draw::fairSeed(kSecret, kWords, "6c01b8a5378c");
    EXPECT_EQ(seed, 2'351'430'650u);
    draw::TeamDraw teamDraw;
    const draw::DrawResult result = teamDraw.runSeeded(selected, 4, seed);
    const std::vector<std::optional<std::string>> clubs(result.texts.begin(), result.texts.begin() + 4);
    // The seed gives 0, 7, 7, 7, 10, 7, 10, 15 below 18. Leaving out repeats and counting from 1,
    // that is positions 1, 8, 11 and 16 of the list.
    EXPECT_EQ(clubs, (std::vector<std::optional<std::string>>{"Anderlecht", "Genk", "Mechelen", "STVV"}));
}

// Flips the lowest bit of one byte at a time and expects another seed each time. Inputs are fixed,
// so the outcome is the same on every run although a 32-bit seed could in principle collide.
TEST(FairDraw, EachByteOfEachInputChangesTheSeed)
{
    const std::uint32_t seed = draw::fairSeed(kSecret, kWords, "ef1c813e9f57");
    // Takes the text by value, so the constants stay as they are. A flipped digit need not be a
    // hex digit any more ('f' becomes 'g'), and fairSeed still has to give a seed for it.
    const auto changed = [](std::string text, std::size_t at) {
        text[at] = static_cast<char>(text[at] ^ 0x01);
        return text;
    };
    for (std::size_t at = 0; at < kSecret.size(); ++at)
        EXPECT_NE(draw::fairSeed(changed(kSecret, at), kWords, "ef1c813e9f57"), seed) << "secret byte " << at;
    for (std::size_t w = 0; w < kWords.size(); ++w)
        for (std::size_t at = 0; at < kWords[w].size(); ++at) {
            std::vector<std::string> words = kWords;
            words[w] = changed(words[w], at);
            EXPECT_NE(draw::fairSeed(kSecret, words, "ef1c813e9f57"), seed) << "word " << w << " byte " << at;
        }
    // A fingerprint is twelve characters long, so this bound covers the whole literal.
    for (std::size_t at = 0; at < 12; ++at)
        EXPECT_NE(draw::fairSeed(kSecret, kWords, changed("ef1c813e9f57", at)), seed) << "fingerprint byte " << at;
    // A word more, a word less, or one split in two.
    EXPECT_NE(draw::fairSeed(kSecret, {"pancake", "42", "Ωmega", "x"}, "ef1c813e9f57"), seed);
    EXPECT_NE(draw::fairSeed(kSecret, {"pancake", "42"}, "ef1c813e9f57"), seed);
    EXPECT_NE(draw::fairSeed(kSecret, {"pan", "cake", "42", "Ωmega"}, "ef1c813e9f57"), seed);
    // The order the words were posted in plays no part.
    EXPECT_EQ(draw::fairSeed(kSecret, {"Ωmega", "pancake", "42"}, "ef1c813e9f57"), seed);
}

// Covers both halves: two random secrets differ from each other and from all zeros, and a secret
// is written as two lower-case hex digits a byte.
TEST(FairDraw, TheSecretIsRandomAndShownAsHex)
{
    const draw::Secret a = draw::randomSecret();
    const draw::Secret b = draw::randomSecret();
    // With sixteen evenly random bytes, equal secrets or an all-zero one turn up with a chance of
    // 1 in 2^128, so a failure here points to the random source and not to bad luck.
    EXPECT_NE(a, b);
    EXPECT_NE(a, draw::Secret{});
    const std::string hex = draw::secretHex(a);
    EXPECT_EQ(hex.size(), 32u);
    EXPECT_EQ(hex.find_first_not_of("0123456789abcdef"), std::string::npos);
    draw::Secret fixed{};
    // Only the first and last bytes are set, which shows the order of the bytes and that 0x01
    // keeps its leading zero.
    fixed[0] = 0xAB;
    fixed[15] = 0x01;
    EXPECT_EQ(draw::secretHex(fixed), "ab000000000000000000000000000001");
}

// Builds the cases at the limits. "Ж" a hundred times is 200 bytes yet is accepted, so the limit
// of 100 counts characters and not bytes.
std::string repeated(const std::string& piece, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

// One typed text with what must be read from it. In the control character case the literal is
// split after \x1B, because the c of "cake" is itself a hex digit and would be taken into the
// escape.
struct WordsCase {
    // Becomes the last part of the test's name, where googletest takes only letters, digits and
    // underscores, and it must be unique in the table.
    const char* name;
    std::string typed;
    // In byte order, not in the order typed, with repeated words kept. It is compared only when
    // the case expects no problem.
    std::vector<std::string> words;
    const char* problem;  // the start of it; empty when the words can be used
};

// clang-format off
const WordsCase kWordsCases[] = {
    {"one_a_line_in_byte_order", "pancake\r\n  42 \n\n\tΩmega\n", {"42", "pancake", "Ωmega"}, ""},
    {"the_same_word_twice",      "7\n7",                   {"7", "7"},             ""},
    {"none",                     " \n\t\n",                {},                     "There is no word"},
    {"control_character",        "pan\x1B" "cake",         {},                     "A word holds a control"},
    {"not_utf8",                 "caf\xE9",                {},                     "A word is not UTF-8"},
    {"too_long",                 std::string(101, 'w'),    {},                     "A word is longer than 100"},
    {"longest",                  std::string(100, 'w'),    {std::string(100, 'w')}, ""},
    {"longest_in_letters",       repeated("Ж", 100),       {repeated("Ж", 100)},   ""},
    {"most",                     repeated("a\n", 64),      std::vector<std::string>(64, "a"), ""},
    {"too_many",                 repeated("a\n", 65),      {},                     "These are more than 64"},
};
// clang-format on

class FriendsWords : public testing::TestWithParam<WordsCase> {};

TEST_P(FriendsWords, AreReadOneALine)
{
    const draw::Words read = draw::wordsFrom(GetParam().typed);
    // Every text starts with an empty one, so this line alone would let an unexpected problem pass
    // where none is expected. The next check closes that gap.
    EXPECT_TRUE(read.problem.starts_with(GetParam().problem)) << read.problem;
    EXPECT_EQ(read.problem.empty(), std::string(GetParam().problem).empty()) << read.problem;
    if (read.problem.empty()) {
        EXPECT_EQ(read.words, GetParam().words);
    }
}

INSTANTIATE_TEST_SUITE_P(Words, FriendsWords, testing::ValuesIn(kWordsCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A fair draw as the program makes it, rerolls included.
DrawRecord fairDrawn(const TeamList& selected, int players, const std::vector<int>& rerolls)
{
    // The words go through wordsFrom, so the record holds them in byte order, as the copied text
    // lists them.
    FairDraw fair{draw::commitment(kSecret), kSecret, draw::wordsFrom("pancake\n42\nΩmega").words};
    const draw::SelectionPrint print = draw::selectionPrint(selected);
    draw::TeamDraw teamDraw;
    // The seed needs the fingerprint, so the print is taken from the selection before the draw.
    DrawRecord record{teamDraw.runSeeded(selected, players, draw::fairSeed(kSecret, fair.words, print.fingerprint)),
                      false,
                      {},
                      print,
                      {},
                      fair};
    // Rerolls go on with the generator that made the draw, so the same TeamDraw is used and the
    // order of the players counts. A refused reroll is left out of the record.
    for (const int k : rerolls)
        if (teamDraw.reroll(selected, record.result, k))
            record.rerolled.push_back(k);
    return record;
}

// Parses a copied text and checks it against the selection. A text that does not parse fails the
// test with the parser's reason, and the empty answer only lets the caller go on.
CheckAnswer checked(const std::string& text, const TeamList& selected)
{
    const auto parsed = draw::parseCopiedDraw(text);
    if (const auto* error = std::get_if<NotACopiedDraw>(&parsed)) {
        ADD_FAILURE() << error->reason << "\n" << text;
        return {};
    }
    return draw::checkDraw(std::get<CopiedDraw>(parsed), selected);
}

// Replaces the first occurrence only. If the wanted part is missing the test fails, since an
// unchanged text could otherwise pass for an altered one.
std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

TEST(FairDraw, TheCopyHoldsCommitmentSecretWordsAndFingerprintAndChecks)
{
    const PlainList selected(belgium());
    const DrawRecord record = fairDrawn(selected, 4, {2});
    const std::string text = draw::copiedText(record);
    // The player rows come before the words "Fair draw". Cutting them off leaves the part whose
    // every byte is fixed by the constants and the selection.
    const std::string rows = text.substr(0, text.find("Fair draw"));
    EXPECT_EQ(text.substr(rows.size()), "Fair draw, commitment 59e55bb9eb95fc3b825cc382a0814b21\n"
                                        "Secret 00112233445566778899aabbccddeeff\n"
                                        "Word: 42\nWord: pancake\nWord: Ωmega\n"
                                        "Drawn again afterwards for player 2\n"
                                        "From 18 selected teams, fingerprint 6c01b8a5378c");
    // The short note keeps the commitment and the rerolls but leaves out the secret, the words and
    // the fingerprint.
    EXPECT_EQ(draw::drawNote(record), "Fair draw, commitment 59e55bb9eb95fc3b825cc382a0814b21\n"
                                      "Drawn again afterwards for player 2");
    const CheckAnswer answer = checked(text, selected);
    EXPECT_TRUE(answer.matches) << answer.text;
    EXPECT_EQ(answer.text, "This fair draw matches: the secret fits the commitment 59e55bb9eb95fc3b825cc382a0814b21, "
                           "same teams, same words, same players. Make sure it is the commitment posted before the "
                           "words.");
    // Words in another order, hex in capitals, blanks a chat adds: the same draw.
    EXPECT_TRUE(checked(replaced(replaced(text, "Word: 42\nWord: pancake", "Word:  pancake \r\nWord: 42"),
                                 "00112233445566778899aabbccddeeff", "00112233445566778899AABBCCDDEEFF"),
                        selected)
                    .matches);
}

TEST(FairDraw, ACheckFindsAChangedWordSecretOrCommitment)
{
    const PlainList selected(belgium());
    const std::string text = draw::copiedText(fairDrawn(selected, 4, {}));

    // The secret still fits its commitment here, so the change can only show in the rows: another
    // word gives another seed, and the answer names a player.
    const CheckAnswer word = checked(replaced(text, "Word: pancake", "Word: pancakes"), selected);
    EXPECT_FALSE(word.matches);
    EXPECT_TRUE(word.text.starts_with("Player ")) << word.text;

    // Another secret, whatever it gives, does not fit the commitment posted.
    const CheckAnswer secret = checked(replaced(text, "Secret 00112233445566778899aabbccddeeff",
                                                "Secret 00112233445566778899aabbccddeef0"),
                                       selected);
    EXPECT_FALSE(secret.matches);
    EXPECT_EQ(secret.text, "The secret does not fit the commitment: SHA-256 of the secret begins " +
                               draw::commitment("00112233445566778899aabbccddeef0") +
                               ", the commitment in the text is 59e55bb9eb95fc3b825cc382a0814b21.");
    // This time the secret is left alone and only the last digit of the commitment differs, so the
    // comparison has to cover the whole of it.
    const CheckAnswer commitment =
        checked(replaced(text, "59e55bb9eb95fc3b825cc382a0814b21", "59b408b2d40a4f1ca32e72d613579fa6"), selected);
    EXPECT_FALSE(commitment.matches);
    EXPECT_TRUE(commitment.text.starts_with("The secret does not fit the commitment")) << commitment.text;
}

// A text that must be refused, with a part of the reason that has to be given.
struct Hostile {
    const char* name;
    std::string text;
    // Looked for anywhere in the reason, so the wording around it may change without breaking the
    // case.
    const char* reasonHas;
};

// The pieces of a whole copied text, from which each case leaves out or spoils one. They must stay
// above the table, since globals of one file are built from top to bottom and the table joins
// these strings.
const std::string kRow = "1: Genk\n";
const std::string kCommit = "Fair draw, commitment 59e55bb9eb95fc3b825cc382a0814b21\n";
const std::string kSecretLine = "Secret 00112233445566778899aabbccddeeff\n";
// The last line of a copied text, hence no line break at its end.
const std::string kFrom = "From 3 selected teams, fingerprint ef1c813e9f57";

// clang-format off
const Hostile kHostile[] = {
    {"short_commitment", kRow + "Fair draw, commitment 5947d7c3\n" + kSecretLine + "Word: a\n" + kFrom, "32 hex digits"},
    {"no_secret",        kRow + kCommit + "Word: a\n" + kFrom,                                      "\"Secret\" and its 32 hex digits"},
    {"secret_not_hex",   kRow + kCommit + "Secret 0011223344556677889900aabbccddeeffzz\n" + "Word: a\n" + kFrom, "\"Secret\" and its 32"},
    {"no_word",          kRow + kCommit + kSecretLine + kFrom,                                        "There is no word"},
    {"word_with_escape", kRow + kCommit + kSecretLine + "Word: a\x1B[2J\n" + kFrom,                   "control character"},
    {"no_selection",     kRow + kCommit + kSecretLine + "Word: a\n",                                  "\"From n selected teams"},
};
// clang-format on

class HostileFairTexts : public testing::TestWithParam<Hostile> {};

TEST_P(HostileFairTexts, AreNoCopiedDrawAndSayWhy)
{
    const auto result = draw::parseCopiedDraw(GetParam().text);
    // Stops the test if the text was accepted, as std::get on the next line would throw.
    ASSERT_TRUE(std::holds_alternative<NotACopiedDraw>(result));
    const std::string& reason = std::get<NotACopiedDraw>(result).reason;
    EXPECT_NE(reason.find(GetParam().reasonHas), std::string::npos) << reason;
}

INSTANTIATE_TEST_SUITE_P(Texts, HostileFairTexts, testing::ValuesIn(kHostile),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
