// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/clubnames.h"

#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <string_view>

namespace bench {
namespace {

// splitmix64: tiny, fast and the same on every compiler, unlike the
// standard distributions.
class Random {
public:
    // The seed alone fixes the sequence, so two generators given the same seed hand out the same
    // numbers in the same order.
    explicit Random(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next()
    {
        // The sum wraps modulo 2^64 by design, and because the step is odd the state visits every
        // 64-bit value before it repeats.
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Gives 0 to m - 1; m must not be zero, as the remainder would then be undefined.
    std::size_t below(std::size_t m) { return static_cast<std::size_t>(next() % m); }
    // chance(30) holds for the draws 0 to 29 out of 0 to 99. It uses up one number whatever the
    // answer, so adding or dropping a call shifts everything drawn later.
    bool chance(unsigned percent) { return below(100) < percent; }
    // Taking the table by reference keeps its length N in the type, so the index stays in range
    // when entries are added.
    template <std::size_t N>
    std::string_view pick(const std::string_view (&table)[N])
    {
        return table[below(N)];
    }

private:
    std::uint64_t state_;
};

// Entries are picked by index, so adding, removing or reordering them in this or a later table
// changes the names made from the same seed.
constexpr std::string_view kPrefixes[] = {
    "FC",        "AFC",     "SC",     "SV",       "VfB",       "VfL",    "AS",     "US",         "SS",
    "AC",        "CD",      "CF",     "UD",       "SD",        "RC",     "KV",     "KRC",        "KAA",
    "KSV",       "Royal",   "Real",   "Sporting", "Atlético",  "Dynamo", "Dinamo", "Lokomotiv",  "Spartak",
    "Olympique", "Racing",  "Union",  "Athletic", "Deportivo", "Club",   "Inter",  "Standard",   "Borussia",
    "Eintracht", "Fortuna", "Hapoel", "Maccabi",  "Slavia",    "Sparta", "IFK",    "BK",         "FK",
    "NK",        "HNK",     "CS",     "ŁKS",      "Górnik",    "Śląsk",  "Stade",  "Olympiakos", "Panathinaikos",
    "Vitória",   "Grêmio",
};

constexpr std::string_view kTownStarts[] = {
    "San", "Saint-", "Santa", "Nova", "Stara", "Bad", "Porto", "Villa", "Nueva", "Alt", "Nieuw", "Sint-",
};

constexpr std::string_view kOnsets[] = {
    "b", "br", "c", "ch", "d",  "dr",  "f", "g",  "gr", "h", "k", "kl", "l",  "m", "n",
    "p", "pr", "r", "s",  "st", "sch", "t", "tr", "v",  "w", "z", "j",  "sl", "ł", "ś",
};
constexpr std::string_view kVowels[] = {"a", "e", "i", "o", "u", "ei", "oo", "ia", "au", "y"};
constexpr std::string_view kAccentedVowels[] = {"é", "è", "ü", "ö", "ä", "å", "ø", "ã", "í", "ó", "â", "ú"};
// An entry listed more than once is picked more often: three empty ones in fifteen leave one draw
// in five without a coda.
constexpr std::string_view kCodas[] = {"", "", "", "n", "r", "l", "s", "m", "rg", "nd", "ck", "t", "ñ", "ç", "ß"};

constexpr std::string_view kSuffixes[] = {
    "United", "City", "Town", "Rovers",   "Wanderers", "Athletic", "Albion",  "County",  "FC",
    "CF",     "SC",   "II",   "Reserves", "Juniors",   "Sport",    "Calcio",  "Kickers", "Utd",
    "1896",   "1905", "1910", "04",       "05",        "09",       "Olympic", "Stars",   "Academy",
};

// Changes ASCII letters only; a word that starts with "ł" or "ś" keeps its small letter, since its
// first byte lies outside a to z.
void capitalise(std::string& word)
{
    if (!word.empty() && word[0] >= 'a' && word[0] <= 'z')
        word[0] = static_cast<char>(word[0] - 'a' + 'A');
}

std::string town(Random& random)
{
    std::string word;
    // Two to four syllables.
    const std::size_t syllables = 2 + random.below(3);
    for (std::size_t s = 0; s < syllables; ++s) {
        word += random.pick(kOnsets);
        // About one town in six carries an accent somewhere.
        word += random.chance(5) ? random.pick(kAccentedVowels) : random.pick(kVowels);
        // The last syllable skips the chance() draw and goes straight to a coda; earlier ones get
        // one about three times in ten.
        if (s + 1 == syllables || random.chance(30))
            word += random.pick(kCodas);
    }
    capitalise(word);
    if (random.chance(8)) {
        std::string start(random.pick(kTownStarts));
        // A start ending in a hyphen joins directly, as "Saint-" does, while "San" needs a space.
        return start.back() == '-' ? start + word : start + " " + word;
    }
    return word;
}

std::string freshName(Random& random)
{
    for (;;) {
        std::string name;
        if (random.chance(60)) {
            name += random.pick(kPrefixes);
            name += ' ';
        }
        name += town(random);
        if (random.chance(40)) {
            name += ' ';
            name += random.pick(kSuffixes);
        }
        // Sizes are in bytes, so "é" counts as two. A rejected name is dropped whole and the next
        // try goes on from the generator's current state.
        if (name.size() >= 5 && name.size() <= 40)
            return name;
    }
}

std::string upper(std::string name)
{
    // Bytes of accented letters are left alone, so "Atlético" becomes "ATLéTICO".
    for (char& c : name)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return name;
}

}  // namespace

// Each call starts from the same seed and count only decides when to stop, so a shorter list is
// always the beginning of a longer one.
std::vector<std::string> clubNames(std::size_t count)
{
    Random random(20240611);
    std::vector<std::string> names;
    names.reserve(count);
    while (names.size() < count) {
        // Real leagues repeat a club now and then, sometimes in other capitals.
        if (names.size() > 10 && random.chance(3)) {
            const std::string& earlier = names[random.below(names.size())];
            // Either branch yields a separate string before the list grows. The earlier name may
            // itself be a repeat.
            names.push_back(random.chance(30) ? upper(earlier) : earlier);
        } else {
            names.push_back(freshName(random));
        }
    }
    return names;
}

std::string leagueBytes(const std::vector<std::string>& names)
{
    std::size_t total = 0;
    // Two extra bytes per name for its line end: "FC A" and "B" need 6 + 3 = 9.
    for (const std::string& name : names)
        total += name.size() + 2;
    std::string bytes;
    bytes.reserve(total);
    for (const std::string& name : names) {
        bytes += name;
        bytes += "\r\n";
    }
    return bytes;
}

void writeFile(const std::string& path, const std::string& bytes)
{
    // Binary mode keeps each "\r\n" as written on every platform.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A failed open or write leaves the stream in a failed state, so this one test after flushing
    // reports those too.
    if (!out.flush())
        throw std::runtime_error("cannot write " + path);
}

}  // namespace bench
