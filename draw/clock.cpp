// SPDX-License-Identifier: GPL-3.0-or-later
#include "draw/clock.h"

#include <chrono>
#include <cstdio>

namespace draw {

std::uint32_t SystemClock::millisecondOfDayUtc() const
{
    using namespace std::chrono;
    const auto sinceEpoch = duration_cast<milliseconds>(system_clock::now().time_since_epoch());
    // system_clock counts UTC without leap seconds, so whole days are exact.
    const auto ofDay = sinceEpoch % days(1);
    // The remainder keeps the sign of the dividend, so a clock set before 1970 gives a negative
    // one; adding a day turns -1 into 86'399'999.
    return static_cast<std::uint32_t>(ofDay.count() < 0 ? ofDay.count() + 86'400'000 : ofDay.count());
}

// Hours are not wrapped at 24: 86'400'000 gives "24:00:00.000", which parseTimeOfDay refuses.
std::string formatTimeOfDay(std::uint32_t ms)
{
    char text[16];  // room for the largest 32-bit value, 1193:02:47.295
    std::snprintf(text, sizeof text, "%02u:%02u:%02u.%03u", ms / 3'600'000u, ms / 60'000u % 60u, ms / 1000u % 60u,
                  ms % 1000u);
    return text;
}

std::optional<std::uint32_t> parseTimeOfDay(std::string_view text)
{
    auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    // The copied result says "20:15:03.250 UTC"; that may be pasted back whole.
    constexpr std::string_view utc = " UTC";
    // Exactly one space and capitals are required; with two spaces, one stays behind and the
    // length test fails.
    if (text.size() > utc.size() && text.substr(text.size() - utc.size()) == utc)
        text.remove_suffix(utc.size());

    // hh:mm:ss.zzz, position by position.
    constexpr std::string_view shape = "99:99:99.999";
    // Checking the length first keeps every fixed index below within the text.
    if (text.size() != shape.size())
        return std::nullopt;
    for (std::size_t i = 0; i < shape.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        // A '9' in the shape accepts any digit; the separators must match exactly.
        if (shape[i] == '9' ? !digit : text[i] != shape[i])
            return std::nullopt;
    }
    auto number = [&](std::size_t at, std::size_t digits) {
        std::uint32_t value = 0;
        for (std::size_t i = at; i < at + digits; ++i)
            value = value * 10 + static_cast<std::uint32_t>(text[i] - '0');
        return value;
    };
    const std::uint32_t hours = number(0, 2), minutes = number(3, 2), seconds = number(6, 2);
    // Milliseconds need no test, as three digits cannot exceed 999.
    if (hours > 23 || minutes > 59 || seconds > 59)
        return std::nullopt;
    // 20:15:03.250 becomes 72'903 seconds, then 72'903'250; the largest result is 86'399'999.
    return ((hours * 60 + minutes) * 60 + seconds) * 1000 + number(9, 3);
}

}  // namespace draw
