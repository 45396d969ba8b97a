/*
 * Makes score filters of several kinds that share one struct, writes them as JSON and searches
 * lists of them. The factory methods set the kind and only the fields which that kind uses; the
 * rest keep their defaults. The kind then decides in toJson() and operator== which fields count,
 * so a new kind needs a factory and a case in both switches.
 */
#include "score_motivation_filter.h"

#include "score_motivation_models.h"

#include "zanth_common/models/user/user_score_info.h"
#include "zanth_common/utils/helpers.h"
#include "zanth_common/utils/json.h"

#include <QDate>
#include <QLocale>

namespace zanth::score {

namespace {

// A missing date is written as an explicit null, so the key is present in the object either way.
boost::json::value dateOrNull(const std::optional<QDateTime>& value) {
    return value ? boost::json::value(json::fromQString(isoText(*value))) : boost::json::value(nullptr);
}

} // namespace

ScoreMotivationFilter ScoreMotivationFilter::byCategory(qint64 id, const QString& name) {
    ScoreMotivationFilter f;
    f.kind = Kind::category;
    f.id = id;
    f.name = name;
    f.publicName = name;
    return f;
}

ScoreMotivationFilter ScoreMotivationFilter::byYear(qint64 id, const QString& name) {
    ScoreMotivationFilter f = byCategory(id, name);
    f.kind = Kind::year;
    return f;
}

// The label is made here and name stays empty. Quarter 2 reads "2 квартал" on the screen, while
// its JSON holds only the id 2.
ScoreMotivationFilter ScoreMotivationFilter::byQuarter(qint64 quarter) {
    ScoreMotivationFilter f;
    f.kind = Kind::quarter;
    f.id = quarter;
    f.publicName = QString::number(quarter) + QStringLiteral(" квартал");
    return f;
}

ScoreMotivationFilter ScoreMotivationFilter::byMonth(qint64 month) {
    ScoreMotivationFilter f;
    f.kind = Kind::month;
    f.id = month;
    // The format form of the name ("MMMM"), as the chips have always read.
    if (month >= 1 && month <= 12)
        f.publicName = helpers::capitalizeFirstLetter(
            QLocale(QLocale::Russian, QLocale::Russia).toString(QDate(2000, int(month), 1), QStringLiteral("MMMM")));
    return f;
}

ScoreMotivationFilter ScoreMotivationFilter::byPositionType(qint64 id, const QString& positionName,
                                                            const QString& extId, MotivationType motivationType) {
    ScoreMotivationFilter f;
    f.kind = Kind::positionType;
    f.id = id;
    f.name = positionName;
    f.publicName = positionName;
    f.extId = extId;
    f.motivationType = motivationType;
    return f;
}

ScoreMotivationFilter ScoreMotivationFilter::byDate(const QString& name, const QString& from, const QString& to,
                                                    std::optional<QDateTime> fromDateTime,
                                                    std::optional<QDateTime> toDateTime) {
    ScoreMotivationFilter f;
    f.kind = Kind::date;
    // All date filters share this id, so it can't tell two periods apart; the name and the bounds
    // do that.
    f.id = 1;
    f.name = name;
    f.publicName = name;
    f.from = from;
    f.to = to;
    f.fromDateTime = std::move(fromDateTime);
    f.toDateTime = std::move(toDateTime);
    return f;
}

// The kind and publicName are not written, so the object alone doesn't say which kind it came
// from: a category and a year with the same id and name give equal JSON. The position name goes
// under "positionName" and not "name".
boost::json::object ScoreMotivationFilter::toJson() const {
    boost::json::object o;
    o["id"] = id;
    switch (kind) {
    case Kind::category:
    case Kind::year:
        o["name"] = json::fromQString(name);
        break;
    case Kind::quarter:
    case Kind::month:
        break;
    case Kind::positionType:
        o["positionName"] = json::fromQString(name);
        o["extId"] = json::fromQString(extId);
        o["motivationType"] = json::fromQString(motivationTypeWire(motivationType));
        break;
    case Kind::date:
        o["name"] = json::fromQString(name);
        o["from"] = json::fromQString(from);
        o["to"] = json::fromQString(to);
        o["fromDateTime"] = dateOrNull(fromDateTime);
        o["toDateTime"] = dateOrNull(toDateTime);
        break;
    }
    return o;
}

bool ScoreMotivationFilter::operator==(const ScoreMotivationFilter& other) const {
    // Ids are only meaningful within a kind: quarter 1 and month 1 both have id 1 and must not be
    // equal.
    if (kind != other.kind || id != other.id)
        return false;
    switch (kind) {
    case Kind::category:
    case Kind::year:
        return name == other.name && publicName == other.publicName;
    case Kind::quarter:
    case Kind::month:
        return publicName == other.publicName;
    case Kind::positionType:
        return name == other.name && extId == other.extId && motivationType == other.motivationType;
    case Kind::date:
        return name == other.name && from == other.from && to == other.to && publicName == other.publicName &&
               fromDateTime == other.fromDateTime && toDateTime == other.toDateTime;
    }
    return false;
}

size_t qHash(const ScoreMotivationFilter& filter, size_t seed) {
    return qHashMulti(seed, int(filter.kind), filter.id, filter.name, filter.publicName);
}

// Gives the earliest filter of the kind in list order, or null when there is none. The pointer
// leads into the caller's list, so it holds only while that list lives and is not changed; calling
// this on a temporary list leaves it dangling.
const ScoreMotivationFilter* firstOf(const ScoreFilters& filters, ScoreMotivationFilter::Kind kind) {
    for (const ScoreMotivationFilter& f : filters) {
        if (f.kind == kind)
            return &f;
    }
    return nullptr;
}

bool holds(const ScoreFilters& filters, ScoreMotivationFilter::Kind kind) {
    return firstOf(filters, kind) != nullptr;
}

} // namespace zanth::score
