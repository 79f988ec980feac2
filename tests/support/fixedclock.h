// SPDX-License-Identifier: GPL-3.0-or-later
// A clock that says what the test tells it, so a draw starts at a known instant.
#pragma once

#include "draw/clock.h"

#include <cstdint>

// An instant of the day as the clock gives it.
constexpr std::uint32_t msOfDay(int h, int m, int s, int ms)
{
    return ((h * 60u + m) * 60u + s) * 1000u + ms;
}

class FixedClock : public draw::Clock {
public:
    explicit FixedClock(std::uint32_t ms) : ms_(ms) {}
    void set(std::uint32_t ms) { ms_ = ms; }
    std::uint32_t millisecondOfDayUtc() const override { return ms_; }

private:
    std::uint32_t ms_;
};
