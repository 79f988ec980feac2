#include "draw/clock.h"

#include <chrono>

namespace draw {

std::uint32_t SystemClock::millisecondOfDayUtc() const
{
    using namespace std::chrono;
    const auto sinceEpoch = duration_cast<milliseconds>(system_clock::now().time_since_epoch());
    // system_clock counts UTC without leap seconds, so whole days are exact.
    const auto ofDay = sinceEpoch % days(1);
    return static_cast<std::uint32_t>(ofDay.count() < 0 ? ofDay.count() + 86'400'000 : ofDay.count());
}

}  // namespace draw
