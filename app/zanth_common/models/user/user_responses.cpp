#include "user_responses.h"

#include "user_json_support.h"
#include "zanth_common/utils/ext_date_time.h"

#include <QHashFunctions>

#include <cmath>

namespace zanth {

namespace {

const boost::json::object* envelopeObject(const boost::json::value* json) {
    if (!json || json->is_null())
        return nullptr;
    if (!json->is_object())
        throw json::ReadError("the reply is not a JSON object");
    return &json->get_object();
}

template <typename T> QList<T> objectList(const boost::json::array* list, const char* key) {
    QList<T> items;
    if (!list)
        return items;
    items.reserve(static_cast<qsizetype>(list->size()));
    for (const auto& element : *list) {
        if (!element.is_object())
            throw json::ReadError("an element of \"" + std::string(key) + "\" is not an object");
        items.append(T::fromJson(element.get_object()));
    }
    return items;
}

std::optional<std::int64_t> optionalInt64(const boost::json::object& o, boost::json::string_view key) {
    if (json::isAbsent(o.if_contains(key)))
        return std::nullopt;
    return json::integer(o, key, 0);
}

} // namespace

City City::fromJson(const boost::json::object& o) {
    City c;
    c.id = optionalInt64(o, "id");
    c.regionCode = json::optionalString(o, "regionCode");
    c.cityName = json::optionalString(o, "cityName");
    return c;
}

boost::json::object City::toJson() const {
    boost::json::object o;
    if (id)
        o["id"] = *id;
    if (regionCode)
        o["regionCode"] = json::fromQString(*regionCode);
    if (cityName)
        o["cityName"] = json::fromQString(*cityName);
    return o;
}

size_t qHash(const City& c, size_t seed) {
    return qHashMulti(seed, c.id.value_or(0), c.regionCode.value_or(QString()),
                      c.cityName.value_or(QString()));
}

VacationLimit VacationLimit::fromJson(const boost::json::object& o) {
    VacationLimit v;
    v.vacationType = json::string(o, "vacationType");
    v.name = json::string(o, "name");
    v.limit = json::integer(o, "limit", 0);
    return v;
}

UserVacation UserVacation::fromJson(const boost::json::object& o) {
    UserVacation v;
    if (const auto* periods = json::optionalArray(o, "absencePeriods"))
        v.absencePeriods = objectList<AbsencePeriod>(periods, "absencePeriods");
    if (const auto* limits = json::optionalArray(o, "vacationLimits"))
        v.vacationLimits = objectList<VacationLimit>(limits, "vacationLimits");
    v.totalLimit = optionalInt64(o, "totalLimit");
    v.timeUploadData = userjson::localDateOrNone(o, "timeUploadData");
    return v;
}

PayslipPeriod PayslipPeriod::fromJson(const boost::json::object& o) {
    PayslipPeriod p;
    p.periodBeginDate = userjson::localDateOrNone(o, "periodBeginDate");
    p.periodEndDate = userjson::localDateOrNone(o, "periodEndDate");
    return p;
}

boost::json::object PayslipPeriod::toJson() const {
    boost::json::object o;
    if (periodBeginDate)
        o["periodBeginDate"] = json::fromQString(periodBeginDate->toString(QStringLiteral("yyyy-MM-dd")));
    if (periodEndDate)
        o["periodEndDate"] = json::fromQString(periodEndDate->toString(QStringLiteral("yyyy-MM-dd")));
    return o;
}

QString PayslipPeriod::name() const {
    if (!periodBeginDate)
        return {};
    const QString text = ExtDateTime::ruMonthAndYear(*periodBeginDate);
    if (text.isEmpty())
        return text;
    return text.left(1).toUpper() + text.mid(1);
}

PayslipPeriods PayslipPeriods::fromJson(const boost::json::object& o) {
    const auto* list = o.if_contains("rlList");
    if (!list || !list->is_array())
        throw json::ReadError("\"rlList\" is not a list");
    PayslipPeriods p;
    p.rlList = objectList<PayslipPeriod>(&list->get_array(), "rlList");
    return p;
}

UserEntryStatistics UserEntryStatistics::fromJson(const boost::json::object& o) {
    UserEntryStatistics s;
    s.id = json::integer(o, "id", 0);
    s.userPrincipalName = json::optionalString(o, "userPrincipalName");
    s.fio = json::optionalString(o, "fio");
    s.personnelNumber = json::optionalString(o, "personnelNumber");
    s.vsp = json::optionalString(o, "vsp");
    s.ssp = json::optionalString(o, "ssp");
    if (const auto* last = o.if_contains("lastDate"); last && last->is_double()) {
        constexpr double kMaxMs = 8.64e15;
        const double ms = std::floor(last->get_double()) * 1000.0;
        if (std::isfinite(ms) && std::fabs(ms) <= kMaxMs)
            s.lastDate = QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(ms), Qt::LocalTime);
    }
    return s;
}

UserResponse UserResponse::fromJson(const boost::json::value* json) {
    UserResponse r;
    if (const auto* o = envelopeObject(json)) {
        readEnvelope(*o, r);
        if (const auto* data = o->if_contains("data"); !json::isAbsent(data))
            r.data = ZanthUser::fromJson(*data);
    }
    return r;
}

UserListResponse UserListResponse::fromJson(const boost::json::value* json) {
    UserListResponse r;
    if (const auto* o = envelopeObject(json)) {
        readListEnvelope(*o, r);
        if (const auto* list = json::optionalArray(*o, "data")) {
            r.data.reserve(static_cast<qsizetype>(list->size()));
            for (const auto& element : *list)
                r.data.append(ZanthUser::fromJson(element));
        }
    }
    return r;
}

DepartmentsListResponse DepartmentsListResponse::fromJson(const boost::json::value* json) {
    DepartmentsListResponse r;
    if (const auto* o = envelopeObject(json)) {
        readListEnvelope(*o, r);
        r.data = objectList<Department>(json::optionalArray(*o, "data"), "data");
    }
    return r;
}

CitiesResponse CitiesResponse::fromJson(const boost::json::value* json) {
    CitiesResponse r;
    if (const auto* o = envelopeObject(json)) {
        readListEnvelope(*o, r);
        r.data = objectList<City>(json::optionalArray(*o, "data"), "data");
    }
    return r;
}

boost::json::object CitiesResponse::toJson() const {
    boost::json::array errorList;
    for (const auto& e : errors)
        errorList.push_back(boost::json::object{{"code", json::fromQString(e.code)},
                                                {"message", json::fromQString(e.message)}});
    boost::json::array cities;
    for (const auto& c : data)
        cities.push_back(c.toJson());
    return {{"success", success}, {"errors", std::move(errorList)}, {"page", page}, {"total", total},
            {"limit", limit},     {"data", std::move(cities)}};
}

UserVacationResponse UserVacationResponse::fromJson(const boost::json::value* json) {
    UserVacationResponse r;
    if (const auto* o = envelopeObject(json)) {
        readEnvelope(*o, r);
        if (const auto* data = json::optionalObject(*o, "data"))
            r.data = UserVacation::fromJson(*data);
    }
    return r;
}

PayslipPeriodsResponse PayslipPeriodsResponse::fromJson(const boost::json::value* json) {
    PayslipPeriodsResponse r;
    if (const auto* o = envelopeObject(json)) {
        readEnvelope(*o, r);
        if (const auto* data = json::optionalObject(*o, "data"))
            r.data = PayslipPeriods::fromJson(*data);
    }
    return r;
}

UserEntryStatisticsResponse UserEntryStatisticsResponse::fromJson(const boost::json::value* json) {
    UserEntryStatisticsResponse r;
    if (const auto* o = envelopeObject(json)) {
        readEnvelope(*o, r);
        if (const auto* data = json::optionalObject(*o, "data"))
            UserEntryStatistics::fromJson(*data);
    }
    return r;
}

} // namespace zanth
