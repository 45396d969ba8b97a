/*
 * Builds the body of the claims list request from the user's filter, and converts the replies for
 * claims and claim models from and to JSON. A request is fully shaped in its constructor, so its
 * toJson only assembles the stored parts. A reply is read envelope first and then "data", and
 * written back in the same two steps.
 */
#include "claims_responses.h"

#include "claim_json.h"

#include "zanth_common/utils/json.h"

#include <QTimeZone>

namespace zanth::claims {

namespace {

// Holds the fields common to the list replies; the callers add "data" to the returned object
// themselves.
boost::json::object envelope(const BaseListResponse& r) {
    boost::json::array errors;
    for (const BaseResponseError& e : r.errors)
        errors.push_back({{"code", json::fromQString(e.code)}, {"message", json::fromQString(e.message)}});
    return {{"success", r.success}, {"errors", std::move(errors)}, {"page", r.page}, {"total", r.total},
            {"limit", r.limit}};
}

} // namespace

ClaimModel ClaimModel::fromJson(const boost::json::object& o) {
    ClaimModel m;
    m.code = json::requiredString(o, "code");
    m.description = json::requiredString(o, "description");
    // The check keeps a missing list apart from an empty one: without the key the field stays
    // nullopt, while [] gives a list with no texts.
    if (!json::isAbsent(o.if_contains("candidateFunctionality")))
        m.candidateFunctionality = detail::readTexts(o, "candidateFunctionality");
    if (!json::isAbsent(o.if_contains("candidateRequirements")))
        m.candidateRequirements = detail::readTexts(o, "candidateRequirements");
    return m;
}

boost::json::object ClaimModel::toJson() const {
    boost::json::object o;
    o["code"] = json::fromQString(code);
    o["description"] = json::fromQString(description);
    // The key is written even without a list, with null as its value. The explicit
    // boost::json::value gives both branches of the conditional a common type.
    o["candidateFunctionality"] =
        candidateFunctionality ? boost::json::value(detail::writeTexts(*candidateFunctionality)) : nullptr;
    o["candidateRequirements"] =
        candidateRequirements ? boost::json::value(detail::writeTexts(*candidateRequirements)) : nullptr;
    return o;
}

boost::json::object ClaimTypeModel::toJson() const {
    return {{"type", json::fromQString(claimType2Str(type))}, {"description", json::fromQString(description)}};
}

// Without an entry type the filters stay unset and the request asks for a page only. Otherwise
// there are two, joined in one array: status, then claim type. For the filter type all, no single
// claim type, a group of A, B and C and available types of just B, they are status NOT_EQUAL DRAFT
// and claimType IN [B].
FetchClaimsRequest::FetchClaimsRequest(const ClaimFilter& filter, std::int64_t page,
                                       const std::optional<QList<ClaimType>>& availableTypes) {
    pagination.page = page;
    pagination.size = kPageSize;
    if (!filter.entryType)
        return;
    boost::json::array list;
    boost::json::object status{{"field", "status"}};
    if (filter.filterType == ClaimFilterType::all) {
        status["operator"] = "NOT_EQUAL";
        status["value"] = "DRAFT";
    } else if (filter.filterType == ClaimFilterType::draft && filter.isDraftAndContainsViruses) {
        // Drafts take this branch only when the flag is set; plain drafts fall through to the
        // general one below.
        status["operator"] = "IN";
        status["values"] = boost::json::array{"DRAFT", "CONTAINS_VIRUSES"};
    } else {
        status["operator"] = "IN";
        // The filter supplies the rest of the condition under its own keys. They are copied after
        // the operator, so an "operator" among them would replace IN.
        for (const auto& [key, value] : filter.toJson())
            status[key] = value;
    }
    list.push_back(std::move(status));
    // A type chosen by the user wins over the entry's group, and availableTypes is not consulted
    // for it.
    if (filter.claimType) {
        list.push_back({{"field", "claimType"},
                        {"operator", "EQUAL"},
                        {"value", json::fromQString(claimType2Str(*filter.claimType))}});
    } else {
        boost::json::array codes;
        for (ClaimType type : entryTypeGroup(*filter.entryType)) {
            // No availableTypes means no narrowing. A list that is present but empty drops each
            // type of the group, and the condition then carries an empty values array.
            if (availableTypes && !availableTypes->contains(type))
                continue;
            const QString code = claimType2Str(type);
            if (!code.isEmpty())
                codes.push_back(json::fromQString(code));
        }
        list.push_back({{"field", "claimType"}, {"operator", "IN"}, {"values", std::move(codes)}});
    }
    filters = std::move(list);
}

boost::json::object FetchClaimsRequest::toJson() const {
    boost::json::object o{{"pageInfo", pagination.toJson()}};
    // The key is left out altogether when there are no filters, rather than sent as null.
    if (filters)
        o["filters"] = *filters;
    return o;
}

FetchClaimsResponse FetchClaimsResponse::fromJson(const boost::json::object& o) {
    FetchClaimsResponse r;
    readListEnvelope(o, r);
    if (const boost::json::array* list = detail::objectList(o, "data")) {
        r.data.reserve(static_cast<qsizetype>(list->size()));
        // One zone for the reply: each claim's dates would look the system zone up again.
        const QTimeZone zone = QTimeZone::systemTimeZone();
        for (const boost::json::value& element : *list)
            r.data << Claim::fromJson(detail::elementObject(element), zone);
    }
    return r;
}

boost::json::object FetchClaimsResponse::toJson() const {
    boost::json::object o = envelope(*this);
    boost::json::array list;
    for (const ClaimPtr& claim : data)
        list.push_back(claim->toJson());
    o["data"] = std::move(list);
    return o;
}

ClaimModelsResponse ClaimModelsResponse::fromJson(const boost::json::object& o) {
    ClaimModelsResponse r;
    readListEnvelope(o, r);
    if (const boost::json::array* list = detail::objectList(o, "data")) {
        for (const boost::json::value& element : *list)
            r.data << ClaimModel::fromJson(detail::elementObject(element));
    }
    return r;
}

boost::json::object ClaimModelsResponse::toJson() const {
    boost::json::object o = envelope(*this);
    boost::json::array list;
    for (const ClaimModel& model : data)
        list.push_back(model.toJson());
    o["data"] = std::move(list);
    return o;
}

} // namespace zanth::claims
