/*
 * Carries the data of a new claim from a filled form to a JSON body, and reads the reply back. The
 * base struct holds the fields shared by the claim families, and each derived struct adds its own
 * and overrides toJson, so code holding a base reference still serialises the full family body.
 * The protected head builds the shared keys for those overrides. The structs are plain data:
 * nothing here checks a field before it is serialised.
 */
#pragma once

#include "zanth_claims/models/claim.h"
#include "zanth_claims/models/claim_enums.h"
#include "zanth_claims/models/claim_receiving_point.h"
#include "zanth_common/models/base_response.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <boost/json/object.hpp>

#include <optional>

namespace zanth::claims {

// The body of a new claim; each family of forms has its own, and toJson alone decides the keys.
struct ClaimCreationRequest {
    // No derived struct changes this default, so whoever fills a request must set the type. A
    // FeedbackClaimCreationRequest left as constructed still says other.
    ClaimType claimType = ClaimType::other;
    std::optional<QString> vspNumber;
    std::optional<QString> description;
    std::optional<std::int64_t> id;
    bool hasFiles = false;

    // Virtual so that deleting a derived request through a base pointer also destroys its QString
    // and list members.
    virtual ~ClaimCreationRequest() = default;
    virtual boost::json::object toJson() const;

protected:
    // claimType, vspNumber and description if set, and the id when the body carries one.
    boost::json::object head(bool withId) const;
};

struct MAidsClaimCreationRequest : ClaimCreationRequest {
    boost::json::object toJson() const override;
};

struct FeedbackClaimCreationRequest : ClaimCreationRequest {
    // Separate from claimType: the default other here is a FeedbackType, not the claim type of the
    // same name.
    FeedbackType topic = FeedbackType::other;
    boost::json::object toJson() const override;
};

struct Request8888CardClaimCreationRequest : ClaimCreationRequest {
    QString subType8888;
    QString title;
    boost::json::object toJson() const override;
};

struct PassBlockingClaimCreationRequest : ClaimCreationRequest {
    PassBlockingType subType = PassBlockingType::lost;
    boost::json::object toJson() const override;
};

struct WorkAndSalaryClaimCreationRequest : ClaimCreationRequest {
    // Unset and an empty list are two different states here, so test the optional before looking
    // at the list.
    std::optional<QList<PersonnelRequestRequiredInfo>> dataForReference;
    // Optional here, while the trip, promo and paying card requests hold a plain amount that
    // starts at 1.
    std::optional<std::int64_t> amount;
    std::optional<RecieptFormType> formReceipt;
    std::optional<ClaimReceivingPoint> receivingPoint;
    std::optional<std::int64_t> period;
    std::optional<std::int64_t> year;
    std::optional<QDateTime> dateDismissals;
    std::optional<QString> fioChild;
    std::optional<QDateTime> dateBirth;
    boost::json::object toJson() const override;
};

struct TripClaimCreationRequest : ClaimCreationRequest {
    QString from;
    QString to;
    std::int64_t amount = 1;
    std::optional<QDateTime> eventTime;
    boost::json::object toJson() const override;
};

struct PromoClaimCreationRequest : ClaimCreationRequest {
    QString promoCategoryType;
    std::optional<QString> size;
    std::int64_t amount = 1;
    boost::json::object toJson() const override;
};

struct BusinessCardClaimCreationRequest : ClaimCreationRequest {
    QString address;
    boost::json::object toJson() const override;
};

struct PayingCardClaimCreationRequest : ClaimCreationRequest {
    std::optional<QString> payingCardType;
    std::optional<QString> currencyType;
    std::optional<QString> payingSystemType;
    std::int64_t amount = 1;
    boost::json::object toJson() const override;
};

struct ReqruitmentClaimCreationRequest : ClaimCreationRequest {
    std::optional<QString> vacancy;
    QStringList candidateFunctionality;
    QStringList candidateRequirements;
    boost::json::object toJson() const override;
};

struct ClaimCreationResponse : BaseResponse {
    ClaimPtr data;
    // A null document reads as success without a claim; throws json::ReadError on a wrong shape.
    static ClaimCreationResponse fromJson(const boost::json::value* json);
    boost::json::object toJson() const;
};

} // namespace zanth::claims
