/*
 * Reduces raw chart numbers to usable ones and picks the colours of entries. Sums and legend texts
 * both go through value, so a bad entry adds nothing and reads as 0.
 */
#include "chart_data.h"

#include "zanth_common/ui/theme/app_colors.h"
#include "zanth_common/ui/theme/zanth_theme.h"

#include <cmath>

namespace zanth::charts {

double value(double raw) {
    return std::isfinite(raw) && raw > 0 ? raw : 0.0;
}

double total(const ChartData& data) {
    double sum = 0;
    for (const auto& entry : data)
        sum += value(entry.second);
    return sum;
}

QColor paletteColour(const ChartColour& colour, const QString& name, int index) {
    if (colour)
        if (const auto given = colour(name))
            return *given;
    return qcolor(getColorByIndex(index));
}

QString integerText(double raw) {
    // Truncates rather than rounds: 2.9 becomes 2.
    return QString::number(qint64(std::trunc(value(raw))));
}

} // namespace zanth::charts
