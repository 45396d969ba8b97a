/*
 * Models for filtering the idea and voting lists, and the request bodies built from them. The
 * fields on offer are read from the service's reply by the fromJson chain, and the chosen fields
 * and items are kept in a YourIdeaFilter. That filter is turned into two things: JSON for the
 * request, in which each chosen field and item shrinks to its id, and a Russian title, in which
 * the items appear by their titles. The request functions at the end join a filter's JSON with the
 * paging.
 */
#include "idea_filter.h"

#include "zanth_common/models/zanth_date_time_range.h"
#include "zanth_common/utils/json.h"

#include <QStringList>

namespace zanth::ideas {

namespace bj = boost::json;

YourIdeaFilterFieldItem YourIdeaFilterFieldItem::fromJson(const bj::object& o) {
    return {json::requiredString(o, "id"), json::requiredString(o, "title")};
}

bj::object YourIdeaFilterFieldItem::toJson() const {
    return bj::object{{"id", json::fromQString(id)}, {"title", json::fromQString(title)}};
}

YourIdeaFilterField YourIdeaFilterField::fromJson(const bj::object& o) {
    YourIdeaFilterField f;
    f.id = json::requiredString(o, "id");
    f.title = json::requiredString(o, "title");
    f.shortTitle = json::optionalString(o, "shortTitle");
    f.comment = json::optionalString(o, "comment");
    // A missing list leaves the field without items, but a single entry of another type throws,
    // and nothing here catches it, so the whole reply is refused.
    if (const bj::array* items = json::optionalArray(o, "items"))
        for (const bj::value& item : *items) {
            if (!item.is_object())
                throw json::ReadError("an item of a filter field is no object");
            f.items.append(YourIdeaFilterFieldItem::fromJson(item.as_object()));
        }
    f.multiple = json::boolean(o, "multiple", false);
    return f;
}

bj::object YourIdeaFilterField::toJson() const {
    bj::object o{{"id", json::fromQString(id)}, {"title", json::fromQString(title)}};
    // The two optional texts are left out when absent, whereas items and multiple are written even
    // when empty or false.
    if (shortTitle)
        o["shortTitle"] = json::fromQString(*shortTitle);
    if (comment)
        o["comment"] = json::fromQString(*comment);
    bj::array list;
    for (const YourIdeaFilterFieldItem& item : items)
        list.push_back(item.toJson());
    o["items"] = std::move(list);
    o["multiple"] = multiple;
    return o;
}

FetchIdeasFilter FetchIdeasFilter::fromJson(const bj::value* json) {
    // The parameter shares its name with the json namespace. This compiles because a name in front
    // of :: is looked up among namespaces and types only, so json->is_object() means the pointer
    // and json::ReadError the namespace.
    if (!json || !json->is_object())
        throw json::ReadError("the reply is not a JSON object");
    const bj::object& o = json->as_object();
    FetchIdeasFilter r;
    readListEnvelope(o, r);
    if (const bj::array* fields = json::optionalArray(o, "fields"))
        for (const bj::value& field : *fields) {
            if (!field.is_object())
                throw json::ReadError("a filter field is no object");
            r.fields.append(YourIdeaFilterField::fromJson(field.as_object()));
        }
    return r;
}

bj::object FetchIdeasFilter::toJson() const {
    bj::array errorList;
    for (const BaseResponseError& e : errors)
        errorList.push_back(bj::object{{"code", json::fromQString(e.code)}, {"message", json::fromQString(e.message)}});
    bj::array fieldList;
    for (const YourIdeaFilterField& f : fields)
        fieldList.push_back(f.toJson());
    return bj::object{{"success", success}, {"errors", std::move(errorList)}, {"page", page},
                      {"total", total},     {"limit", limit},                 {"fields", std::move(fieldList)}};
}

// Choices may hold a field with no items, so a non-empty list is not enough: one field must have
// an item. A true result also guarantees that fields is set, which is why toJson() and title()
// dereference it without a check of their own.
bool YourIdeaFilter::fieldsContainsValue() const {
    if (!fields)
        return false;
    for (const auto& entry : *fields)
        if (!entry.second.isEmpty())
            return true;
    return false;
}

bj::object YourIdeaFilter::toJson() const {
    bj::object o;
    if (type)
        o["ideasType"] = json::fromQString(typeFilterWire(*type));
    if (searchTerm)
        o["searchTerm"] = json::fromQString(*searchTerm);
    if (fieldsContainsValue()) {
        bj::array list;
        // Only ids are sent. A field "f1" with the items "a" and "b" chosen becomes {"type": "f1",
        // "values": ["a", "b"]}.
        for (const auto& [field, items] : *fields) {
            bj::array values;
            for (const YourIdeaFilterFieldItem& item : items)
                values.push_back(json::fromQString(item.id));
            list.push_back(bj::object{{"type", json::fromQString(field.id)}, {"values", std::move(values)}});
        }
        o["fields"] = std::move(list);
    }
    if (dateRange) {
        switch (*dateRange) {
        case YourIdeasDateRangeType::forCurrentDay:
            o["dateRange"] = ZanthDateTimeRange::today().toJson();
            break;
        case YourIdeasDateRangeType::forWeek:
            o["dateRange"] = ZanthDateTimeRange::week().toJson();
            break;
        case YourIdeasDateRangeType::forMonth:
            o["dateRange"] = ZanthDateTimeRange::month().toJson();
            break;
        }
    }
    if (status)
        o["status"] = json::fromQString(ideaStatusWire(*status));
    return o;
}

// The first match wins: a type gives its own title, then a search term gives the search title, and
// only a filter with neither is described by its range and values. With no range and no values
// either, the title is empty.
QString YourIdeaFilter::title() const {
    if (type)
        return typeFilterTitle(*type);
    if (searchTerm)
        return QStringLiteral("Поиск: ") + *searchTerm;
    const bool hasValues = fieldsContainsValue();
    if (!dateRange && !hasValues)
        return {};
    QStringList parts;
    if (dateRange)
        parts << dateRangeTitle(*dateRange);
    if (hasValues) {
        QStringList entries;
        // Items of one field are joined by " и " and fields by ", ". Items x and y of one field
        // and z of another read "x и y, z"; a date range goes in front, followed by a bare comma.
        for (const auto& entry : *fields) {
            QStringList titles;
            for (const YourIdeaFilterFieldItem& item : entry.second)
                titles << item.title;
            entries << titles.join(QStringLiteral(" и "));
        }
        parts << entries.join(QStringLiteral(", "));
    }
    return QStringLiteral("Фильтр: ") + parts.join(QLatin1Char(','));
}

YourIdeaFilter YourIdeaFilter::copyWith(const QString& term) const {
    YourIdeaFilter copy;
    copy.type = type;
    copy.isCustom = isCustom;
    copy.fields = fields;
    copy.dateRange = dateRange;
    // Assigning sets the optional even for an empty text, so the copy counts as having a search
    // term in both toJson() and title().
    copy.searchTerm = term;
    return copy;
}

bool YourIdeaFilter::operator==(const YourIdeaFilter& o) const {
    // Comparing titles brings in the date range for filters with neither type nor search term,
    // since title() spells the range out there.
    return title() == o.title() && type == o.type && fields == o.fields && searchTerm == o.searchTerm &&
           status == o.status;
}

bj::object VoteFilter::toJson() const {
    bj::object o;
    if (type)
        o["type"] = json::fromQString(voteTypeWire(*type));
    bj::array list;
    for (VoteStatus s : statuses)
        list.push_back(json::fromQString(voteStatusWire(s)));
    // The key is written even when no status is chosen, as an empty array, unlike the type, which
    // is left out.
    o["status"] = std::move(list);
    return o;
}

// Active is tested first, so a filter holding both active and completed sorts by creation date,
// oldest first. toJson() does not carry this order; the caller has to pass it on separately.
std::optional<QList<Sort>> VoteFilter::fetchSort() const {
    if (statuses.contains(VoteStatus::active))
        return QList<Sort>{{QStringLiteral("ASC"), QStringLiteral("createdDate")}};
    if (statuses.contains(VoteStatus::completed))
        return QList<Sort>{{QStringLiteral("DESC"), QStringLiteral("dateEnd")}};
    return std::nullopt;
}

bj::object fetchIdeasRequest(const YourIdeaFilter& filter, const PageInfo& page) {
    return bj::object{{"filter", filter.toJson()}, {"pagination", page.toJson()}};
}

bj::object fetchVotesRequest(const VoteFilter& filter, const PageInfo& page) {
    return bj::object{{"filter", filter.toJson()}, {"pagination", page.toJson()}};
}

bj::object fetchSuccessIdeasRequest(const Pagination& pagination) {
    return bj::object{{"pagination", pagination.toJson()}};
}

} // namespace zanth::ideas
