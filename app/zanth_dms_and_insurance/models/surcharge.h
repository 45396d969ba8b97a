#pragma once

#include <QDateTime>
#include <QString>

namespace zanth::dms {

// The amount with two decimals after a ".", rounded from the exact value of the double with ties
// away from zero, no grouping; ".00" dropped. printf's "%.2f" would round exact ties to even.
QString surchargeText(double amount);

// The yearly difference spread over the days of the start's year, for the days from the start to
// the next new year.
double surchargeAmount(double newCost, double currentCost, const QDateTime& start);

} // namespace zanth::dms
