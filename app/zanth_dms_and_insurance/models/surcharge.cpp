#include "surcharge.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace zanth::dms {

QString surchargeText(double amount) {
    if (!std::isfinite(amount))
        return QString();
    // glibc writes a double's exact decimal expansion when asked for enough digits: a double's
    // fraction has at most 1074 of them.
    char buffer[1500];
    const int written = std::snprintf(buffer, sizeof buffer, "%.1080f", std::fabs(amount));
    if (written <= 0 || written >= static_cast<int>(sizeof buffer))
        return QString();
    std::string digits(buffer, static_cast<std::size_t>(written));
    const std::size_t point = digits.find('.');
    std::string kept = digits.substr(0, point) + digits.substr(point + 1, 2);
    // The third decimal decides: 5 and above goes away from zero, a tie included.
    if (digits[point + 3] >= '5') {
        int i = static_cast<int>(kept.size()) - 1;
        while (i >= 0 && kept[static_cast<std::size_t>(i)] == '9')
            kept[static_cast<std::size_t>(i--)] = '0';
        if (i < 0)
            kept.insert(kept.begin(), '1');
        else
            ++kept[static_cast<std::size_t>(i)];
    }
    std::string whole = kept.substr(0, kept.size() - 2);
    const std::string cents = kept.substr(kept.size() - 2);
    const bool zero = whole.find_first_not_of('0') == std::string::npos && cents == "00";
    std::string text = (amount < 0 && !zero ? "-" : "") + whole;
    if (cents != "00")
        text += "." + cents;
    return QString::fromStdString(text);
}

double surchargeAmount(double newCost, double currentCost, const QDateTime& start) {
    const int year = start.date().year();
    const QDateTime end(QDate(year + 1, 1, 1), QTime(0, 0));
    const qint64 days = start.msecsTo(end) / (24LL * 3600 * 1000);
    const int yearDays = QDate::isLeapYear(year) ? 366 : 365;
    return (newCost - currentCost) / yearDays * static_cast<double>(days);
}

} // namespace zanth::dms
