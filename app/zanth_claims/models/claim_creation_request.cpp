#include "claim_creation_request.h"

#include "claim_json.h"

#include "zanth_common/utils/dates.h"
#include "zanth_common/utils/json.h"

namespace zanth::claims {

namespace {

boost::json::value textOrNull(const std::optional<QString>& text) {
    return text ? boost::json::value(json::fromQString(*text)) : boost::json::value(nullptr);
}

} // namespace

boost::json::object ClaimCreationRequest::head(bool withId) const {
    boost::json::object o{{"claimType", json::fromQString(claimType2Str(claimType))}};
    if (vspNumber)
        o["vspNumber"] = json::fromQString(*vspNumber);
    if (description)
        o["description"] = json::fromQString(*description);
    if (withId && id)
        o["id"] = *id;
    return o;
}

boost::json::object ClaimCreationRequest::toJson() const {
    boost::json::object o = head(true);
    o["hasFiles"] = hasFiles;
    return o;
}

boost::json::object MAidsClaimCreationRequest::toJson() const {
    boost::json::object o{{"claimType", json::fromQString(claimType2Str(claimType))}};
    if (id)
        o["id"] = *id;
    o["hasFiles"] = hasFiles;
    return o;
}

boost::json::object FeedbackClaimCreationRequest::toJson() const {
    boost::json::object o = ClaimCreationRequest::toJson();
    o["topic"] = json::fromQString(feedbackTypeCode(topic));
    return o;
}

boost::json::object Request8888CardClaimCreationRequest::toJson() const {
    boost::json::object o = ClaimCreationRequest::toJson();
    o["subType8888"] = json::fromQString(subType8888);
    o["title"] = json::fromQString(title);
    if (claimType == ClaimType::brightdesk8888)
        o["topic"] = "ERROR";
    return o;
}

boost::json::object PassBlockingClaimCreationRequest::toJson() const {
    boost::json::object o = head(true);
    o["subTypePassBlocking"] = json::fromQString(passBlockingTypeCode(subType));
    return o;
}

boost::json::object WorkAndSalaryClaimCreationRequest::toJson() const {
    boost::json::object o = head(true);
    if (dataForReference) {
        boost::json::array codes;
        for (PersonnelRequestRequiredInfo info : *dataForReference) {
            if (const std::optional<QString> c = requiredInfoCode(info))
                codes.push_back(json::fromQString(*c));
        }
        o["dataForReference"] = std::move(codes);
    }
    if (amount)
        o["amount"] = *amount;
    if (formReceipt)
        o["formReceipt"] = json::fromQString(recieptTypeStatus2String(*formReceipt));
    if (receivingPoint)
        o["receivingPoint"] = receivingPoint->toJson();
    if (period)
        o["period"] = *period;
    if (year)
        o["year"] = *year;
    if (dateDismissals)
        o["dateDismissals"] = json::fromQString(dates::dateTime2UtcIso8601(*dateDismissals));
    if (fioChild)
        o["fioChild"] = json::fromQString(*fioChild);
    if (const std::optional<QString> day = dates::dtToIso8601DateOnly(dateBirth))
        o["dateBirth"] = json::fromQString(*day);
    return o;
}

boost::json::object TripClaimCreationRequest::toJson() const {
    boost::json::object o = head(false);
    o["from"] = json::fromQString(from);
    o["to"] = json::fromQString(to);
    o["amount"] = amount;
    if (eventTime)
        o["eventTime"] = json::fromQString(dates::dateTime2UtcIso8601(*eventTime));
    return o;
}

boost::json::object PromoClaimCreationRequest::toJson() const {
    boost::json::object o = head(false);
    o["promoCategoryType"] = json::fromQString(promoCategoryType);
    if (size)
        o["size"] = json::fromQString(*size);
    o["amount"] = amount;
    return o;
}

boost::json::object BusinessCardClaimCreationRequest::toJson() const {
    boost::json::object o = head(false);
    o["address"] = json::fromQString(address);
    return o;
}

boost::json::object PayingCardClaimCreationRequest::toJson() const {
    boost::json::object o = head(false);
    o["payingCardType"] = textOrNull(payingCardType);
    o["currencyType"] = textOrNull(currencyType);
    o["payingSystemType"] = textOrNull(payingSystemType);
    o["amount"] = amount;
    return o;
}

boost::json::object ReqruitmentClaimCreationRequest::toJson() const {
    boost::json::object o = head(false);
    o["vacancy"] = textOrNull(vacancy);
    o["candidateFunctionality"] = detail::writeTexts(candidateFunctionality);
    o["candidateRequirements"] = detail::writeTexts(candidateRequirements);
    return o;
}

ClaimCreationResponse ClaimCreationResponse::fromJson(const boost::json::value* value) {
    ClaimCreationResponse r;
    if (!value || value->is_null())
        return r;
    if (!value->is_object())
        throw json::ReadError("the reply is no object");
    const boost::json::object& o = value->as_object();
    readEnvelope(o, r);
    if (const boost::json::object* data = json::optionalObject(o, "data"))
        r.data = Claim::fromJson(*data);
    return r;
}

boost::json::object ClaimCreationResponse::toJson() const {
    boost::json::array list;
    for (const BaseResponseError& e : errors)
        list.push_back({{"code", json::fromQString(e.code)}, {"message", json::fromQString(e.message)}});
    boost::json::object o{{"success", success}, {"errors", std::move(list)}};
    if (data)
        o["data"] = data->toJson();
    return o;
}

} // namespace zanth::claims
