#pragma once

#include <cstdint>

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

class FixedClock : public Clock {
public:
    explicit FixedClock(std::uint32_t ms) : ms_(ms) {}
    void set(std::uint32_t ms) { ms_ = ms; }
    std::uint32_t millisecondOfDayUtc() const override { return ms_; }

private:
    std::uint32_t ms_;
};

}  // namespace draw
