#include "claim.h"

#include "claim_json.h"

#include "zanth_common/utils/dates.h"
#include "zanth_common/utils/json.h"

#include <QHashFunctions>

#include <string>

namespace zanth::claims {

namespace {

QString requiredCode(const boost::json::object& o, boost::json::string_view key) {
    if (json::isAbsent(o.if_contains(key)))
        throw json::ReadError("missing \"" + std::string(key) + "\"");
    return json::string(o, key);
}

void putOptional(boost::json::object& o, boost::json::string_view key, const std::optional<QString>& text) {
    if (text)
        o[key] = json::fromQString(*text);
}

void putOptionalDate(boost::json::object& o, boost::json::string_view key, const std::optional<QDateTime>& date) {
    if (date)
        o[key] = json::fromQString(dates::dateTime2UtcIso8601(*date));
}

// A code the app has no value for is no reason to refuse the claim: the services add cards,
// currencies and categories before the app learns them. It reads as unknown and its text is
// kept under its key, so a stored claim writes it back as it came.
template <typename E, typename Decode>
std::optional<E> optionalTableCode(const boost::json::object& o, boost::json::string_view key, Decode decode,
                                   QMap<QString, QString>& unknownCodes) {
    const std::optional<QString> text = json::optionalString(o, key);
    if (!text)
        return std::nullopt;
    const std::optional<E> value = decode(*text);
    if (!value)
        unknownCodes.insert(QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size())), *text);
    return value;
}

template <typename E>
void putCode(boost::json::object& o, boost::json::string_view key, const std::optional<E>& v,
             const QMap<QString, QString>& unknownCodes) {
    if (v) {
        o[key] = json::fromQString(code(*v));
        return;
    }
    const auto unknown = unknownCodes.constFind(QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size())));
    if (unknown != unknownCodes.cend())
        o[key] = json::fromQString(*unknown);
}

} // namespace

void Claim::readBase(const boost::json::object& o, BaseKeys keys, const QTimeZone& zone) {
    id = detail::requiredInteger(o, "id");
    created = detail::dateOrNow(o, "created", zone);
    statusUpdated = detail::optionalDate(o, "statusUpdated", zone);
    vspNumber = json::optionalString(o, "vspNumber");
    vspName = json::optionalString(o, "vspName");
    description = json::string(o, "description");
    answer = json::optionalString(o, "answer");
    status = claimStatusFromCode(requiredCode(o, "status"));
    // Every kind needs the key present, even the kinds whose type is fixed.
    const QString typeCode = requiredCode(o, "claimType");
    if (keys.claimType)
        claimType = claimTypeFromString(typeCode).value_or(ClaimType::other);
    wasReturnInWork = json::integer(o, "wasReturnInWork", 0);
    zetraIncidentId = json::string(o, "zetra_incident_id");
    returnReason = json::optionalString(o, "returnReason");
    if (keys.fileInfo)
        fileInfo = detail::readFiles(o, "fileInfo");
    if (keys.comments) {
        if (const boost::json::array* list = detail::objectList(o, "comments")) {
            for (const boost::json::value& element : *list)
                comments << ClaimComment::fromJson(detail::elementObject(element), zone);
        }
    }
}

ClaimPtr Claim::fromJson(const boost::json::object& o) {
    return fromJson(o, QTimeZone::systemTimeZone());
}

ClaimPtr Claim::fromJson(const boost::json::object& o, const QTimeZone& zone) {
    // The type alone chooses the kind, which reads the whole record once. A record without a
    // readable type is read as the base claim, which names what is wrong with it.
    const boost::json::value* code = o.if_contains("claimType");
    const ClaimType type = code && code->is_string()
                               ? claimTypeFromString(json::toQString(code->get_string())).value_or(ClaimType::other)
                               : ClaimType::other;
    const auto base = [&o, &zone] {
        auto claim = std::make_shared<Claim>();
        claim->readBase(o, {}, zone);
        return claim;
    };
    switch (type) {
    case ClaimType::workBook:
    case ClaimType::personnelReference:
    case ClaimType::ndfl2:
    case ClaimType::sickLeave182:
    case ClaimType::birthAllowance:
    case ClaimType::childCare:
    case ClaimType::socialProtection:
        return WorkAndSalaryClaim::read(o, zone);
    case ClaimType::workplace8888:
    case ClaimType::officeEquipment8888:
    case ClaimType::telephony8888:
    case ClaimType::dazezNotes8888:
    case ClaimType::learningPortal8888:
    case ClaimType::brightdesk8888:
    case ClaimType::vdi8888:
    case ClaimType::remoteAccess8888:
    case ClaimType::printSettings8888:
    case ClaimType::consultation8888:
        return Request8888Claim::read(o, zone);
    case ClaimType::feedback:
        return FeedbackClaim::read(o, zone);
    case ClaimType::death:
    case ClaimType::childBirth:
        return MatAidClaim::read(o, zone);
    case ClaimType::recruitment:
        return ReqruitmentClaim::read(o, zone);
    case ClaimType::promo:
        return PromoClaim::read(o, zone);
    case ClaimType::payingCard:
        return PayingCardClaim::read(o, zone);
    case ClaimType::trip:
        return TripClaim::read(o, zone);
    case ClaimType::businessCard:
        return BusinessCardClaim::read(o, zone);
    default:
        return base();
    }
}

boost::json::object Claim::toJson() const {
    const BaseKeys keys = baseKeys();
    boost::json::object o;
    o["id"] = id;
    o["created"] = json::fromQString(dates::dateTime2UtcIso8601(created));
    putOptionalDate(o, "statusUpdated", statusUpdated);
    putOptional(o, "vspNumber", vspNumber);
    putOptional(o, "vspName", vspName);
    o["description"] = json::fromQString(description);
    putOptional(o, "answer", answer);
    o["status"] = json::fromQString(claimStatusCode(status));
    if (keys.claimType)
        o["claimType"] = json::fromQString(claimType2Str(claimType));
    o["wasReturnInWork"] = wasReturnInWork;
    o["zetra_incident_id"] = json::fromQString(zetraIncidentId);
    putOptional(o, "returnReason", returnReason);
    if (keys.fileInfo)
        o["fileInfo"] = detail::writeFiles(fileInfo);
    if (keys.comments) {
        boost::json::array list;
        for (const ClaimComment& comment : comments)
            list.push_back(comment.toJson());
        o["comments"] = std::move(list);
    }
    writeOwn(o);
    return o;
}

ClaimPtr Claim::copyWith(ClaimStatus newStatus) const {
    std::shared_ptr<Claim> copy = clone();
    copy->status = newStatus;
    return copy;
}

QString Claim::formattedCreatedDate() const { return created.toString(QStringLiteral("dd.MM.yyyy HH:mm")); }

bool Claim::operator==(const Claim& other) const {
    return id == other.id && status == other.status && answer == other.answer &&
           wasReturnInWork == other.wasReturnInWork && statusUpdated == other.statusUpdated &&
           comments == other.comments;
}

size_t qHash(const Claim& claim, size_t seed) {
    return qHashMulti(seed, claim.id, static_cast<int>(claim.status), claim.answer.value_or(QString()),
                      claim.wasReturnInWork, claim.statusUpdated.value_or(QDateTime()).toMSecsSinceEpoch(),
                      claim.comments.size());
}

std::shared_ptr<WorkAndSalaryClaim> WorkAndSalaryClaim::read(const boost::json::object& o, const QTimeZone& zone) {
    auto c = std::make_shared<WorkAndSalaryClaim>();
    c->readBase(o, {}, zone);
    if (const boost::json::object* point = json::optionalObject(o, "receivingPoint"))
        c->receivingPoint = ClaimReceivingPoint::fromJson(*point);
    c->dateStatusInWork = detail::optionalDate(o, "dateStatusInWork", zone);
    c->amount = detail::optionalInteger(o, "amount");
    if (const boost::json::array* list = json::optionalArray(o, "dataForReference")) {
        for (const boost::json::value& element : *list) {
            const PersonnelRequestRequiredInfo info = fetchRequiredInfo(json::textForm(element));
            if (info != PersonnelRequestRequiredInfo::emptyVal)
                c->dataForReference << info;
        }
    }
    if (const boost::json::value* form = o.if_contains("formReceipt"); form && form->is_string())
        c->formReceipt = recieptFormFromCode(json::toQString(form->as_string()));
    c->year = detail::optionalInteger(o, "year");
    c->dateDismissals = detail::optionalDate(o, "dateDismissals", zone);
    c->fioChild = json::optionalString(o, "fioChild");
    c->dateBirth = detail::optionalDate(o, "dateBirth", zone);
    // The form sends the months as a number, and the service answers with the body it took.
    if (const boost::json::value* period = o.if_contains("period"); period && period->is_int64())
        c->period = QString::number(period->as_int64());
    else
        c->period = json::optionalString(o, "period");
    return c;
}

void WorkAndSalaryClaim::writeOwn(boost::json::object& o) const {
    if (receivingPoint)
        o["receivingPoint"] = receivingPoint->toJson();
    putOptionalDate(o, "dateStatusInWork", dateStatusInWork);
    if (amount)
        o["amount"] = *amount;
    boost::json::array references;
    for (PersonnelRequestRequiredInfo info : dataForReference) {
        if (const std::optional<QString> c = requiredInfoCode(info))
            references.push_back(json::fromQString(*c));
    }
    o["dataForReference"] = std::move(references);
    if (formReceipt)
        o["formReceipt"] = json::fromQString(recieptTypeStatus2String(*formReceipt));
    if (year)
        o["year"] = *year;
    putOptionalDate(o, "dateDismissals", dateDismissals);
    putOptional(o, "fioChild", fioChild);
    if (const std::optional<QString> day = dates::dtToIso8601DateOnly(dateBirth))
        o["dateBirth"] = json::fromQString(*day);
    putOptional(o, "period", period);
}

std::shared_ptr<Request8888Claim> Request8888Claim::read(const boost::json::object& o, const QTimeZone& zone) {
    auto c = std::make_shared<Request8888Claim>();
    c->readBase(o, {}, zone);
    c->subType8888 = json::string(o, "subType8888");
    return c;
}

void Request8888Claim::writeOwn(boost::json::object& o) const { o["subType8888"] = json::fromQString(subType8888); }

std::shared_ptr<FeedbackClaim> FeedbackClaim::read(const boost::json::object& o, const QTimeZone& zone) {
    auto c = std::make_shared<FeedbackClaim>();
    c->readBase(o, c->baseKeys(), zone);
    c->claimType = ClaimType::feedback;
    if (const boost::json::value* topic = o.if_contains("topic"); topic && topic->is_string())
        c->topic = feedbackTypeFromCode(json::toQString(topic->as_string()));
    return c;
}

void FeedbackClaim::writeOwn(boost::json::object& o) const { o["topic"] = json::fromQString(feedbackTypeCode(topic)); }

std::shared_ptr<MatAidClaim> MatAidClaim::read(const boost::json::object& o, const QTimeZone& zone) {
    auto c = std::make_shared<MatAidClaim>();
    c->readBase(o, c->baseKeys(), zone);
    const std::optional<MatAidType> kind = matAidTypeFromCode(json::string(o, "claimType"));
    if (!kind)
        throw json::ReadError("a material aid claim of another type");
    c->matAidType = *kind;
    c->claimType = *kind == MatAidType::childBirth ? ClaimType::childBirth : ClaimType::death;
    c->fio = json::optionalString(o, "fio");
    return c;
}

void MatAidClaim::writeOwn(boost::json::object& o) const {
    o["claimType"] = json::fromQString(matAidTypeCode(matAidType));
    putOptional(o, "fio", fio);
}

std::shared_ptr<ReqruitmentClaim> ReqruitmentClaim::read(const boost::json::object& o, const QTimeZone& zone) {
    auto c = std::make_shared<ReqruitmentClaim>();
    c->readBase(o, c->baseKeys(), zone);
    c->claimType = ClaimType::recruitment;
    c->vacancy = json::string(o, "vacancy");
    c->candidateFunctionality = detail::readTexts(o, "candidateFunctionality");
    c->candidateRequirements = detail::readTexts(o, "candidateRequirements");
    return c;
}

void ReqruitmentClaim::writeOwn(boost::json::object& o) const {
    o["vacancy"] = json::fromQString(vacancy);
    o["candidateFunctionality"] = detail::writeTexts(candidateFunctionality);
    o["candidateRequirements"] = detail::writeTexts(candidateRequirements);
}

std::shared_ptr<PromoClaim> PromoClaim::read(const boost::json::object& o, const QTimeZone& zone) {
    auto c = std::make_shared<PromoClaim>();
    c->readBase(o, c->baseKeys(), zone);
    c->claimType = ClaimType::promo;
    c->promoCategoryType = optionalTableCode<ClaimPromoCategoryType>(o, "promoCategoryType", promoCategoryFromCode, c->unknownCodes);
    c->size = json::string(o, "size");
    c->amount = json::integer(o, "amount", 1);
    return c;
}

void PromoClaim::writeOwn(boost::json::object& o) const {
    putCode(o, "promoCategoryType", promoCategoryType, unknownCodes);
    o["size"] = json::fromQString(size);
    o["amount"] = amount;
}

std::shared_ptr<PayingCardClaim> PayingCardClaim::read(const boost::json::object& o, const QTimeZone& zone) {
    auto c = std::make_shared<PayingCardClaim>();
    c->readBase(o, c->baseKeys(), zone);
    c->claimType = ClaimType::payingCard;
    c->payingCardType = optionalTableCode<ClaimPayingCardType>(o, "payingCardType", payingCardTypeFromCode, c->unknownCodes);
    c->currencyType = optionalTableCode<ClaimPayingCardCurrencyType>(o, "currencyType", currencyTypeFromCode, c->unknownCodes);
    c->payingSystemType =
        optionalTableCode<ClaimPayingCardSystemType>(o, "payingSystemType", payingSystemTypeFromCode,
                                                     c->unknownCodes);
    c->amount = json::integer(o, "amount", 1);
    return c;
}

void PayingCardClaim::writeOwn(boost::json::object& o) const {
    putCode(o, "payingCardType", payingCardType, unknownCodes);
    putCode(o, "currencyType", currencyType, unknownCodes);
    putCode(o, "payingSystemType", payingSystemType, unknownCodes);
    o["amount"] = amount;
}

std::shared_ptr<TripClaim> TripClaim::read(const boost::json::object& o, const QTimeZone& zone) {
    auto c = std::make_shared<TripClaim>();
    c->readBase(o, c->baseKeys(), zone);
    c->claimType = ClaimType::trip;
    c->from = json::string(o, "from");
    c->to = json::string(o, "to");
    c->eventTime = detail::dateOrNow(o, "eventTime", zone);
    c->amount = json::integer(o, "amount", 1);
    return c;
}

void TripClaim::writeOwn(boost::json::object& o) const {
    o["from"] = json::fromQString(from);
    o["to"] = json::fromQString(to);
    o["eventTime"] = json::fromQString(dates::dateTime2UtcIso8601(eventTime));
    o["amount"] = amount;
}

std::shared_ptr<BusinessCardClaim> BusinessCardClaim::read(const boost::json::object& o, const QTimeZone& zone) {
    auto c = std::make_shared<BusinessCardClaim>();
    c->readBase(o, c->baseKeys(), zone);
    c->claimType = ClaimType::businessCard;
    c->address = json::string(o, "address");
    c->fio = json::string(o, "fio");
    c->workPhone = json::string(o, "workPhone");
    c->titleDisplay = json::string(o, "titleDisplay");
    c->email = json::string(o, "email");
    return c;
}

void BusinessCardClaim::writeOwn(boost::json::object& o) const {
    o["address"] = json::fromQString(address);
    o["fio"] = json::fromQString(fio);
    o["workPhone"] = json::fromQString(workPhone);
    o["titleDisplay"] = json::fromQString(titleDisplay);
    o["email"] = json::fromQString(email);
}

} // namespace zanth::claims
