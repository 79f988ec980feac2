// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace draw {

// The time of day in UTC, to the millisecond: 0 ... 86'399'999.
// Injected so a test can fix the instant a draw starts.
class Clock {
public:
    virtual ~Clock() = default;
    virtual std::uint32_t millisecondOfDayUtc() const = 0;
};

// std::chrono's system clock; the date plays no part.
class SystemClock : public Clock {
public:
    std::uint32_t millisecondOfDayUtc() const override;
};

// A millisecond of the day as "hh:mm:ss.zzz", the way a draw's instant is
// announced and typed back for a replay.
std::string formatTimeOfDay(std::uint32_t ms);
// The reverse, strictly: two digits each for hours (00-23), minutes and
// seconds (00-59), three for milliseconds, optionally followed by " UTC",
// blanks around it ignored. Anything else gives nothing.
std::optional<std::uint32_t> parseTimeOfDay(std::string_view text);

}  // namespace draw
