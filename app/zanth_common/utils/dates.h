#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace zanth::dates {

// An ISO 8601 date-time text as local time; absent when empty or unreadable.
std::optional<QDateTime> str2DateTimeLocalNullable(const QString& text);

} // namespace zanth::dates
