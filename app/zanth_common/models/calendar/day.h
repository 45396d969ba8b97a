#pragma once

#include <QString>

namespace zanth {

enum class DayType { HOLIDAY, SHORT, VACATION, WEEKEND, WORKDAY };

// A day of the production calendar. Weekends have no name.
struct Day {
    QString name;
    DayType type = DayType::WORKDAY;

    bool operator==(const Day&) const = default;
};

} // namespace zanth
