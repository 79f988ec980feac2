// SPDX-License-Identifier: GPL-3.0-or-later
// A clock that says what the test tells it, so a draw starts at a known instant.
#pragma once

#include "draw/clock.h"

#include <cstdint>

class FixedClock : public draw::Clock {
public:
    explicit FixedClock(std::uint32_t ms) : ms_(ms) {}
    void set(std::uint32_t ms) { ms_ = ms; }
    std::uint32_t millisecondOfDayUtc() const override { return ms_; }

private:
    std::uint32_t ms_;
};
