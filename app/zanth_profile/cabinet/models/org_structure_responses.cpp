/*
 * Turns reply bodies into typed responses: both readers take the envelope first and then "data",
 * leave data unset when either is absent, and throw json::ReadError when either is not an object.
 */
#include "org_structure_responses.h"

namespace zanth::profile {

namespace {

// No body and a JSON null both give nullptr, so the readers return a default response for them.
const boost::json::object* envelopeOf(const boost::json::value* json) {
    if (!json || json->is_null())
        return nullptr;
    if (!json->is_object())
        throw json::ReadError("the reply is not a JSON object");
    return &json->get_object();
}

const boost::json::object* dataObject(const boost::json::object& o) {
    const auto* data = o.if_contains("data");
    if (json::isAbsent(data))
        return nullptr;
    if (!data->is_object())
        throw json::ReadError("\"data\" is not an object");
    return &data->get_object();
}

} // namespace

FiltersDataResponse FiltersDataResponse::fromJson(const boost::json::value* json) {
    FiltersDataResponse r;
    if (const auto* o = envelopeOf(json)) {
        readEnvelope(*o, r);
        if (const auto* data = dataObject(*o))
            r.data = FiltersLists::fromJson(*data);
    }
    return r;
}

AbsenceStatsResponse AbsenceStatsResponse::fromJson(const boost::json::value* json) {
    AbsenceStatsResponse r;
    if (const auto* o = envelopeOf(json)) {
        readEnvelope(*o, r);
        if (const auto* data = dataObject(*o))
            r.data = AbsenceStats::fromJson(*data);
    }
    return r;
}

std::optional<QString> toIsoDate(const std::optional<QDateTime>& date) {
    // An optional can hold an invalid QDateTime, whose text would be empty, so both cases give
    // none.
    if (!date || !date->isValid())
        return std::nullopt;
    return date->date().toString(QStringLiteral("yyyy-MM-dd"));
}

} // namespace zanth::profile
