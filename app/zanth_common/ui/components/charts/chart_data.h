#pragma once

#include <QColor>
#include <QList>
#include <QPair>
#include <QString>

#include <functional>
#include <optional>

namespace zanth {

// Named values in the caller's order; every entry takes part, the total is their sum.
using ChartData = QList<QPair<QString, double>>;
// The caller's colour for a name, or none.
using ChartColour = std::function<std::optional<QColor>(const QString& name)>;

namespace charts {

// Negative, NaN and infinite values count as 0.
double value(double raw);
double total(const ChartData& data);
// The caller's colour, else the shared palette at the entry's position.
QColor paletteColour(const ChartColour& colour, const QString& name, int index);
// A legend's value: the integer part.
QString integerText(double value);

} // namespace charts

} // namespace zanth
