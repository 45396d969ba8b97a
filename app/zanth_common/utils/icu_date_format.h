#pragma once

#include <QDateTime>
#include <QString>

namespace zanth::icu_format {

// The value's own calendar fields (local fields of a local value, UTC fields of
// a UTC value) written with a CLDR date pattern in the ru_RU locale.
QString formatPattern(const QDateTime& value, const QString& pattern);

// The ru_RU locale's pattern for a CLDR skeleton ("yMMMM" gives "LLLL y 'г'.").
QString patternForSkeleton(const QString& skeleton);

// formatPattern with the locale's pattern for the skeleton.
QString formatSkeleton(const QDateTime& value, const QString& skeleton);

} // namespace zanth::icu_format
