// SPDX-License-Identifier: GPL-3.0-or-later
#include "draw/drawcheck.h"

#include "draw/clock.h"
#include "draw/sha256.h"
#include "league/collation.h"
#include "league/utf8.h"

#include <algorithm>
#include <charconv>

namespace draw {

namespace {

// Writes a draw as chat text, reads such a text back and checks it by drawing again. copiedText
// puts out the rows, the note, the rerolls and the selection line; parseCopiedDraw runs one reader
// for each of these in the same order, all moving one cursor and filling one CopiedDraw, and stops
// at the first problem. checkDraw compares the selection and a fair draw's commitment before it
// replays the seed and the rerolls. Writer and readers share the phrases below, so changing one
// makes texts copied earlier unreadable.
constexpr std::size_t kFingerprintDigits = 12;
constexpr std::string_view kDrawnAt = "Drawn at ";
constexpr std::string_view kReplayAt = "Replay of the draw at ";
constexpr std::string_view kRerolled = "Drawn again afterwards for player ";
constexpr std::string_view kThen = ", then ";
constexpr std::string_view kFrom = "From ";
constexpr std::string_view kFingerprint = ", fingerprint ";
constexpr std::string_view kFair = "Fair draw, commitment ";
constexpr std::string_view kSecret = "Secret ";
constexpr std::string_view kWord = "Word: ";

// Takes lower-case digits only, so text from a chat goes through lowerHex first; the exact length
// turns away a digest that was cut off.
bool isHex(std::string_view text, std::size_t digits)
{
    return text.size() == digits && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

// Changes only A to F. Any other character stays as it is, so that isHex still refuses it, and the
// result compares equal to the lower-case digits toHex gives.
std::string lowerHex(std::string_view text)
{
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return c >= 'A' && c <= 'F' ? static_cast<char>(c - 'A' + 'a') : c; });
    return lower;
}

std::string teamsText(std::size_t n)
{
    return std::to_string(n) + (n == 1 ? " team" : " teams");
}

std::string selectionLine(const SelectionPrint& selection)
{
    return std::string(kFrom) + std::to_string(selection.teams) +
           (selection.teams == 1 ? " selected team" : " selected teams") + std::string(kFingerprint) +
           selection.fingerprint;
}

// The non-blank lines, blanks around each cut off.
std::vector<std::string_view> linesOf(std::string_view text)
{
    // These are views into `text`, which must outlive them.
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    // Runs one step past the last character, so that a last line without a line break is taken
    // too.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != '\n' && text[i] != '\r')
            continue;
        const std::string_view line = league::trimBlanks(text.substr(start, i - start));
        if (!line.empty())
            lines.push_back(line);
        // Steps over the LF of a CR LF pair, which makes one break of the two.
        if (i + 1 < text.size() && text[i] == '\r' && text[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    return lines;
}

// A whole decimal number of at most `digits` digits.
template <typename Number>
std::optional<Number> number(std::string_view text, std::size_t digits)
{
    // The digit limit takes the place of an overflow check, as the result of from_chars is not
    // looked at: the caller must pass a limit that fits Number, as 2 does for int. Signs and
    // blanks are refused; leading zeros pass, so "07" gives 7.
    if (text.empty() || text.size() > digits ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    Number value{};
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// "k: Club" or "k:"; the number and the name, if the line is a row.
std::optional<std::pair<int, std::optional<std::string>>> row(std::string_view line)
{
    // The first colon splits the line, so a name may hold colons itself: "3: A:B" gives 3 and
    // "A:B". A note such as "Drawn at 12:34:56.789 UTC" has a colon too, but "Drawn at 12" is no
    // number, so it is not taken for a row.
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos)
        return std::nullopt;
    const std::optional<int> k = number<int>(line.substr(0, colon), 2);
    if (!k)
        return std::nullopt;
    const std::string_view name = league::trimBlanks(line.substr(colon + 1));
    if (name.empty())
        return std::pair{*k, std::optional<std::string>()};
    return std::pair{*k, std::optional<std::string>(name)};
}

// Shown text (UTF-8) cut short for a message, so that a hostile line or
// name cannot fill the box: its first 40 characters, then "...".
std::string shortened(std::string_view shown)
{
    constexpr std::size_t kShownCharacters = 40;
    std::size_t cut = 0;
    // Each round steps over one character, not one byte. The limit is tested only while bytes are
    // left, so a text of exactly 40 characters comes back whole and the 41st brings the dots.
    for (std::size_t characters = 0; cut < shown.size(); ++characters) {
        if (characters == kShownCharacters)
            return std::string(shown.substr(0, cut)) + "...";
        ++cut;
        while (cut < shown.size() && (static_cast<unsigned char>(shown[cut]) & 0xC0) == 0x80)
            ++cut;  // the rest of a UTF-8 sequence
    }
    return std::string(shown);
}

// Quoted for a message, as a name is shown, cut short.
std::string quoted(std::string_view text)
{
    // shownName comes first: it makes valid UTF-8 of any bytes, which shortened needs to find
    // where characters end.
    return "\"" + shortened(shownName(text)) + "\"";
}

NotACopiedDraw notACopiedDraw(const std::string& reason)
{
    return {"This is not a copied draw: " + reason};
}

// How a name compares: as shown, blanks around it not counted, since a chat
// may drop them; a blank row is the empty name.
std::string comparable(const std::optional<std::string>& name)
{
    return name ? std::string(league::trimBlanks(shownName(*name))) : std::string();
}

}  // namespace

SelectionPrint selectionPrint(const league::TeamList& selected)
{
    Sha256 sha;
    for (std::size_t r = 0; r < selected.count(); ++r) {
        // Hashes the stored bytes, not the name as shown. The line break after each keeps "AB",
        // "C" from giving the same print as "A", "BC".
        sha.update(selected.get(r));
        sha.update("\r\n");
    }
    return {selected.count(), toHex(sha.finish()).substr(0, kFingerprintDigits)};
}

std::shared_ptr<const league::TeamList> keptSelection(const league::TeamList& selected)
{
    // Built with the same kind, because a reroll chooses by the list's kind how it looks for spare
    // teams.
    auto kept = std::make_shared<league::TeamList>(selected.kind());
    kept->shareFrom(selected);
    return kept;
}

std::string shownName(std::string_view bytes)
{
    std::string shown;
    shown.reserve(bytes.size());
    // Decided for the name as a whole: a single invalid byte makes every byte of it read as
    // Windows-1252.
    if (league::isValidUtf8(bytes)) {
        // decodeUtf8 moves pos past the character it reads, so the bytes from start to pos are
        // that character and are copied unchanged.
        for (std::size_t pos = 0; pos < bytes.size();) {
            const std::size_t start = pos;
            if (league::isControl(league::decodeUtf8(bytes, pos)))
                shown += league::kReplacementUtf8;
            else
                shown += bytes.substr(start, pos - start);
        }
        return shown;
    }
    for (const char byte : bytes) {
        const char32_t c = league::cp1252CodePoint(static_cast<unsigned char>(byte));
        if (league::isControl(c))
            shown += league::kReplacementUtf8;
        else
            league::appendUtf8(shown, c);
    }
    return shown;
}

namespace {

std::string noteFirstLine(const DrawRecord& draw)
{
    // Asked first, since a fair draw's seed is 32 bits of a hash and not a millisecond of the day
    // that formatTimeOfDay could show.
    if (draw.fair)
        return std::string(kFair) + draw.fair->commitment;
    return std::string(draw.replayed ? kReplayAt : kDrawnAt) + formatTimeOfDay(draw.result.seed) + " UTC";
}

// Empty when nobody was drawn again; both callers then leave the line out.
std::string rerolledLine(const DrawRecord& draw)
{
    std::string line;
    for (std::size_t i = 0; i < draw.rerolled.size(); ++i)
        line += std::string(i == 0 ? kRerolled : kThen) + std::to_string(draw.rerolled[i]);
    return line;
}

}  // namespace

std::string drawNote(const DrawRecord& draw)
{
    // A replay gives the draw as it was before the rerolls: say so.
    const std::string rerolled = rerolledLine(draw);
    return noteFirstLine(draw) + (rerolled.empty() ? "" : "\n" + rerolled);
}

std::string copiedText(const DrawRecord& draw)
{
    std::string text;
    // The clamp keeps k - 1 within the rows a result can hold, whatever number of players it
    // carries.
    for (int k = 1; k <= std::clamp(draw.result.players, 0, kMaxPlayers); ++k) {
        // "1: Club Brugge"; a row the draw left blank is the number alone.
        const std::optional<std::string>& club = draw.result.texts[static_cast<std::size_t>(k - 1)];
        text += std::to_string(k) + ":";
        if (club)
            text += " " + shownName(*club);
        text += "\n";
    }
    text += noteFirstLine(draw) + "\n";
    if (draw.fair) {
        text += std::string(kSecret) + draw.fair->secret + "\n";
        for (const std::string& word : draw.fair->words)
            text += std::string(kWord) + word + "\n";
    }
    const std::string rerolled = rerolledLine(draw);
    if (!rerolled.empty())
        text += rerolled + "\n";
    // The selection line ends the text without a line break.
    return text + selectionLine(draw.selection);
}

namespace {

// What reading one part of a copied draw found wrong, if anything.
using Problem = std::optional<NotACopiedDraw>;

// The text's lines, read part by part: `at` is the first line not read yet.
struct CopiedLines {
    std::vector<std::string_view> lines;
    std::size_t at = 0;

    bool done() const { return at == lines.size(); }
    // Does not check for the end: ask done() first.
    std::string_view line() const { return lines[at]; }
};

// "1: club", "2: club" and so on, at least one.
Problem readRows(CopiedLines& in, CopiedDraw& copied)
{
    // Stops at the first line that is no row and leaves `at` on it for readNote.
    for (; !in.done(); ++in.at) {
        const auto found = row(in.line());
        if (!found)
            break;
        // Rows must count up from 1 without gaps or repeats: after two rows only "3:" will do, and
        // "4: Club" is reported as out of place. This lets the index in `rows` stand for the
        // player.
        const int expected = static_cast<int>(copied.rows.size()) + 1;
        if (found->first != expected)
            return notACopiedDraw("the row " + quoted(in.line()) + " stands where the row for player " +
                                  std::to_string(expected) + " should.");
        if (expected > kMaxPlayers)
            return notACopiedDraw("a draw has at most " + std::to_string(kMaxPlayers) + " players.");
        copied.rows.push_back(found->second);
    }
    if (copied.rows.empty())
        return notACopiedDraw("it does not begin with the rows \"1: club\", \"2: club\" and so on.");
    return std::nullopt;
}

// A fair draw's note: the commitment, the secret and the words.
Problem readFairNote(CopiedLines& in, CopiedDraw& copied)
{
    // Entered with the cursor on the commitment line, whose opening phrase readNote has already
    // matched.
    const std::string_view note = in.line();
    FairDraw fair;
    fair.commitment = lowerHex(note.substr(kFair.size()));
    if (!isHex(fair.commitment, kCommitmentDigits))
        return notACopiedDraw("the line " + quoted(note) + " does not give " + std::to_string(kCommitmentDigits) +
                              " hex digits.");
    ++in.at;
    // The order of the tests matters: the line is read only once it is known to exist, and the
    // secret is cut out and stored only once the phrase before it has matched. Two hex digits for
    // each byte make 32.
    if (in.done() || !in.line().starts_with(kSecret) ||
        !isHex(fair.secret = lowerHex(in.line().substr(kSecret.size())), 2 * kSecretBytes))
        return notACopiedDraw("the line \"Secret\" and its " + std::to_string(2 * kSecretBytes) +
                              " hex digits is missing after the commitment.");
    ++in.at;
    // Joined one to a line again so that wordsFrom applies its own limits and sorting to them; it
    // also reports a problem when there is no word at all.
    std::string words;
    for (; !in.done() && in.line().starts_with(kWord); ++in.at)
        words += std::string(in.line().substr(kWord.size())) + "\n";
    Words read = wordsFrom(words);
    if (!read.problem.empty())
        return notACopiedDraw("the lines \"Word: ...\" after the secret do not hold the words: " + read.problem);
    fair.words = std::move(read.words);
    // The seed is not set here, as it also depends on the fingerprint, which stands further down
    // in the text.
    copied.fair = std::move(fair);
    return std::nullopt;
}

// The note after the rows: a fair draw's, or the instant of a draw or replay.
Problem readNote(CopiedLines& in, CopiedDraw& copied)
{
    if (in.done())
        return notACopiedDraw("the line \"Drawn at hh:mm:ss.zzz UTC\" is missing after the rows.");
    std::string_view note = in.line();
    if (note.starts_with(kFair))
        return readFairNote(in, copied);
    copied.replayed = note.starts_with(kReplayAt);
    if (!copied.replayed && !note.starts_with(kDrawnAt))
        return notACopiedDraw("the line " + quoted(note) + " stands where \"Drawn at hh:mm:ss.zzz UTC\" should.");
    // Only this view is shortened; in.line() still gives the whole line for the message below.
    note.remove_prefix(copied.replayed ? kReplayAt.size() : kDrawnAt.size());
    const std::optional<std::uint32_t> seed = parseTimeOfDay(note);
    if (!seed)
        return notACopiedDraw("the line " + quoted(in.line()) + " holds no time of day hh:mm:ss.zzz UTC.");
    copied.seed = *seed;
    ++in.at;
    return std::nullopt;
}

// "Drawn again afterwards for player k, then j ...", if the text has it.
Problem readRerolled(CopiedLines& in, CopiedDraw& copied)
{
    // The line is optional: without it the cursor stays put for readSelection.
    if (in.done() || !in.line().starts_with(kRerolled))
        return std::nullopt;
    std::string_view players = in.line().substr(kRerolled.size());
    const std::string bad = "the line " + quoted(in.line()) + " does not name the players drawn again.";
    // With "3, then 5" the first round finds the separator at 1, reads "3" and cuts 1 + 7
    // characters, leaving "5". The second finds none, so substr takes all that is left and the
    // loop ends after storing 5.
    for (;;) {
        const std::size_t then = players.find(kThen);
        const std::optional<int> k = number<int>(players.substr(0, then), 2);
        // The player must have a row with a team in it, since reroll does nothing for a blank one.
        // The range is tested before the row is looked up. This relies on readRows having run.
        if (!k || *k < 1 || *k > static_cast<int>(copied.rows.size()) || !copied.rows[static_cast<std::size_t>(*k - 1)])
            return notACopiedDraw(bad);
        // Bounds the work of the replay, which carries out each of these rerolls.
        if (copied.rerolled.size() == kMaxRerolls)
            return notACopiedDraw("it has more players drawn again than any copied draw.");
        copied.rerolled.push_back(*k);
        if (then == std::string_view::npos)
            break;
        players.remove_prefix(then + kThen.size());
    }
    ++in.at;
    return std::nullopt;
}

// "From n selected teams, fingerprint ...".
Problem readSelection(CopiedLines& in, CopiedDraw& copied)
{
    const std::string missing = "the line \"From n selected teams, fingerprint ...\" is missing after \"" +
                                std::string(kDrawnAt) + "...\".";
    if (in.done())
        return notACopiedDraw(missing);
    const std::string_view from = in.line();
    const std::size_t comma = from.find(kFingerprint);
    if (!from.starts_with(kFrom) || comma == std::string_view::npos)
        return notACopiedDraw(missing);
    // From "From 18 selected teams, fingerprint ..." this takes "18 selected teams", and the loop
    // below leaves "18".
    std::string_view count = from.substr(kFrom.size(), comma - kFrom.size());
    // Either unit is cut off whatever the number is. Other words left behind make number() fail.
    for (std::string_view unit : {std::string_view(" selected teams"), std::string_view(" selected team")})
        if (count.ends_with(unit)) {
            count.remove_suffix(unit.size());
            break;
        }
    const std::optional<std::size_t> teams = number<std::size_t>(count, 18);
    const std::string fingerprint = lowerHex(from.substr(comma + kFingerprint.size()));
    if (!teams || !isHex(fingerprint, kFingerprintDigits))
        return notACopiedDraw("the line " + quoted(from) + " does not give the number of teams and " +
                              std::to_string(kFingerprintDigits) + " hex digits.");
    copied.selection = {*teams, fingerprint};
    ++in.at;
    return std::nullopt;
}

}  // namespace

std::variant<CopiedDraw, NotACopiedDraw> parseCopiedDraw(std::string_view text)
{
    // Tested before the text is split, so an oversized one costs nothing more.
    if (text.size() > kMaxCopiedBytes)
        return notACopiedDraw("it is longer than any copied draw.");
    // The lines are views into `text`, but the draw returned holds strings of its own and may
    // outlive it.
    CopiedLines in{linesOf(text)};
    CopiedDraw copied;
    // The order is that of the text, and later readers lean on earlier ones: readRerolled checks
    // its players against the rows. A problem ends the reading, and what was filled in so far is
    // dropped.
    for (const auto read : {readRows, readNote, readRerolled, readSelection})
        if (Problem problem = read(in, copied))
            return std::move(*problem);
    // Has to wait until after the loop, because the fingerprint is read last and goes into the
    // seed.
    if (copied.fair)
        copied.seed = fairSeed(copied.fair->secret, copied.fair->words, copied.selection.fingerprint);
    if (!in.done())
        return notACopiedDraw("the line " + quoted(in.line()) + " does not belong to it.");
    return copied;
}

CheckAnswer checkDraw(const CopiedDraw& copied, const league::TeamList& selected)
{
    // Another selection gives another draw: nothing to replay.
    const SelectionPrint here = selectionPrint(selected);
    if (here != copied.selection)
        return {false, "The selection differs: " + teamsText(here.teams) + ", fingerprint " + here.fingerprint +
                           "; this draw was made from " + teamsText(copied.selection.teams) + ", fingerprint " +
                           copied.selection.fingerprint + "."};

    // The secret shown must be the one committed to before the words were known.
    if (copied.fair && commitment(copied.fair->secret) != copied.fair->commitment)
        return {false, "The secret does not fit the commitment: SHA-256 of the secret begins " +
                           commitment(copied.fair->secret) + ", the commitment in the text is " +
                           copied.fair->commitment + "."};

    // A draw of its own, so the program's generator goes on as it was.
    TeamDraw replay;
    // Blank rows count as players asked for, as they did in the draw. runSeeded lowers the number
    // to that of the teams if there are fewer.
    DrawResult result = replay.runSeeded(selected, static_cast<int>(copied.rows.size()), copied.seed);
    // The same TeamDraw carries on, so each reroll takes the next number of its generator and
    // chooses among the teams nobody holds at that point. Another order could give other teams.
    for (const int k : copied.rerolled)
        replay.reroll(selected, result, k);

    std::vector<std::string> differences;
    // The longer of the two, so that no row goes uncompared. With 5 rows and 3 teams the replay
    // has 3 players; rows 4 and 5 count as no team here and match only if the text leaves them
    // blank.
    const int players = std::max(static_cast<int>(copied.rows.size()), result.players);
    for (int k = 1; k <= players; ++k) {
        const auto at = static_cast<std::size_t>(k - 1);
        const std::string ours = k <= result.players ? comparable(result.texts[at]) : std::string();
        const std::string theirs = at < copied.rows.size() ? comparable(copied.rows[at]) : std::string();
        // Whole names are compared; they are cut short only for the message.
        if (ours == theirs)
            continue;
        differences.push_back("Player " + std::to_string(k) +
                              " differs: " + (ours.empty() ? "no team" : shortened(ours)) + " here, " +
                              (theirs.empty() ? "no team" : shortened(theirs)) + " in the text");
    }
    // Comes before the general answer, which speaks of the same instant, something a fair draw
    // does not have.
    if (differences.empty() && copied.fair)
        return {true, "This fair draw matches: the secret fits the commitment " + copied.fair->commitment +
                          ", same teams, same words, same players. Make sure it is the commitment posted "
                          "before the words."};
    if (differences.empty())
        return {true, "This draw matches: same teams, same instant, same players"};
    std::string text;
    for (const std::string& line : differences)
        text += (text.empty() ? "" : "\n") + line;
    return {false, text};
}

}  // namespace draw
