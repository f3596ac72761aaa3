/*
 * Splits a second count into units, and joins and prints them.
 */
#include "game/core/utility/TimeData.h"

namespace greenhold {

TimeData TimeData::TimeFromSeconds(int total) {
    return {total / 86400, total % 86400 / 3600, total % 3600 / 60, total % 60};
}

int TimeData::GetTotalSeconds() const {
    return SaturateToInt(((std::int64_t{Days} * 24 + Hours) * 60 + Minutes) * 60 + Seconds);
}

std::string TimeData::ToReadableString() const {
    std::string text;
    // After the first unit written, zero ones stay: 86405 seconds gives "1d 0h 0m 5s".
    for (const auto& [count, unit] : {std::pair{Days, 'd'}, {Hours, 'h'}, {Minutes, 'm'}})
        if (count > 0 || !text.empty()) text += fmt::format("{}{} ", count, unit);
    return fmt::format("{}{}s", text, Seconds);
}

} // namespace greenhold
