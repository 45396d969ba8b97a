#pragma once

#include "zanth_claims/models/claim_comment.h"
#include "zanth_claims/models/claim_enums.h"
#include "zanth_claims/models/claim_receiving_point.h"
#include "zanth_common/models/files/storage_file.h"

#include <QDateTime>
#include <QTimeZone>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <boost/json/object.hpp>

#include <memory>
#include <optional>

namespace zanth::claims {

class Claim;
using ClaimPtr = std::shared_ptr<const Claim>;

// One claim as the claims service sends it. Kinds with fields of their own subclass it;
// `fromJson` reads the base record to learn the type and then the kind's record.
class Claim {
public:
    Claim() = default;
    virtual ~Claim() = default;

    std::int64_t id = 0;
    QDateTime created;
    std::optional<QDateTime> statusUpdated;
    std::optional<QString> vspNumber;
    std::optional<QString> vspName;
    QString description;
    std::optional<QString> answer;
    ClaimStatus status = ClaimStatus::draft;
    ClaimType claimType = ClaimType::other;
    std::int64_t wasReturnInWork = 0;
    QString zetraIncidentId;
    std::optional<QString> returnReason;
    QList<StorageFile> fileInfo;
    QList<ClaimComment> comments;

    // Throws json::ReadError without "id" or "status" or "claimType", or on a value of the wrong type.
    static ClaimPtr fromJson(const boost::json::object& o);
    // Its dates held in `zone`: a reader of a whole reply takes the system zone once, as each
    // conversion to local time would look the zone up again.
    static ClaimPtr fromJson(const boost::json::object& o, const QTimeZone& zone);
    boost::json::object toJson() const;

    ClaimPtr copyWith(ClaimStatus newStatus) const;
    QString formattedCreatedDate() const;

    // Over id, status, answer, wasReturnInWork, statusUpdated and comments only.
    bool operator==(const Claim& other) const;

protected:
    // Which of the base keys claimType, fileInfo and comments a kind reads and writes.
    struct BaseKeys {
        bool claimType = true;
        bool fileInfo = true;
        bool comments = true;
    };
    void readBase(const boost::json::object& o, BaseKeys keys, const QTimeZone& zone);
    virtual BaseKeys baseKeys() const { return {}; }
    virtual void writeOwn(boost::json::object&) const {}
    virtual std::shared_ptr<Claim> clone() const { return std::make_shared<Claim>(*this); }
};

size_t qHash(const Claim& claim, size_t seed = 0);

class WorkAndSalaryClaim final : public Claim {
public:
    std::optional<ClaimReceivingPoint> receivingPoint;
    std::optional<QDateTime> dateStatusInWork;
    std::optional<std::int64_t> amount;
    QList<PersonnelRequestRequiredInfo> dataForReference;
    std::optional<RecieptFormType> formReceipt;
    std::optional<std::int64_t> year;
    std::optional<QDateTime> dateDismissals;
    std::optional<QString> fioChild;
    std::optional<QDateTime> dateBirth;
    std::optional<QString> period;

    bool noteSalary() const { return dataForReference.contains(PersonnelRequestRequiredInfo::salary); }
    bool noteVacation() const { return dataForReference.contains(PersonnelRequestRequiredInfo::vacation); }
    bool noteJobAddress() const { return dataForReference.contains(PersonnelRequestRequiredInfo::jobAddress); }
    bool noteExperience() const { return dataForReference.contains(PersonnelRequestRequiredInfo::experience); }

    static std::shared_ptr<WorkAndSalaryClaim> read(const boost::json::object& o, const QTimeZone& zone);

protected:
    void writeOwn(boost::json::object& o) const override;
    std::shared_ptr<Claim> clone() const override { return std::make_shared<WorkAndSalaryClaim>(*this); }
};

class Request8888Claim final : public Claim {
public:
    QString subType8888;
    static std::shared_ptr<Request8888Claim> read(const boost::json::object& o, const QTimeZone& zone);

protected:
    void writeOwn(boost::json::object& o) const override;
    std::shared_ptr<Claim> clone() const override { return std::make_shared<Request8888Claim>(*this); }
};

class FeedbackClaim final : public Claim {
public:
    FeedbackType topic = FeedbackType::other;
    static std::shared_ptr<FeedbackClaim> read(const boost::json::object& o, const QTimeZone& zone);

protected:
    BaseKeys baseKeys() const override { return {false, true, false}; }
    void writeOwn(boost::json::object& o) const override;
    std::shared_ptr<Claim> clone() const override { return std::make_shared<FeedbackClaim>(*this); }
};

class MatAidClaim final : public Claim {
public:
    MatAidType matAidType = MatAidType::death;
    std::optional<QString> fio;
    static std::shared_ptr<MatAidClaim> read(const boost::json::object& o, const QTimeZone& zone);

protected:
    BaseKeys baseKeys() const override { return {false, true, false}; }
    void writeOwn(boost::json::object& o) const override;
    std::shared_ptr<Claim> clone() const override { return std::make_shared<MatAidClaim>(*this); }
};

class ReqruitmentClaim final : public Claim {
public:
    QString vacancy;
    QStringList candidateFunctionality;
    QStringList candidateRequirements;
    static std::shared_ptr<ReqruitmentClaim> read(const boost::json::object& o, const QTimeZone& zone);

protected:
    BaseKeys baseKeys() const override { return {false, false, false}; }
    void writeOwn(boost::json::object& o) const override;
    std::shared_ptr<Claim> clone() const override { return std::make_shared<ReqruitmentClaim>(*this); }
};

class PromoClaim final : public Claim {
public:
    std::optional<ClaimPromoCategoryType> promoCategoryType;
    // Codes sent that the app has no value for, by their key, as they came.
    QMap<QString, QString> unknownCodes;
    QString size;
    std::int64_t amount = 1;
    static std::shared_ptr<PromoClaim> read(const boost::json::object& o, const QTimeZone& zone);

protected:
    BaseKeys baseKeys() const override { return {false, false, false}; }
    void writeOwn(boost::json::object& o) const override;
    std::shared_ptr<Claim> clone() const override { return std::make_shared<PromoClaim>(*this); }
};

class PayingCardClaim final : public Claim {
public:
    std::optional<ClaimPayingCardType> payingCardType;
    std::optional<ClaimPayingCardCurrencyType> currencyType;
    std::optional<ClaimPayingCardSystemType> payingSystemType;
    // Codes sent that the app has no value for, by their key, as they came.
    QMap<QString, QString> unknownCodes;
    std::int64_t amount = 1;
    static std::shared_ptr<PayingCardClaim> read(const boost::json::object& o, const QTimeZone& zone);

protected:
    BaseKeys baseKeys() const override { return {false, false, false}; }
    void writeOwn(boost::json::object& o) const override;
    std::shared_ptr<Claim> clone() const override { return std::make_shared<PayingCardClaim>(*this); }
};

class TripClaim final : public Claim {
public:
    QString from;
    QString to;
    QDateTime eventTime;
    std::int64_t amount = 1;
    static std::shared_ptr<TripClaim> read(const boost::json::object& o, const QTimeZone& zone);

protected:
    BaseKeys baseKeys() const override { return {false, false, false}; }
    void writeOwn(boost::json::object& o) const override;
    std::shared_ptr<Claim> clone() const override { return std::make_shared<TripClaim>(*this); }
};

class BusinessCardClaim final : public Claim {
public:
    QString address;
    QString fio;
    QString workPhone;
    QString titleDisplay;
    QString email;
    static std::shared_ptr<BusinessCardClaim> read(const boost::json::object& o, const QTimeZone& zone);

protected:
    BaseKeys baseKeys() const override { return {false, false, false}; }
    void writeOwn(boost::json::object& o) const override;
    std::shared_ptr<Claim> clone() const override { return std::make_shared<BusinessCardClaim>(*this); }
};

} // namespace zanth::claims
