#pragma once

#include "day.h"

#include <QDate>
#include <QHash>
#include <QString>

#include <optional>

namespace zanth {

// The built-in production calendar of 2021 to 2024: every day that is not an ordinary working
// day, keyed "yyyy.MM.dd". Working days are not listed.
const QHash<QString, Day>& mockDays();

// The key of a day in mockDays().
QString mockDayKey(const QDate& date);
// The listed day, or none for a working day or a date outside the calendar.
std::optional<Day> mockDay(const QDate& date);

} // namespace zanth
