#pragma once

#include <QList>
#include <QString>

#include <boost/json/object.hpp>

#include <optional>

namespace zanth::claims {

enum class ClaimStatus { check, containsViruses, registered, inWork, completed, rejected, draft, closed };

QString claimStatusCode(ClaimStatus status);
// An unknown code reads as a draft: the server adds statuses before the app knows them.
ClaimStatus claimStatusFromCode(const QString& code);
QString claimStatusLabel(ClaimStatus status);
bool isTerminalStatus(ClaimStatus status);

enum class ClaimType {
    businessCard,
    postcash,
    chancery,
    furniture,
    cleaning,
    fixing,
    trip,
    tko,
    other,
    death,
    childBirth,
    payingCard,
    promo,
    recruitment,
    feedback,
    workplace8888,
    officeEquipment8888,
    telephony8888,
    dazezNotes8888,
    learningPortal8888,
    brightdesk8888,
    vdi8888,
    remoteAccess8888,
    printSettings8888,
    consultation8888,
    workBook,
    personnelReference,
    ndfl2,
    passBlocking,
    sickLeave182,
    birthAllowance,
    childCare,
    socialProtection,
};

const QList<ClaimType>& allClaimTypes();
QString claimType2Str(ClaimType type);
std::optional<QString> claimType2Str(std::optional<ClaimType> type);
// Absent for an unknown code: the caller decides whether that fails or falls back.
std::optional<ClaimType> claimTypeFromString(const QString& code);
// The value's own name ("cleaning"): what a dialog names a type by that the store does not know.
QString claimTypeValueName(ClaimType type);

const QList<ClaimType>& materialAidTypes();
const QList<ClaimType>& request8888ClaimTypes();
const QList<ClaimType>& feedbackClaimTypes();
const QList<ClaimType>& recruitmentTypes();
const QList<ClaimType>& passBlockingClaimTypes();
const QList<ClaimType>& workTypes();
const QList<ClaimType>& salaryTypes();
const QList<ClaimType>& excludedClaimTypes();
// Every type in none of the lists above, in declaration order.
const QList<ClaimType>& supplyClaimTypes();

// The kind of server list the types request asks for.
enum class ClaimSubtype {
    currency,
    payingCard,
    payingSystem,
    promo,
    vacancy,
    types,
    workplace8888,
    officeEquipment8888,
    telephony8888,
    dazezNotes8888,
    learningPortal8888,
    brightdesk8888,
    vdi8888,
    printSettings8888,
    remoteAccess8888,
    consultation8888,
};

const QList<ClaimSubtype>& allClaimSubtypes();
QString claimSubtypeCode(ClaimSubtype subtype);
// The offered claim type that makes the store ask for the list; none for the types list itself.
std::optional<ClaimType> claimSubtypeTrigger(ClaimSubtype subtype);

enum class ClaimCause { error };

enum class ClaimsEntryType { materialAid, supplyRequests, request8888, feedbackRequests, recruitment, workAndSalary };

QString claimsEntryType2Str(ClaimsEntryType entry);
std::optional<QString> claimsEntryType2Str(std::optional<ClaimsEntryType> entry);
std::optional<ClaimsEntryType> claimsEntryTypeFromStr(const QString& word);
QList<ClaimType> entryTypeGroup(ClaimsEntryType entry);

// The status tabs of a claims list, in their order.
enum class ClaimFilterType { all, inWork, draft, containsViruses, check, completed };

const QList<ClaimFilterType>& allClaimFilterTypes();
// Any segment but the five words reads as the in-work tab.
ClaimFilterType typeByUriSegment(const QString& segment);
QString uriSegment(ClaimFilterType type);
bool isIncludeStatus(ClaimFilterType type, ClaimStatus status);

struct ClaimFilter {
    bool isDraftAndContainsViruses = false;
    std::optional<ClaimsEntryType> entryType;
    std::optional<ClaimType> claimType;
    ClaimFilterType filterType = ClaimFilterType::all;

    // Only the tab's status codes; empty for the all tab.
    boost::json::object toJson() const;
    bool operator==(const ClaimFilter&) const = default;
};

// The small enumerations of the kinds.
enum class PersonnelRequestRequiredInfo { salary, vacation, jobAddress, experience, emptyVal };
PersonnelRequestRequiredInfo fetchRequiredInfo(const QString& code);
std::optional<QString> requiredInfoCode(PersonnelRequestRequiredInfo info);
QString requiredInfoLabel(PersonnelRequestRequiredInfo info);

enum class RecieptFormType { scanCopy, paperCopy, scanAndPaperCopy };
std::optional<RecieptFormType> recieptFormFromCode(const QString& code);
QString recieptTypeStatus2String(RecieptFormType form);
std::optional<QString> recieptTypeStatus2String(std::optional<RecieptFormType> form);
QString recieptFormLabel(RecieptFormType form);

enum class MatAidType { childBirth, death };
std::optional<MatAidType> matAidTypeFromCode(const QString& code);
QString matAidTypeCode(MatAidType type);
QString matAidTypeLabel(MatAidType type);
QStringList matAidRequiredSteps(MatAidType type);

enum class FeedbackType { error, proposal, other };
FeedbackType feedbackTypeFromCode(const QString& code);
QString feedbackTypeCode(FeedbackType type);
QString feedbackTypeLabel(FeedbackType type);

enum class PassBlockingType { lost, other };
QString passBlockingTypeCode(PassBlockingType type);
QString passBlockingTypeTitle(PassBlockingType type);

enum class ClaimPayingCardType {
    mastercardInstantIssue,
    visaInstantIssueRewards,
    mirInstantCard,
    mastercardWorldInstantIssue,
    unionPayWorldInstantIssue,
    visaInstantIssueDebit,
    mastercardInstantIssueDebit,
    mirInstantIssueDebit,
    visaInstantIssueCredit,
    mastercardInstantIssueCredit,
    mirInstantIssueCredit,
};
enum class ClaimPayingCardCurrencyType { rub, dollarUsa, euro, chineseYuan };
enum class ClaimPayingCardSystemType { visa, masterCard, mir, unionPay };
enum class ClaimPromoCategoryType { postersInHolders, postersA4, bookletsAndFlyers, stickers };

QString code(ClaimPayingCardType v);
QString code(ClaimPayingCardCurrencyType v);
QString code(ClaimPayingCardSystemType v);
QString code(ClaimPromoCategoryType v);
std::optional<ClaimPayingCardType> payingCardTypeFromCode(const QString& code);
std::optional<ClaimPayingCardCurrencyType> currencyTypeFromCode(const QString& code);
std::optional<ClaimPayingCardSystemType> payingSystemTypeFromCode(const QString& code);
std::optional<ClaimPromoCategoryType> promoCategoryFromCode(const QString& code);

enum class CreateClaimCommentsMode { create, edit };

} // namespace zanth::claims
