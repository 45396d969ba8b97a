#pragma once

#include "zanth_common/models/base_response.h"
#include "zanth_ideas/models/idea_enums.h"

#include <QList>
#include <QPair>
#include <QString>

#include <boost/json/object.hpp>

#include <optional>

namespace zanth::ideas {

// One value a filter field offers.
struct YourIdeaFilterFieldItem {
    QString id;
    QString title;

    static YourIdeaFilterFieldItem fromJson(const boost::json::object& o);
    boost::json::object toJson() const;
    bool operator==(const YourIdeaFilterFieldItem&) const = default;
};

// A filter field the service offers, with its values in the service's order.
struct YourIdeaFilterField {
    QString id;
    QString title;
    std::optional<QString> shortTitle;
    std::optional<QString> comment;
    QList<YourIdeaFilterFieldItem> items;
    bool multiple = false;

    static YourIdeaFilterField fromJson(const boost::json::object& o);
    boost::json::object toJson() const;
    bool operator==(const YourIdeaFilterField&) const = default;
};

// The filters reply: only "fields" means anything.
struct FetchIdeasFilter : BaseListResponse {
    QList<YourIdeaFilterField> fields;

    static FetchIdeasFilter fromJson(const boost::json::value* json);
    boost::json::object toJson() const;
};

// The chosen values per field, in the order the fields were chosen.
using FilterFieldChoices = QList<QPair<YourIdeaFilterField, QList<YourIdeaFilterFieldItem>>>;

// The filter of the idea list, one per tab.
struct YourIdeaFilter {
    std::optional<TypeFilter> type;
    std::optional<QString> searchTerm;
    bool isCustom = false;
    std::optional<FilterFieldChoices> fields;
    std::optional<YourIdeasDateRangeType> dateRange;
    std::optional<IdeaStatus> status;

    static YourIdeaFilter preset(TypeFilter type) {
        YourIdeaFilter f;
        f.type = type;
        return f;
    }

    // The date range is written as of now (the shared clock).
    boost::json::object toJson() const;
    QString title() const;
    // Same type, custom flag, fields and range; this term; no status.
    YourIdeaFilter copyWith(const QString& term) const;
    bool fieldsContainsValue() const;

    bool operator==(const YourIdeaFilter& other) const;
};

// The filter of the voting list.
struct VoteFilter {
    std::optional<VoteType> type;
    QList<VoteStatus> statuses;

    boost::json::object toJson() const;
    std::optional<QList<Sort>> fetchSort() const;
    bool operator==(const VoteFilter&) const = default;
};

// The page bodies of the lists: "filter", then "pagination".
boost::json::object fetchIdeasRequest(const YourIdeaFilter& filter, const PageInfo& page);
boost::json::object fetchVotesRequest(const VoteFilter& filter, const PageInfo& page);
boost::json::object fetchSuccessIdeasRequest(const Pagination& pagination);

} // namespace zanth::ideas
