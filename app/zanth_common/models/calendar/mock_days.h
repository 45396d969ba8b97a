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
// Whether the built-in calendar lists the year's days.
bool mockDaysCover(int year);
// The listed day, or none for a working day; in a year the calendar does not cover, its
// Saturdays and Sundays are weekends (its holidays are not known).
std::optional<Day> mockDay(const QDate& date);
// The built-in days with, when they do not cover `year`, that year's Saturdays and Sundays as
// weekends: a year later than the table still has its days off.
QHash<QString, Day> builtInDays(int year);

} // namespace zanth
