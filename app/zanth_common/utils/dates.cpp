#include "dates.h"

namespace zanth::dates {

std::optional<QDateTime> str2DateTimeLocalNullable(const QString& text) {
    if (text.trimmed().isEmpty())
        return std::nullopt;
    QDateTime parsed = QDateTime::fromString(text.trimmed(), Qt::ISODateWithMs);
    if (!parsed.isValid())
        parsed = QDateTime::fromString(text.trimmed(), Qt::ISODate);
    if (!parsed.isValid())
        return std::nullopt;
    return parsed.toLocalTime();
}

} // namespace zanth::dates
