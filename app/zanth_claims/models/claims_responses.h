#pragma once

#include "zanth_claims/models/claim.h"
#include "zanth_claims/models/claim_enums.h"
#include "zanth_common/models/base_response.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <boost/json/object.hpp>

#include <optional>

namespace zanth::claims {

// One entry of the server's type and subtype lists.
struct ClaimModel {
    QString code;
    QString description;
    std::optional<QStringList> candidateFunctionality;
    std::optional<QStringList> candidateRequirements;

    bool isOtherCategory() const { return code == QStringLiteral("OTHER"); }
    // A null entry reads as an empty object and so fails on the missing code.
    static ClaimModel fromJson(const boost::json::object& o);
    boost::json::object toJson() const;
    bool operator==(const ClaimModel&) const = default;
};

// A claim type the server offers to this user.
struct ClaimTypeModel {
    ClaimType type = ClaimType::other;
    QString description;
    boost::json::object toJson() const;
    bool operator==(const ClaimTypeModel&) const = default;
};

// The body of the list request.
struct FetchClaimsRequest {
    PageInfo pagination;
    std::optional<boost::json::array> filters;

    static constexpr int kPageSize = 10;
    FetchClaimsRequest(const ClaimFilter& filter, std::int64_t page,
                       const std::optional<QList<ClaimType>>& availableTypes = std::nullopt);
    boost::json::object toJson() const;
};

struct FetchClaimsResponse : BaseListResponse {
    QList<ClaimPtr> data;
    static FetchClaimsResponse fromJson(const boost::json::object& o);
    boost::json::object toJson() const;
};

struct ClaimModelsResponse : BaseListResponse {
    QList<ClaimModel> data;
    static ClaimModelsResponse fromJson(const boost::json::object& o);
    boost::json::object toJson() const;
};

} // namespace zanth::claims
