/*
 * Reads the insurance replies from JSON into structs and writes them back, and maps each kind of
 * insurance to its title, picture and route text. A response's fromJson first settles what the
 * envelope is, lets the shared readers fill the common fields and then reads data through the
 * element's own fromJson. Absent parts leave defaults or empty optionals, while a value of the
 * wrong kind met in these helpers ends the whole reading with a ReadError.
 */
#include "dms_models.h"

#include "zanth_common/utils/dates.h"
#include "zanth_common/utils/json.h"

namespace zanth::dms {

namespace {

// Boost.JSON stores a number as a double, a signed or an unsigned integer depending on how it was
// written: 1200.5 is a double, 1200 a signed integer, and a whole number above the signed range an
// unsigned one. All three are tried, an absent value gives 0, and a string such as "1200" throws.
double number(const boost::json::object& o, boost::json::string_view key) {
    const boost::json::value* v = json::find(o, key);
    if (json::isAbsent(v))
        return 0;
    if (v->is_double())
        return v->as_double();
    if (v->is_int64())
        return static_cast<double>(v->as_int64());
    if (v->is_uint64())
        return static_cast<double>(v->as_uint64());
    throw json::ReadError(std::string(key) + " is not a number");
}

std::optional<std::int64_t> optionalInteger(const boost::json::object& o, boost::json::string_view key) {
    const boost::json::value* v = json::find(o, key);
    // Tested first because the reader below takes a default: read directly, an absent id would
    // come back as 0 and could not be told from a real 0.
    if (json::isAbsent(v))
        return std::nullopt;
    return json::integer(o, key, 0);
}

// An absent key is passed on as an empty string, so the date parser alone decides what a missing
// date becomes.
QDateTime localDate(const boost::json::object& o, boost::json::string_view key) {
    return dates::str2DateTimeLocal(json::optionalString(o, key).value_or(QString()));
}

// Leaves the key out when there is no value, rather than writing null; a present but empty string
// is still written.
void put(boost::json::object& o, boost::json::string_view key, const std::optional<QString>& value) {
    if (value)
        o[key] = json::fromQString(*value);
}

boost::json::array errorsJson(const QList<BaseResponseError>& errors) {
    boost::json::array out;
    for (const BaseResponseError& e : errors)
        out.push_back(boost::json::object{{"code", json::fromQString(e.code)}, {"message", json::fromQString(e.message)}});
    return out;
}

// The result refers either into the caller's json or to the caller's empty object, so both must
// outlive it; this is why the callers keep empty as a named local. No reply and a JSON null both
// count as an empty envelope, while an array or a string throws.
const boost::json::object& envelope(const boost::json::value* json, const boost::json::object& empty) {
    if (!json || json->is_null())
        return empty;
    if (!json->is_object())
        throw json::ReadError("the reply is not a JSON object");
    return json->as_object();
}

} // namespace

DmsProgram DmsProgram::fromJson(const boost::json::object& o) {
    DmsProgram p;
    p.id = json::integer(o, "id", 0);
    p.name = json::string(o, "name");
    p.cost = number(o, "cost");
    return p;
}

boost::json::object DmsProgram::toJson() const {
    return {{"id", id}, {"name", json::fromQString(name)}, {"cost", cost}};
}

Dms Dms::fromJson(const boost::json::object& o) {
    Dms d;
    d.id = optionalInteger(o, "id");
    d.userPrincipalName = json::optionalString(o, "userPrincipalName");
    d.personnelNumber = json::optionalString(o, "personnelNumber");
    d.startDate = localDate(o, "startDate");
    d.endDate = localDate(o, "endDate");
    d.policyNumber = json::optionalString(o, "policyNumber");
    // Without a programme the field stays empty, and the detail page then shows neither the
    // programme row nor the calculator link.
    if (const boost::json::object* program = json::optionalObject(o, "program"))
        d.dmsProgram = DmsProgram::fromJson(*program);
    d.location = json::optionalString(o, "location");
    d.status = json::optionalString(o, "status");
    return d;
}

boost::json::object Dms::toJson() const {
    boost::json::object o;
    if (id)
        o["id"] = *id;
    put(o, "userPrincipalName", userPrincipalName);
    put(o, "personnelNumber", personnelNumber);
    // The dates are not optional, so they are written without a test, unlike the fields around
    // them. Reading gives local time and writing gives UTC, so the text can differ from the one
    // received.
    o["startDate"] = json::fromQString(dates::dateTime2UtcIso8601(startDate));
    o["endDate"] = json::fromQString(dates::dateTime2UtcIso8601(endDate));
    put(o, "policyNumber", policyNumber);
    if (dmsProgram)
        o["program"] = dmsProgram->toJson();
    put(o, "location", location);
    put(o, "status", status);
    return o;
}

DmsResponse DmsResponse::fromJson(const boost::json::value* json) {
    const boost::json::object empty;
    const boost::json::object& o = envelope(json, empty);
    DmsResponse r;
    // The reply carries a single policy but has the base of a list reply, so the list reader is
    // used here and the plain one for the programmes.
    readListEnvelope(o, r);
    if (const boost::json::object* data = json::optionalObject(o, "data"))
        r.data = Dms::fromJson(*data);
    return r;
}

boost::json::object DmsResponse::toJson() const {
    boost::json::object o{{"success", success}, {"errors", errorsJson(errors)}, {"page", page}, {"total", total},
                          {"limit", limit}};
    if (data)
        o["data"] = data->toJson();
    return o;
}

DmsProgramsResponse DmsProgramsResponse::fromJson(const boost::json::value* json) {
    const boost::json::object empty;
    const boost::json::object& o = envelope(json, empty);
    DmsProgramsResponse r;
    readEnvelope(o, r);
    if (const boost::json::array* list = json::optionalArray(o, "data"))
        for (const boost::json::value& element : *list) {
            // One bad element fails the whole reply, so a caller never gets a silently shortened
            // list; an absent data, by contrast, leaves the list empty.
            if (!element.is_object())
                throw json::ReadError("a programme is not an object");
            r.data << DmsProgram::fromJson(element.as_object());
        }
    return r;
}

boost::json::object DmsProgramsResponse::toJson() const {
    boost::json::array list;
    for (const DmsProgram& p : data)
        list.push_back(p.toJson());
    return {{"success", success}, {"errors", errorsJson(errors)}, {"data", std::move(list)}};
}

QString dmsAndInsuranceTitle(DmsAndInsuranceType type) {
    // There is no default label, so the compiler can warn when a kind is added without a case. The
    // return after the switch serves a value outside the enumerators; the two functions below work
    // the same way.
    switch (type) {
    case DmsAndInsuranceType::dmsPolicy: return QStringLiteral("Полис ДМС");
    case DmsAndInsuranceType::travelInsurance: return QStringLiteral("Полис выезжающих за рубеж");
    case DmsAndInsuranceType::accidentInsurance: return QStringLiteral("Страхование от несчастных случаев");
    case DmsAndInsuranceType::lifeInsurance: return QStringLiteral("Страхование жизни");
    }
    return QString();
}

QString dmsAndInsuranceImage(DmsAndInsuranceType type) {
    // The pictures belong to the common package's assets, not to this feature's.
    const QString folder = QStringLiteral("packages/zanth_common/assets/images/menu/");
    switch (type) {
    case DmsAndInsuranceType::dmsPolicy: return folder + QStringLiteral("dmsPolicy.png");
    case DmsAndInsuranceType::travelInsurance: return folder + QStringLiteral("travelInsurance.png");
    case DmsAndInsuranceType::accidentInsurance: return folder + QStringLiteral("accidentInsurance.png");
    case DmsAndInsuranceType::lifeInsurance: return folder + QStringLiteral("lifeInsurance.png");
    }
    return QString();
}

// The detail page also uses these texts as keys into its resource of fixed texts, so a change here
// has to be made in that resource and in dmsAndInsuranceFromRouteValue too.
QString dmsAndInsuranceRouteValue(DmsAndInsuranceType type) {
    switch (type) {
    case DmsAndInsuranceType::dmsPolicy: return QStringLiteral("dms-policy");
    case DmsAndInsuranceType::travelInsurance: return QStringLiteral("travel-insurance");
    case DmsAndInsuranceType::accidentInsurance: return QStringLiteral("accident-insurance");
    case DmsAndInsuranceType::lifeInsurance: return QStringLiteral("life-insurance");
    }
    return QString();
}

// Travel insurance needs no test of its own, since "travel-insurance" reaches the last return
// together with unknown texts. The comparison minds the case, so "DMS-policy" ends there as well.
DmsAndInsuranceType dmsAndInsuranceFromRouteValue(const QString& value) {
    if (value == QLatin1String("dms-policy"))
        return DmsAndInsuranceType::dmsPolicy;
    if (value == QLatin1String("accident-insurance"))
        return DmsAndInsuranceType::accidentInsurance;
    if (value == QLatin1String("life-insurance"))
        return DmsAndInsuranceType::lifeInsurance;
    return DmsAndInsuranceType::travelInsurance;
}

} // namespace zanth::dms
