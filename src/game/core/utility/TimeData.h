#pragma once

#include <string>

#include "engine/base/Describe.h"

namespace greenhold {

// A length of time as it is authored and shown: `{minutes: 1, seconds: 30}`, "1m 30s".
struct TimeData {
    static TimeData TimeFromSeconds(int total);

    int GetTotalSeconds() const;
    // From the largest unit that is not zero down to the seconds.
    std::string ToReadableString() const;

    int Days = 0;
    int Hours = 0;
    int Minutes = 0;
    int Seconds = 0;

    DESCRIBE(TimeData, (), Days, Hours, Minutes, Seconds);
};

} // namespace greenhold
