#pragma once

#include "zanth_billboards/models/billboard.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>

#include <cstdint>
#include <optional>
#include <variant>

namespace zanth::billboards {

enum class FieldKey { category, offerType, created, title, status, author, cityId };
enum class FilterOperator { IN, BETWEEN, LIKE, EQUAL };
enum class FieldType { LONG, STRING, ENUM_OFFER, DATE, INTEGER, BOOLEAN, ENUM_STATUS };

QString fieldKeyText(FieldKey key);
QString filterOperatorText(FilterOperator op);
QString fieldTypeText(FieldType type);

// Which condition a filter is; the kind fixes its key, operator and field type.
enum class FilterKind {
    byStatus,
    byListStatus,
    byUser,
    bySearch,
    byType,
    byCity,
    byCategory,
    byDate,
    byListCity,
    byListCategory,
};

// One condition of the ads search. A value: two filters are equal over all seven fields, the
// label included (the filter sheet switches a chip off by adding an equal filter again).
struct BillboardFilter {
    FilterKind kind = FilterKind::byStatus;
    QString label; // the chip's text; never sent
    FieldKey key = FieldKey::status;
    FilterOperator op = FilterOperator::EQUAL;
    FieldType fieldType = FieldType::ENUM_STATUS;
    std::optional<QString> value;
    std::optional<QString> valueTo;
    // Ids as integers, statuses as texts.
    std::optional<QList<std::variant<std::int64_t, QString>>> values;

    // key, operator, fieldType, then value, valueTo and values when present.
    boost::json::object toJson() const;

    bool operator==(const BillboardFilter& other) const {
        return label == other.label && key == other.key && op == other.op && fieldType == other.fieldType &&
               value == other.value && valueTo == other.valueTo && values == other.values;
    }

    // The kinds.
    static BillboardFilter byStatus(const QString& status = QStringLiteral("ACTIVE"));
    static BillboardFilter byListStatus(const QStringList& statuses);
    static BillboardFilter byUser(const QString& upn);
    static BillboardFilter bySearch(const QString& term);
    // give or accept; labelled "Отдаю" or "Приму".
    static BillboardFilter byType(OfferType type);
    // Labelled with the name without surrounding blanks.
    static BillboardFilter byCity(const City& city);
    // Labelled with the name, or unlabelled for the category chosen on the main page.
    static BillboardFilter byCategory(const BillboardCategory& category, bool labelled = true);
    // From the start (its seconds and below dropped) to the end day's 23:55, local time; the
    // label shows both days as "dd.MM.yyyy - dd.MM.yyyy".
    static BillboardFilter byDate(const QDateTime& start, const QDate& endDay);
    // Each value read as a decimal id; one that does not read gives -1.
    static BillboardFilter byListCity(const QList<BillboardFilter>& cityFilters);
    static BillboardFilter byListCategory(const QList<BillboardFilter>& categoryFilters);
};

boost::json::array filtersJson(const QList<BillboardFilter>& filters);

} // namespace zanth::billboards
