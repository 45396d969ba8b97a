#pragma once

#include <QString>

namespace zanth::plural {

// CLDR plural categories of Russian: there is no "zero" or "two".
enum class RuPlural { one, few, many, other };

RuPlural ruPlural(qint64 n);
// Fractions are "other" (1.5), whole values are treated as integers.
RuPlural ruPlural(double n);

// The form of the category of n.
QString ruPluralForm(qint64 n, const QString& one, const QString& few, const QString& many,
                     const QString& other);

} // namespace zanth::plural
