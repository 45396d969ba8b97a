#pragma once

#include "zanth_common/models/user_preferences.h"

#include <boost/json/object.hpp>

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace zanth::score {

// One filter the user can pick for the history. The chip shows `publicName`, fixed when the filter
// is made. Filters compare by value: of one kind, by the fields that kind carries.
struct ScoreMotivationFilter {
    enum class Kind { category, year, quarter, month, positionType, date };

    Kind kind = Kind::category;
    qint64 id = 0;
    QString name;
    QString publicName;
    // A position's.
    QString extId;
    MotivationType motivationType = MotivationType::unknown;
    // A period's: ISO texts ("" when unset) and the bounds themselves.
    QString from;
    QString to;
    std::optional<QDateTime> fromDateTime;
    std::optional<QDateTime> toDateTime;

    static ScoreMotivationFilter byCategory(qint64 id, const QString& name);
    // id: the year's place in the offer, name: the year.
    static ScoreMotivationFilter byYear(qint64 id, const QString& name);
    static ScoreMotivationFilter byQuarter(qint64 quarter);
    static ScoreMotivationFilter byMonth(qint64 month);
    static ScoreMotivationFilter byPositionType(qint64 id, const QString& positionName, const QString& extId,
                                                MotivationType motivationType);
    static ScoreMotivationFilter byDate(const QString& name, const QString& from, const QString& to,
                                        std::optional<QDateTime> fromDateTime, std::optional<QDateTime> toDateTime);

    // A position's name is its `name`.
    const QString& positionName() const { return name; }
    boost::json::object toJson() const;
    bool operator==(const ScoreMotivationFilter& other) const;
};

size_t qHash(const ScoreMotivationFilter& filter, size_t seed = 0);

using ScoreFilters = QList<ScoreMotivationFilter>;

// The first filter of that kind, or null.
const ScoreMotivationFilter* firstOf(const ScoreFilters& filters, ScoreMotivationFilter::Kind kind);
bool holds(const ScoreFilters& filters, ScoreMotivationFilter::Kind kind);

} // namespace zanth::score
