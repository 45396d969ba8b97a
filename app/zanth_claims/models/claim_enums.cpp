/*
 * Translates the claim enumerations to and from server codes, Russian labels and address words,
 * and sorts claim types into groups. Nearly every translation is a linear search in a constant
 * table through codeOf or valueOf, and the public functions differ mainly in what they do when no
 * row matches: return an absent optional, an empty string or a fixed fallback. The groups are
 * lists built once on first use, and the supply group is computed as whatever the other groups
 * leave over. Adding an enumerator therefore means extending its tables and checking the groups,
 * switches and fallbacks that depend on it.
 */
#include "claim_enums.h"

#include "zanth_common/utils/json.h"

#include <array>
#include <utility>

namespace zanth::claims {

namespace {

// Returns the text of the first row whose value matches. A value without a row is not an error:
// the result is a null QString, which also tests as empty, so a forgotten row shows up as blank
// text rather than a failure.
template <typename E, std::size_t N>
QString codeOf(const std::array<std::pair<E, const char*>, N>& table, E value) {
    for (const auto& [v, c] : table) {
        if (v == value)
            return QString::fromUtf8(c);
    }
    return {};
}

// The reverse search, from text to enumerator. The comparison is exact and case-sensitive: in
// kStatusCodes "NEW" gives registered, while "new" gives nothing. If two rows shared a text, the
// first would win.
template <typename E, std::size_t N>
std::optional<E> valueOf(const std::array<std::pair<E, const char*>, N>& table, const QString& code) {
    for (const auto& [v, c] : table) {
        if (code == QString::fromUtf8(c))
            return v;
    }
    return std::nullopt;
}

// The size in each table type must equal its number of rows. Too many rows do not compile, but too
// few leave trailing pairs with a zero enumerator and a null text, which valueOf would match
// against an empty code. Note that registered travels as "NEW".
constexpr std::array<std::pair<ClaimStatus, const char*>, 8> kStatusCodes{{
    {ClaimStatus::check, "CHECK"},
    {ClaimStatus::containsViruses, "CONTAINS_VIRUSES"},
    {ClaimStatus::registered, "NEW"},
    {ClaimStatus::inWork, "IN_WORK"},
    {ClaimStatus::completed, "COMPLETED"},
    {ClaimStatus::rejected, "REJECTED"},
    {ClaimStatus::draft, "DRAFT"},
    {ClaimStatus::closed, "CLOSED"},
}};

// Texts for display, kept apart from the codes so that wording can change without touching what is
// exchanged. codeOf decodes them as UTF-8, so the literals have to be stored in that encoding.
constexpr std::array<std::pair<ClaimStatus, const char*>, 8> kStatusLabels{{
    {ClaimStatus::check, "Идет проверка"},
    {ClaimStatus::containsViruses, "Проверка не пройдена"},
    {ClaimStatus::registered, "Зарегистрирована"},
    {ClaimStatus::inWork, "В работе"},
    {ClaimStatus::completed, "Выполнена"},
    {ClaimStatus::rejected, "Отклонена"},
    {ClaimStatus::draft, "Черновик"},
    {ClaimStatus::closed, "Закрыта"},
}};

// Row order matters here: allClaimTypes copies it and supplyClaimTypes inherits it. Several codes
// cannot be derived from the enumerator, such as postcash as "POS", trip as "AUTO" and tko as
// "BULKY", so look them up instead of converting names.
constexpr std::array<std::pair<ClaimType, const char*>, 33> kTypeCodes{{
    {ClaimType::businessCard, "BUSINESS_CARD"},
    {ClaimType::postcash, "POS"},
    {ClaimType::chancery, "STATIONARY"},
    {ClaimType::furniture, "FURNITURE"},
    {ClaimType::cleaning, "CLEANING"},
    {ClaimType::fixing, "MAINTENANCE"},
    {ClaimType::trip, "AUTO"},
    {ClaimType::tko, "BULKY"},
    {ClaimType::other, "OTHER"},
    {ClaimType::death, "DEATH"},
    {ClaimType::childBirth, "CHILD_BIRTH"},
    {ClaimType::payingCard, "PAYING_CARD"},
    {ClaimType::promo, "PROMO"},
    {ClaimType::recruitment, "RECRUITMENT"},
    {ClaimType::feedback, "FEEDBACK"},
    {ClaimType::workplace8888, "WORKPLACE"},
    {ClaimType::officeEquipment8888, "OFFICE_EQUIPMENT"},
    {ClaimType::telephony8888, "TELEPHONY"},
    {ClaimType::dazezNotes8888, "WORKING_WITH_DAZEZ_NOTES"},
    {ClaimType::learningPortal8888, "LEARNING_PORTAL"},
    {ClaimType::brightdesk8888, "BRIGHTDESK"},
    {ClaimType::vdi8888, "VDI"},
    {ClaimType::remoteAccess8888, "REMOTE_ACCESS"},
    {ClaimType::printSettings8888, "PRINT_SETTINGS"},
    {ClaimType::consultation8888, "CONSULTATION"},
    {ClaimType::workBook, "WORK_BOOK"},
    {ClaimType::personnelReference, "PERSONNEL_REFERENCE"},
    {ClaimType::ndfl2, "NDFL2"},
    {ClaimType::passBlocking, "PASS_BLOCKING"},
    {ClaimType::sickLeave182, "SICK_LEAVE_182"},
    {ClaimType::birthAllowance, "BIRTH_ALLOWANCE"},
    {ClaimType::childCare, "CHILD_CARE"},
    {ClaimType::socialProtection, "SOCIAL_PROTECTION"},
}};

// Needs a row for every row of kTypeCodes. A type added only there would have a code, but
// claimTypeValueName would return an empty string for it.
constexpr std::array<std::pair<ClaimType, const char*>, 33> kTypeValueNames{{
    {ClaimType::businessCard, "businessCard"},
    {ClaimType::postcash, "postcash"},
    {ClaimType::chancery, "chancery"},
    {ClaimType::furniture, "furniture"},
    {ClaimType::cleaning, "cleaning"},
    {ClaimType::fixing, "fixing"},
    {ClaimType::trip, "trip"},
    {ClaimType::tko, "tko"},
    {ClaimType::other, "other"},
    {ClaimType::death, "death"},
    {ClaimType::childBirth, "childBirth"},
    {ClaimType::payingCard, "payingCard"},
    {ClaimType::promo, "promo"},
    {ClaimType::recruitment, "recruitment"},
    {ClaimType::feedback, "feedback"},
    {ClaimType::workplace8888, "workplace8888"},
    {ClaimType::officeEquipment8888, "officeEquipment8888"},
    {ClaimType::telephony8888, "telephony8888"},
    {ClaimType::dazezNotes8888, "dazezNotes8888"},
    {ClaimType::learningPortal8888, "learningPortal8888"},
    {ClaimType::brightdesk8888, "brightdesk8888"},
    {ClaimType::vdi8888, "vdi8888"},
    {ClaimType::remoteAccess8888, "remoteAccess8888"},
    {ClaimType::printSettings8888, "printSettings8888"},
    {ClaimType::consultation8888, "consultation8888"},
    {ClaimType::workBook, "workBook"},
    {ClaimType::personnelReference, "personnelReference"},
    {ClaimType::ndfl2, "ndfl2"},
    {ClaimType::passBlocking, "passBlocking"},
    {ClaimType::sickLeave182, "sickLeave182"},
    {ClaimType::birthAllowance, "birthAllowance"},
    {ClaimType::childCare, "childCare"},
    {ClaimType::socialProtection, "socialProtection"},
}};


// Row order becomes the order of allClaimSubtypes. A subtype missing here would drop out of that
// list and have an empty code, even if claimSubtypeTrigger handles it.
constexpr std::array<std::pair<ClaimSubtype, const char*>, 16> kSubtypeCodes{{
    {ClaimSubtype::currency, "CURRENCY_TYPE"},
    {ClaimSubtype::payingCard, "PAYING_CARD_TYPE"},
    {ClaimSubtype::payingSystem, "PAYING_SYSTEM_TYPE"},
    {ClaimSubtype::promo, "PROMO_CATEGORY_TYPE"},
    {ClaimSubtype::vacancy, "VACANCY_TYPE"},
    {ClaimSubtype::types, "CLAIM_TYPES"},
    {ClaimSubtype::workplace8888, "WORKPLACE_TYPE"},
    {ClaimSubtype::officeEquipment8888, "OFFICE_EQUIPMENT_TYPE"},
    {ClaimSubtype::telephony8888, "TELEPHONY_TYPE"},
    {ClaimSubtype::dazezNotes8888, "WORKING_WITH_DAZEZ_NOTES_TYPE"},
    {ClaimSubtype::learningPortal8888, "LEARNING_PORTAL_TYPE"},
    {ClaimSubtype::brightdesk8888, "BRIGHTDESK_TYPE"},
    {ClaimSubtype::vdi8888, "VDI_TYPE"},
    {ClaimSubtype::printSettings8888, "PRINT_SETTINGS_TYPE"},
    {ClaimSubtype::remoteAccess8888, "REMOTE_ACCESS_TYPE"},
    {ClaimSubtype::consultation8888, "CONSULTATION_TYPE"},
}};

// Used in both directions, by claimsEntryType2Str and claimsEntryTypeFromStr, so changing a word
// also stops the old one from being recognised.
constexpr std::array<std::pair<ClaimsEntryType, const char*>, 6> kEntryWords{{
    {ClaimsEntryType::materialAid, "material_aid"},
    {ClaimsEntryType::supplyRequests, "supply_requests"},
    {ClaimsEntryType::request8888, "request_8888"},
    {ClaimsEntryType::feedbackRequests, "feedback_requests"},
    {ClaimsEntryType::recruitment, "recruitment"},
    {ClaimsEntryType::workAndSalary, "work_and_salary"},
}};

// inWork has no row. uriSegment writes its "in-work" itself, and typeByUriSegment reaches it
// through the fallback, so a search in this table alone never yields that tab.
constexpr std::array<std::pair<ClaimFilterType, const char*>, 5> kFilterSegments{{
    {ClaimFilterType::all, "all"},
    {ClaimFilterType::draft, "draft"},
    {ClaimFilterType::containsViruses, "contains-viruses"},
    {ClaimFilterType::check, "check"},
    {ClaimFilterType::completed, "completed"},
}};

// emptyVal has no row, and the functions using this table treat it separately: fetchRequiredInfo
// returns it when nothing matches, and requiredInfoCode turns it into an absent value.
constexpr std::array<std::pair<PersonnelRequestRequiredInfo, const char*>, 4> kRequiredInfoCodes{{
    {PersonnelRequestRequiredInfo::salary, "SALARY"},
    {PersonnelRequestRequiredInfo::vacation, "VACATION"},
    {PersonnelRequestRequiredInfo::jobAddress, "JOB_ADDRESS"},
    {PersonnelRequestRequiredInfo::experience, "EXPERIENCE"},
}};
constexpr std::array<std::pair<PersonnelRequestRequiredInfo, const char*>, 4> kRequiredInfoLabels{{
    {PersonnelRequestRequiredInfo::salary, "Оклад"},
    {PersonnelRequestRequiredInfo::vacation, "Период отпуска"},
    {PersonnelRequestRequiredInfo::jobAddress, "Адрес места работы"},
    {PersonnelRequestRequiredInfo::experience, "Дата начала работы и стаж"},
}};

// The combined form is an enumerator and a code of its own, not a set of two flags, so code
// testing for a scan has to accept both scanCopy and scanAndPaperCopy.
constexpr std::array<std::pair<RecieptFormType, const char*>, 3> kReceiptCodes{{
    {RecieptFormType::scanCopy, "SCAN_COPY"},
    {RecieptFormType::paperCopy, "ON_PAPER_COPY"},
    {RecieptFormType::scanAndPaperCopy, "SCAN_COPY_AND_ON_PAPER_COPY"},
}};
constexpr std::array<std::pair<RecieptFormType, const char*>, 3> kReceiptLabels{{
    {RecieptFormType::scanCopy, "Скан-копия"},
    {RecieptFormType::paperCopy, "На бумажном носителе"},
    {RecieptFormType::scanAndPaperCopy, "Скан-копия, На бумажном носителе"},
}};

// The two codes are spelled like those of the ClaimType values childBirth and death, but they are
// separate rows giving another enumeration, so a changed code has to be changed in both tables.
constexpr std::array<std::pair<MatAidType, const char*>, 2> kMatAidCodes{{
    {MatAidType::childBirth, "CHILD_BIRTH"},
    {MatAidType::death, "DEATH"},
}};
constexpr std::array<std::pair<MatAidType, const char*>, 2> kMatAidLabels{{
    {MatAidType::childBirth, "Рождение (усыновление) ребенка"},
    {MatAidType::death, "Смерть близкого родственника"},
}};

// "OTHER" is also a claim type code in kTypeCodes. The text alone does not identify the
// enumeration; the table searched does.
constexpr std::array<std::pair<FeedbackType, const char*>, 3> kFeedbackCodes{{
    {FeedbackType::error, "ERROR"},
    {FeedbackType::proposal, "PROPOSAL"},
    {FeedbackType::other, "OTHER"},
}};
constexpr std::array<std::pair<FeedbackType, const char*>, 3> kFeedbackLabels{{
    {FeedbackType::error, "Ошибка"},
    {FeedbackType::proposal, "Предложение"},
    {FeedbackType::other, "Другое"},
}};

// Searched only from value to code in this file; there is no function here that turns a code back
// into a PassBlockingType.
constexpr std::array<std::pair<PassBlockingType, const char*>, 2> kPassBlockingCodes{{
    {PassBlockingType::lost, "PASS_BLOCKING_LOST"},
    {PassBlockingType::other, "PASS_BLOCKING_OTHER"},
}};
constexpr std::array<std::pair<PassBlockingType, const char*>, 2> kPassBlockingTitles{{
    {PassBlockingType::lost, "Утрачен"},
    {PassBlockingType::other, "Другая причина"},
}};

constexpr std::array<std::pair<ClaimPayingCardType, const char*>, 11> kPayingCardCodes{{
    {ClaimPayingCardType::mastercardInstantIssue, "MASTERCARD_INSTANT_ISSUE"},
    {ClaimPayingCardType::visaInstantIssueRewards, "VISA_INSTANT_ISSUE_REWARDS"},
    {ClaimPayingCardType::mirInstantCard, "MIR_INSTANT_CARD"},
    {ClaimPayingCardType::mastercardWorldInstantIssue, "MASTERCARD_WORLD_INSTANT_ISSUE"},
    {ClaimPayingCardType::unionPayWorldInstantIssue, "UNION_PAY_WORLD_INSTANT_ISSUE"},
    {ClaimPayingCardType::visaInstantIssueDebit, "VISA_INSTANT_ISSUE_DEBIT"},
    {ClaimPayingCardType::mastercardInstantIssueDebit, "MASTERCARD_INSTANT_ISSUE_DEBIT"},
    {ClaimPayingCardType::mirInstantIssueDebit, "MIR_INSTANT_ISSUE_DEBIT"},
    {ClaimPayingCardType::visaInstantIssueCredit, "VISA_INSTANT_ISSUE_CREDIT"},
    {ClaimPayingCardType::mastercardInstantIssueCredit, "MASTERCARD_INSTANT_ISSUE_CREDIT"},
    {ClaimPayingCardType::mirInstantIssueCredit, "MIR_INSTANT_ISSUE_CREDIT"},
}};
constexpr std::array<std::pair<ClaimPayingCardCurrencyType, const char*>, 4> kCurrencyCodes{{
    {ClaimPayingCardCurrencyType::rub, "RUB"},
    {ClaimPayingCardCurrencyType::dollarUsa, "DOLLAR_USA"},
    {ClaimPayingCardCurrencyType::euro, "EURO"},
    {ClaimPayingCardCurrencyType::chineseYuan, "CHINESE_YUAN"},
}};
// The system is spelled "MASTER_CARD" with an underscore, while the card codes above begin with
// "MASTERCARD". The spellings are not interchangeable, because the search needs an exact match.
constexpr std::array<std::pair<ClaimPayingCardSystemType, const char*>, 4> kSystemCodes{{
    {ClaimPayingCardSystemType::visa, "VISA"},
    {ClaimPayingCardSystemType::masterCard, "MASTER_CARD"},
    {ClaimPayingCardSystemType::mir, "MIR"},
    {ClaimPayingCardSystemType::unionPay, "UNION_PAY"},
}};
constexpr std::array<std::pair<ClaimPromoCategoryType, const char*>, 4> kPromoCodes{{
    {ClaimPromoCategoryType::postersInHolders, "POSTERS_IN_HOLDERS"},
    {ClaimPromoCategoryType::postersA4, "POSTERS_A4"},
    {ClaimPromoCategoryType::bookletsAndFlyers, "BOOKLETS_AND_FLYERS"},
    {ClaimPromoCategoryType::stickers, "STICKERS"},
}};

} // namespace

QString claimStatusCode(ClaimStatus status) { return codeOf(kStatusCodes, status); }
// The fallback has effects further on. A code such as "ARCHIVED" becomes draft, so
// isTerminalStatus answers false for it and isIncludeStatus places it under the draft tab.
ClaimStatus claimStatusFromCode(const QString& code) {
    return valueOf(kStatusCodes, code).value_or(ClaimStatus::draft);
}
QString claimStatusLabel(ClaimStatus status) { return codeOf(kStatusLabels, status); }
// A claim that failed the virus check is not terminal here, nor is a draft. A new final status has
// to be added to this condition by hand, since no switch would point it out.
bool isTerminalStatus(ClaimStatus status) {
    return status == ClaimStatus::rejected || status == ClaimStatus::closed || status == ClaimStatus::completed;
}

// Taken from the code table so that the two cannot drift apart. The list is built on the first
// call, which C++ makes thread-safe for a local static, and the returned reference stays valid for
// later callers.
const QList<ClaimType>& allClaimTypes() {
    static const QList<ClaimType> all = [] {
        QList<ClaimType> list;
        for (const auto& [v, c] : kTypeCodes)
            list << v;
        return list;
    }();
    return all;
}
QString claimType2Str(ClaimType type) { return codeOf(kTypeCodes, type); }
// Keeps "no type" distinct from an empty code. Dereferencing passes a plain ClaimType, which
// selects the other overload; passing the optional itself would call this function again without
// end.
std::optional<QString> claimType2Str(std::optional<ClaimType> type) {
    if (!type)
        return std::nullopt;
    return claimType2Str(*type);
}
std::optional<ClaimType> claimTypeFromString(const QString& code) { return valueOf(kTypeCodes, code); }
QString claimTypeValueName(ClaimType type) { return codeOf(kTypeValueNames, type); }

// This and the following lists serve two purposes: entryTypeGroup returns most of them as the
// content of an entry, and supplyClaimTypes subtracts them. Adding a type to one therefore also
// removes it from the supply group.
const QList<ClaimType>& materialAidTypes() {
    static const QList<ClaimType> list{ClaimType::childBirth, ClaimType::death};
    return list;
}
// The order is the list's own and differs from the enumeration: learningPortal8888 comes second
// here. Callers of entryTypeGroup receive it in this order.
const QList<ClaimType>& request8888ClaimTypes() {
    static const QList<ClaimType> list{
        ClaimType::workplace8888,      ClaimType::learningPortal8888, ClaimType::dazezNotes8888,
        ClaimType::officeEquipment8888, ClaimType::telephony8888,     ClaimType::brightdesk8888,
        ClaimType::vdi8888,            ClaimType::remoteAccess8888,   ClaimType::printSettings8888,
        ClaimType::consultation8888,
    };
    return list;
}
const QList<ClaimType>& feedbackClaimTypes() {
    static const QList<ClaimType> list{ClaimType::feedback};
    return list;
}
const QList<ClaimType>& recruitmentTypes() {
    static const QList<ClaimType> list{ClaimType::recruitment};
    return list;
}
// No entry in entryTypeGroup returns this list. Within this file its effect is to keep
// passBlocking out of the supply group.
const QList<ClaimType>& passBlockingClaimTypes() {
    static const QList<ClaimType> list{ClaimType::passBlocking};
    return list;
}
const QList<ClaimType>& workTypes() {
    static const QList<ClaimType> list{ClaimType::workBook, ClaimType::personnelReference};
    return list;
}
const QList<ClaimType>& salaryTypes() {
    static const QList<ClaimType> list{ClaimType::ndfl2, ClaimType::birthAllowance, ClaimType::childCare,
                                       ClaimType::socialProtection};
    return list;
}
// Empty, yet still consulted by supplyClaimTypes: a type put here leaves the supply group without
// joining another one.
const QList<ClaimType>& excludedClaimTypes() {
    static const QList<ClaimType> list;
    return list;
}
// Computes the remainder once: the 33 types of the table minus the 21 named in the other lists
// leave 12. A new type that is put in no list becomes a supply type by default.
const QList<ClaimType>& supplyClaimTypes() {
    static const QList<ClaimType> list = [] {
        QList<ClaimType> supply;
        // Storing addresses is sound because each function returns a reference to a static list
        // that outlives this initialiser. Calling them here also makes sure that those lists are
        // built first. None of them may call supplyClaimTypes, since that would re-enter this
        // initialisation.
        const QList<const QList<ClaimType>*> others{&materialAidTypes(), &request8888ClaimTypes(),
                                                    &feedbackClaimTypes(), &recruitmentTypes(),
                                                    &passBlockingClaimTypes(), &workTypes(),
                                                    &salaryTypes(), &excludedClaimTypes()};
        // Walking all types on the outside, not the groups, is what keeps the result in table
        // order.
        for (ClaimType type : allClaimTypes()) {
            bool taken = false;
            // Once a group has claimed the type, the short-circuit skips the search in the
            // remaining ones.
            for (const QList<ClaimType>* group : others)
                taken = taken || group->contains(type);
            if (!taken)
                supply << type;
        }
        return supply;
    }();
    return list;
}

const QList<ClaimSubtype>& allClaimSubtypes() {
    static const QList<ClaimSubtype> all = [] {
        QList<ClaimSubtype> list;
        for (const auto& [v, c] : kSubtypeCodes)
            list << v;
        return list;
    }();
    return all;
}
QString claimSubtypeCode(ClaimSubtype subtype) { return codeOf(kSubtypeCodes, subtype); }
// Several lists can share one trigger: payingCard stands behind the currency, card and payment
// system lists, so a single offered type can call for three of them.
std::optional<ClaimType> claimSubtypeTrigger(ClaimSubtype subtype) {
    switch (subtype) {
    case ClaimSubtype::currency:
    case ClaimSubtype::payingCard:
    case ClaimSubtype::payingSystem:
        return ClaimType::payingCard;
    case ClaimSubtype::promo:
        return ClaimType::promo;
    case ClaimSubtype::vacancy:
        return ClaimType::recruitment;
    // The list of types cannot wait for an offered type, so it has no trigger; callers have to
    // handle the absent value.
    case ClaimSubtype::types:
        return std::nullopt;
    case ClaimSubtype::workplace8888:
        return ClaimType::workplace8888;
    case ClaimSubtype::officeEquipment8888:
        return ClaimType::officeEquipment8888;
    case ClaimSubtype::telephony8888:
        return ClaimType::telephony8888;
    case ClaimSubtype::dazezNotes8888:
        return ClaimType::dazezNotes8888;
    case ClaimSubtype::learningPortal8888:
        return ClaimType::learningPortal8888;
    case ClaimSubtype::brightdesk8888:
        return ClaimType::brightdesk8888;
    case ClaimSubtype::vdi8888:
        return ClaimType::vdi8888;
    case ClaimSubtype::printSettings8888:
        return ClaimType::printSettings8888;
    case ClaimSubtype::remoteAccess8888:
        return ClaimType::remoteAccess8888;
    case ClaimSubtype::consultation8888:
        return ClaimType::consultation8888;
    }
    // The switch names every enumerator and has no default, which lets a compiler warn when a new
    // one is not handled. This return covers a value outside the enumeration.
    return std::nullopt;
}

QString claimsEntryType2Str(ClaimsEntryType entry) { return codeOf(kEntryWords, entry); }
std::optional<QString> claimsEntryType2Str(std::optional<ClaimsEntryType> entry) {
    if (!entry)
        return std::nullopt;
    return claimsEntryType2Str(*entry);
}
std::optional<ClaimsEntryType> claimsEntryTypeFromStr(const QString& word) { return valueOf(kEntryWords, word); }
// Returns by value because the work and salary entry is joined on the spot and has no static list
// to refer to. The other cases copy their list, which is cheap since QList shares its data until
// modified.
QList<ClaimType> entryTypeGroup(ClaimsEntryType entry) {
    switch (entry) {
    case ClaimsEntryType::materialAid:
        return materialAidTypes();
    case ClaimsEntryType::supplyRequests:
        return supplyClaimTypes();
    case ClaimsEntryType::request8888:
        return request8888ClaimTypes();
    case ClaimsEntryType::feedbackRequests:
        return feedbackClaimTypes();
    case ClaimsEntryType::recruitment:
        return recruitmentTypes();
    case ClaimsEntryType::workAndSalary:
        // Two work types followed by four salary types give six, with the work types first.
        return workTypes() + salaryTypes();
    }
    return {};
}

// Written out by hand because kFilterSegments lacks inWork. A new tab has to be added here as well
// as to the table and the switches below.
const QList<ClaimFilterType>& allClaimFilterTypes() {
    static const QList<ClaimFilterType> all{ClaimFilterType::all,   ClaimFilterType::inWork,
                                            ClaimFilterType::draft, ClaimFilterType::containsViruses,
                                            ClaimFilterType::check, ClaimFilterType::completed};
    return all;
}
ClaimFilterType typeByUriSegment(const QString& segment) {
    return valueOf(kFilterSegments, segment).value_or(ClaimFilterType::inWork);
}
// The special case keeps the round trip whole: without it inWork would give an empty segment. Each
// of the six tabs survives uriSegment followed by typeByUriSegment; "contains-viruses" is found in
// the table, and "in-work" comes back through the fallback.
QString uriSegment(ClaimFilterType type) {
    return type == ClaimFilterType::inWork ? QStringLiteral("in-work") : codeOf(kFilterSegments, type);
}
// Apart from the all tab, each tab accepts exactly one status. Claims that are registered,
// rejected or closed therefore appear under the all tab alone.
bool isIncludeStatus(ClaimFilterType type, ClaimStatus status) {
    switch (type) {
    case ClaimFilterType::all:
        return true;
    case ClaimFilterType::inWork:
        return status == ClaimStatus::inWork;
    case ClaimFilterType::draft:
        return status == ClaimStatus::draft;
    case ClaimFilterType::containsViruses:
        return status == ClaimStatus::containsViruses;
    case ClaimFilterType::check:
        return status == ClaimStatus::check;
    case ClaimFilterType::completed:
        return status == ClaimStatus::completed;
    }
    return false;
}

// The codes are literals here and are not read from kStatusCodes, so a code changed in that table
// must be changed here too. The pairs have to agree with isIncludeStatus, or the requested claims
// would differ from those the tab accepts.
boost::json::object ClaimFilter::toJson() const {
    const char* code = nullptr;
    switch (filterType) {
    case ClaimFilterType::all:
        // Leaves out the "values" key altogether instead of sending an empty array.
        return {};
    case ClaimFilterType::inWork:
        code = "IN_WORK";
        break;
    case ClaimFilterType::draft:
        code = "DRAFT";
        break;
    case ClaimFilterType::containsViruses:
        code = "CONTAINS_VIRUSES";
        break;
    case ClaimFilterType::check:
        code = "CHECK";
        break;
    case ClaimFilterType::completed:
        code = "COMPLETED";
        break;
    }
    // The array holds a single code; the draft tab, for example, gives {"values":["DRAFT"]}.
    return {{"values", boost::json::array{code}}};
}

// Never fails, but forgets the unknown text: "BONUS" becomes emptyVal, and requiredInfoCode then
// returns nothing, so the original code cannot be recovered from the value.
PersonnelRequestRequiredInfo fetchRequiredInfo(const QString& code) {
    return valueOf(kRequiredInfoCodes, code).value_or(PersonnelRequestRequiredInfo::emptyVal);
}
// Without this check emptyVal would find no row and come back as a present but empty string, which
// a caller testing the optional would take for a real code.
std::optional<QString> requiredInfoCode(PersonnelRequestRequiredInfo info) {
    if (info == PersonnelRequestRequiredInfo::emptyVal)
        return std::nullopt;
    return codeOf(kRequiredInfoCodes, info);
}
QString requiredInfoLabel(PersonnelRequestRequiredInfo info) { return codeOf(kRequiredInfoLabels, info); }

// An unknown code stays absent here, with no fallback form, so the caller has to choose what to
// do.
std::optional<RecieptFormType> recieptFormFromCode(const QString& code) { return valueOf(kReceiptCodes, code); }
QString recieptTypeStatus2String(RecieptFormType form) { return codeOf(kReceiptCodes, form); }
// Works like the optional overload of claimType2Str: an unset form stays unset instead of turning
// into an empty code.
std::optional<QString> recieptTypeStatus2String(std::optional<RecieptFormType> form) {
    if (!form)
        return std::nullopt;
    return recieptTypeStatus2String(*form);
}
QString recieptFormLabel(RecieptFormType form) { return codeOf(kReceiptLabels, form); }

std::optional<MatAidType> matAidTypeFromCode(const QString& code) { return valueOf(kMatAidCodes, code); }
QString matAidTypeCode(MatAidType type) { return codeOf(kMatAidCodes, type); }
QString matAidTypeLabel(MatAidType type) { return codeOf(kMatAidLabels, type); }
// Both lists open with the same application. A death adds two documents, making three steps; any
// other value takes the childBirth path with two. A new aid type would silently get the birth
// documents unless it has its own branch.
QStringList matAidRequiredSteps(MatAidType type) {
    const QString application =
        QStringLiteral("Заявление на оказание материальной помощи на имя Председателя Правления");
    if (type == MatAidType::death)
        return {application, QStringLiteral("Копия свидетельства о смерти"),
                QStringLiteral("Копии документов, подтверждающих родство")};
    return {application, QStringLiteral("Копия свидетельства о рождении или усыновлении ребёнка")};
}

// Unknown topics collapse into other, unlike matAidTypeFromCode, which reports them as absent. A
// topic that really is "OTHER" and an unrecognised one look the same afterwards.
FeedbackType feedbackTypeFromCode(const QString& code) {
    return valueOf(kFeedbackCodes, code).value_or(FeedbackType::other);
}
QString feedbackTypeCode(FeedbackType type) { return codeOf(kFeedbackCodes, type); }
QString feedbackTypeLabel(FeedbackType type) { return codeOf(kFeedbackLabels, type); }

QString passBlockingTypeCode(PassBlockingType type) { return codeOf(kPassBlockingCodes, type); }
QString passBlockingTypeTitle(PassBlockingType type) { return codeOf(kPassBlockingTitles, type); }

// The four overloads are told apart by the enumeration passed, and each searches its own table, so
// a card system can never be looked up among the currencies.
QString code(ClaimPayingCardType v) { return codeOf(kPayingCardCodes, v); }
QString code(ClaimPayingCardCurrencyType v) { return codeOf(kCurrencyCodes, v); }
QString code(ClaimPayingCardSystemType v) { return codeOf(kSystemCodes, v); }
QString code(ClaimPromoCategoryType v) { return codeOf(kPromoCodes, v); }
// The reverse functions need names of their own, because C++ cannot overload on the return type
// alone. All four return an absent value for an unknown code.
std::optional<ClaimPayingCardType> payingCardTypeFromCode(const QString& c) { return valueOf(kPayingCardCodes, c); }
std::optional<ClaimPayingCardCurrencyType> currencyTypeFromCode(const QString& c) { return valueOf(kCurrencyCodes, c); }
std::optional<ClaimPayingCardSystemType> payingSystemTypeFromCode(const QString& c) { return valueOf(kSystemCodes, c); }
std::optional<ClaimPromoCategoryType> promoCategoryFromCode(const QString& c) { return valueOf(kPromoCodes, c); }

} // namespace zanth::claims
