/*
 * Builds the search conditions of the ads board and writes them as JSON. Each factory fixes the
 * kind, field, operator and type through make(), then fills in the value, the range end or the
 * list of values its operator needs. The list factories for cities and categories take finished
 * single filters and gather their ids into one IN condition. The label and the kind stay on this
 * side: toJson() does not send them.
 */
#include "billboard_filter.h"

#include "zanth_common/utils/dates.h"
#include "zanth_common/utils/json.h"

namespace zanth::billboards {

namespace bj = boost::json;

namespace {

// Sets only the four fixed parts; what a factory does not fill in afterwards keeps its default.
BillboardFilter make(FilterKind kind, FieldKey key, FilterOperator op, FieldType type) {
    BillboardFilter f;
    f.kind = kind;
    f.key = key;
    f.op = op;
    f.fieldType = type;
    return f;
}

// Turns the textual ids of single filters back into numbers, one entry per filter, in order and
// with duplicates kept. A filter with no value, or with text that is no number, adds -1: values
// "12", "abc" and none give 12, -1, -1.
QList<std::variant<std::int64_t, QString>> idsOf(const QList<BillboardFilter>& filters) {
    QList<std::variant<std::int64_t, QString>> ids;
    for (const BillboardFilter& f : filters) {
        bool ok = false;
        const qint64 id = f.value ? f.value->toLongLong(&ok) : 0;
        ids.append(std::int64_t(ok ? id : -1));
    }
    return ids;
}

// Drops the seconds and milliseconds: 14:37:52.120 becomes 14:37:00.000.
QDateTime wholeMinutes(const QDateTime& t) {
    QDateTime out = t;
    out.setTime(QTime(t.time().hour(), t.time().minute()));
    return out;
}

} // namespace

QString fieldKeyText(FieldKey key) {
    switch (key) {
    case FieldKey::category:
        return QStringLiteral("category");
    case FieldKey::offerType:
        return QStringLiteral("offerType");
    case FieldKey::created:
        return QStringLiteral("created");
    case FieldKey::title:
        return QStringLiteral("title");
    case FieldKey::status:
        return QStringLiteral("status");
    case FieldKey::author:
        return QStringLiteral("author");
    // The last enumerator leaves the switch for the return below, which gives every path a result.
    // With no `default`, compilers can still warn about a key that is not handled; the two
    // functions below work alike.
    case FieldKey::cityId:
        break;
    }
    return QStringLiteral("cityId");
}

QString filterOperatorText(FilterOperator op) {
    switch (op) {
    case FilterOperator::IN:
        return QStringLiteral("IN");
    case FilterOperator::BETWEEN:
        return QStringLiteral("BETWEEN");
    case FilterOperator::LIKE:
        return QStringLiteral("LIKE");
    case FilterOperator::EQUAL:
        break;
    }
    return QStringLiteral("EQUAL");
}

QString fieldTypeText(FieldType type) {
    switch (type) {
    case FieldType::LONG:
        return QStringLiteral("LONG");
    case FieldType::STRING:
        return QStringLiteral("STRING");
    case FieldType::ENUM_OFFER:
        return QStringLiteral("ENUM_OFFER");
    case FieldType::DATE:
        return QStringLiteral("DATE");
    case FieldType::INTEGER:
        return QStringLiteral("INTEGER");
    case FieldType::BOOLEAN:
        return QStringLiteral("BOOLEAN");
    case FieldType::ENUM_STATUS:
        break;
    }
    return QStringLiteral("ENUM_STATUS");
}

bj::object BillboardFilter::toJson() const {
    bj::object o;
    o["key"] = json::fromQString(fieldKeyText(key));
    o["operator"] = json::fromQString(filterOperatorText(op));
    o["fieldType"] = json::fromQString(fieldTypeText(fieldType));
    // Unset parts are left out and not written as null, so a reader sees just the parts the
    // operator uses.
    if (value)
        o["value"] = json::fromQString(*value);
    if (valueTo)
        o["valueTo"] = json::fromQString(*valueTo);
    if (values) {
        bj::array list;
        for (const auto& v : *values) {
            // Ids go out as JSON numbers and statuses as strings. A single `value` is text even
            // for a LONG field: city 7 is "7" in an EQUAL filter but 7 in an IN list.
            if (const auto* id = std::get_if<std::int64_t>(&v))
                list.push_back(*id);
            else
                list.push_back(json::fromQString(std::get<QString>(v)));
        }
        o["values"] = std::move(list);
    }
    return o;
}

BillboardFilter BillboardFilter::byStatus(const QString& status) {
    BillboardFilter f = make(FilterKind::byStatus, FieldKey::status, FilterOperator::EQUAL, FieldType::ENUM_STATUS);
    f.value = status;
    return f;
}

BillboardFilter BillboardFilter::byListStatus(const QStringList& statuses) {
    BillboardFilter f = make(FilterKind::byListStatus, FieldKey::status, FilterOperator::IN, FieldType::ENUM_STATUS);
    QList<std::variant<std::int64_t, QString>> list;
    for (const QString& s : statuses)
        list.append(s);
    // Set even for no statuses, which sends an empty "values" array and not a missing one.
    f.values = list;
    return f;
}

BillboardFilter BillboardFilter::byUser(const QString& upn) {
    BillboardFilter f = make(FilterKind::byUser, FieldKey::author, FilterOperator::EQUAL, FieldType::STRING);
    f.value = upn;
    return f;
}

BillboardFilter BillboardFilter::bySearch(const QString& term) {
    BillboardFilter f = make(FilterKind::bySearch, FieldKey::title, FilterOperator::LIKE, FieldType::STRING);
    // The term is passed on as typed, without trimming or added wildcards.
    f.value = term;
    return f;
}

BillboardFilter BillboardFilter::byType(OfferType type) {
    BillboardFilter f = make(FilterKind::byType, FieldKey::offerType, FilterOperator::EQUAL, FieldType::ENUM_OFFER);
    // The value is the service's word and the label is the user's: `give` sends "GIVE" and shows
    // "Отдаю".
    f.value = offerTypeText(type);
    f.label = offerTypeLabel(type);
    return f;
}

BillboardFilter BillboardFilter::byCity(const City& city) {
    BillboardFilter f = make(FilterKind::byCity, FieldKey::cityId, FilterOperator::EQUAL, FieldType::LONG);
    // A city without an id still gives a filter, but one with no value: toJson() leaves "value"
    // out, and byListCity() counts it as -1.
    if (city.id)
        f.value = QString::number(*city.id);
    f.label = city.cityName.value_or(QString()).trimmed();
    return f;
}

BillboardFilter BillboardFilter::byCategory(const BillboardCategory& category, bool labelled) {
    BillboardFilter f = make(FilterKind::byCategory, FieldKey::category, FilterOperator::EQUAL, FieldType::LONG);
    if (category.id)
        f.value = QString::number(*category.id);
    // With `labelled` false the label keeps its default, even when the category has a name.
    if (labelled)
        f.label = category.name.value_or(QString());
    return f;
}

// Both ends are local moments written as UTC. In UTC+3 a start of 10:20:45 is cut to 10:20 and
// sent as 07:20, and the end day's 23:55 is sent as 20:55. The label takes the start's day after
// the change to local time, so a start of 22:30 UTC shows the next day there. The order of the two
// ends is not checked.
BillboardFilter BillboardFilter::byDate(const QDateTime& start, const QDate& endDay) {
    BillboardFilter f = make(FilterKind::byDate, FieldKey::created, FilterOperator::BETWEEN, FieldType::DATE);
    const QDateTime from = wholeMinutes(start.toLocalTime());
    const QDateTime to(endDay, QTime(23, 55), Qt::LocalTime);
    f.value = dates::dateTime2UtcIso8601(from);
    f.valueTo = dates::dateTime2UtcIso8601(to);
    f.label = from.date().toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral(" - ") +
              endDay.toString(QStringLiteral("dd.MM.yyyy"));
    return f;
}

BillboardFilter BillboardFilter::byListCity(const QList<BillboardFilter>& cityFilters) {
    BillboardFilter f = make(FilterKind::byListCity, FieldKey::cityId, FilterOperator::IN, FieldType::LONG);
    // Takes just the ids from the single filters; their labels are not carried over, and this
    // filter sets none.
    f.values = idsOf(cityFilters);
    return f;
}

BillboardFilter BillboardFilter::byListCategory(const QList<BillboardFilter>& categoryFilters) {
    BillboardFilter f = make(FilterKind::byListCategory, FieldKey::category, FilterOperator::IN, FieldType::LONG);
    f.values = idsOf(categoryFilters);
    return f;
}

// Keeps the order of the filters; no filters give an empty array.
bj::array filtersJson(const QList<BillboardFilter>& filters) {
    bj::array list;
    for (const BillboardFilter& f : filters)
        list.push_back(f.toJson());
    return list;
}

} // namespace zanth::billboards
