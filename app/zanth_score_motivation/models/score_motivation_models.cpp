/*
 * Turns the service's JSON replies about scores into plain value structs and writes several of
 * them back as JSON. A reply reader takes the root value, insists on an object, fills the envelope
 * and then hands nested objects down to the next type's fromJson. No reader here catches
 * json::ReadError, so one bad value deep in a list ends the whole reply. Nothing is kept between
 * calls: the result holds its own values, and the parsed document is needed only while the reader
 * runs.
 */
#include "score_motivation_models.h"

#include "zanth_common/utils/dates.h"
#include "zanth_common/utils/helpers.h"
#include "zanth_common/utils/json.h"

#include <boost/json/array.hpp>

namespace zanth::score {

namespace {

// `what` goes only into the error text, so callers pass a key or a phrase. The reference points
// into `v` and is good only while the parsed document lives.
const boost::json::object& asObject(const boost::json::value& v, const char* what) {
    if (!v.is_object())
        throw json::ReadError(std::string(what) + " is not an object");
    return v.get_object();
}

// A null pointer, a reply without a body, fails in the same way as a root that is an array or a
// text.
const boost::json::object& requireObject(const boost::json::value* json) {
    if (!json || !json->is_object())
        throw json::ReadError("the reply is not a JSON object");
    return json->get_object();
}

// Tests for absence before reading, because json::integer would turn a missing key into its
// default. A missing "inn" thus gives nullopt, while a sent 0 stays 0.
std::optional<qint64> optionalInteger(const boost::json::object& o, const char* key) {
    if (json::isAbsent(o.if_contains(key)))
        return std::nullopt;
    return json::integer(o, key, 0);
}

// A key that must be a flag when present, read or not.
void checkFlag(const boost::json::object& o, const char* key) {
    (void)json::boolean(o, key, false);
}

// The value is dropped: the call is made only for the throw on a wrong type.
void checkInteger(const boost::json::object& o, const char* key) {
    (void)json::integer(o, key, 0);
}

// Each item must be an object, and the error names the list's key: "data": [{}, 5] throws "data is
// not an object". Without the key the result is an empty list, so a caller that must tell a
// missing list from [] has to test the key itself.
template <typename T, typename Read>
QList<T> readList(const boost::json::object& o, const char* key, Read read) {
    QList<T> out;
    if (const boost::json::array* list = json::optionalArray(o, key)) {
        out.reserve(qsizetype(list->size()));
        for (const boost::json::value& item : *list)
            out << read(asObject(item, key));
    }
    return out;
}

// Writes a missing text as JSON null instead of leaving the key out; an empty text stays "". Both
// arms are spelled as boost::json::value because the conditional needs one common type.
boost::json::value orNull(const std::optional<QString>& text) {
    return text ? boost::json::value(json::fromQString(*text)) : boost::json::value(nullptr);
}

// The same for numbers: 0 is written as 0, and only nullopt becomes null.
boost::json::value orNull(const std::optional<qint64>& number) {
    return number ? boost::json::value(*number) : boost::json::value(nullptr);
}

} // namespace

// Fails in two places: when the key holds no text and when the text does not parse. The result
// keeps the time spec the parser gave it, which isoText looks at when the date is written back.
QDateTime strictDate(const boost::json::object& o, const char* key) {
    const QString text = json::requiredString(o, key);
    const std::optional<QDateTime> parsed = dates::parseIso8601(text);
    if (!parsed)
        throw json::ReadError(std::string("\"") + key + "\" is not an ISO-8601 date");
    return *parsed;
}

// The format carries no zone, so the UTC mark is added by hand. 9:05 on 1 March 2024 gives
// "2024-03-01T09:05:00.000Z" in UTC and the same text without "Z" in local time.
QString isoText(const QDateTime& value) {
    const QString text = value.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    return value.timeSpec() == Qt::UTC ? text + QLatin1Char('Z') : text;
}

// Missing keys fall back instead of failing. The fallbacks for month, personnelNumber,
// positionType and positionExtId repeat the struct's own initialisers, so a change to one of them
// belongs in both places.
MotivationScoreModel MotivationScoreModel::fromJson(const boost::json::object& o) {
    MotivationScoreModel m;
    m.sold = json::integer(o, "sold", 0);
    m.thresholdAchieved = json::boolean(o, "thresholdAchieved", false);
    m.positionThreshold = json::integer(o, "positionThreshold", 0);
    m.motivationRole = json::string(o, "motivationRole");
    m.normKpr = json::integer(o, "normKpr", 0);
    m.scoreKpr = json::integer(o, "scoreKpr", 0);
    m.normOpp = json::integer(o, "normOpp", 0);
    m.scoreOpp = json::integer(o, "scoreOpp", 0);
    // These two flags have no field, yet a value of another type in either still fails the reply.
    checkFlag(o, "resultNormKpr");
    checkFlag(o, "resultNormOpp");
    m.month = json::integer(o, "month", 1);
    m.score = json::integer(o, "score", 0);
    m.lastUpload = dates::str2DateTimeLocal(json::string(o, "lastUpload"));
    m.haveScore = json::boolean(o, "haveScore", false);
    m.haveScoreCurrentQuarter = json::boolean(o, "haveScoreCurrentQuarter", false);
    m.personnelNumber = json::string(o, "personnelNumber", QStringLiteral("000000"));
    m.positionType = json::string(o, "positionType", QStringLiteral("специалист"));
    m.positionExtId = json::string(o, "positionExtId", QStringLiteral("000000"));
    m.currentPosition = json::boolean(o, "currentPosition", false);
    // Has three outcomes: no key leaves nullopt, a known text sets the scheme, and any other text
    // throws. A missing scheme therefore stays distinct from one sent as unknown.
    if (const std::optional<QString> type = json::optionalString(o, "motivationType")) {
        m.motivationType = motivationTypeFromWire(*type);
        // The foreign text is cut to 64 characters to keep the message short whatever the reply
        // holds.
        if (!m.motivationType)
            throw json::ReadError("\"motivationType\": \"" + type->left(64).toStdString() +
                                  "\" is none of SCORE_MSB, RETAIL, UNKNOWN");
    }
    return m;
}

// Uses the list envelope, unlike the other replies here. `data` is a plain list, so a reply
// without "data" and one with [] look the same to the caller.
UserScoreInfoResponse UserScoreInfoResponse::fromJson(const boost::json::value* json) {
    const boost::json::object& o = requireObject(json);
    UserScoreInfoResponse r;
    readListEnvelope(o, r);
    r.data = readList<MotivationScoreModel>(o, "data", &MotivationScoreModel::fromJson);
    return r;
}

// A missing id becomes 0, but a missing name stays nullopt and is written back by toJson as null.
ProductGroup ProductGroup::fromJson(const boost::json::object& o) {
    ProductGroup g;
    g.id = json::integer(o, "id", 0);
    g.name = json::optionalString(o, "name");
    return g;
}

boost::json::object ProductGroup::toJson() const {
    return {{"id", id}, {"name", orNull(name)}};
}

Product Product::fromJson(const boost::json::object& o) {
    Product p;
    p.id = json::integer(o, "id", 0);
    p.name = json::string(o, "name");
    // The group is the one key a product cannot do without: requiredObject throws where the
    // neighbouring reads fall back.
    p.productGroup = ProductGroup::fromJson(json::requiredObject(o, "productGroup"));
    p.productDetailName = json::optionalString(o, "productDetailName");
    return p;
}

boost::json::object Product::toJson() const {
    boost::json::object o;
    o["id"] = id;
    o["name"] = json::fromQString(name);
    o["productGroup"] = productGroup.toJson();
    o["productDetailName"] = orNull(productDetailName);
    return o;
}

ProductDetail ProductDetail::fromJson(const boost::json::object& o) {
    ProductDetail d;
    d.product = Product::fromJson(json::requiredObject(o, "product"));
    // Only a number that was sent replaces the struct's default text, so the field always has
    // something to show.
    if (const std::optional<QString> number = json::optionalString(o, "documentNumber"))
        d.documentNumber = helpers::nullStr2ReadableString(*number);
    d.score = json::integer(o, "score", 0);
    // Absence is allowed but a bad date is not: without the key itemDate stays nullopt, while a
    // text that does not parse throws from strictDate.
    if (!json::isAbsent(o.if_contains("itemDate")))
        d.itemDate = strictDate(o, "itemDate");
    d.inn = optionalInteger(o, "inn");
    d.opp = optionalInteger(o, "opp");
    d.positionType = json::string(o, "positionType", QStringLiteral("отсутствует"));
    return d;
}

// The optional fields become null, but documentNumber and positionType are written as they stand,
// so their default texts come back on a later read as if they had been sent.
boost::json::object ProductDetail::toJson() const {
    boost::json::object o;
    o["product"] = product.toJson();
    o["documentNumber"] = json::fromQString(documentNumber);
    o["score"] = score;
    o["itemDate"] = itemDate ? boost::json::value(json::fromQString(isoText(*itemDate))) : boost::json::value(nullptr);
    o["inn"] = orNull(inn);
    o["opp"] = orNull(opp);
    o["positionType"] = json::fromQString(positionType);
    return o;
}

ScoreMotivationHistory ScoreMotivationHistory::fromJson(const boost::json::object& o) {
    ScoreMotivationHistory h;
    h.score = json::integer(o, "score", 0);
    // Taken from the reply and not compared with the length of `details`, which holds one page: a
    // count of 120 with 20 details is valid.
    h.count = json::integer(o, "count", 0);
    h.sumOpp = json::integer(o, "sumOpp", 0);
    h.sumKpr = json::integer(o, "sumKpr", 0);
    h.details = readList<ProductDetail>(o, "details", &ProductDetail::fromJson);
    return h;
}

boost::json::object ScoreMotivationHistory::toJson() const {
    boost::json::array list;
    for (const ProductDetail& d : details)
        list.push_back(d.toJson());
    boost::json::object o;
    o["score"] = score;
    o["count"] = count;
    o["sumOpp"] = sumOpp;
    o["sumKpr"] = sumKpr;
    // Moved, because the array can hold a full page of nested objects.
    o["details"] = std::move(list);
    return o;
}

ScoreMotivationHistoryResponse ScoreMotivationHistoryResponse::fromJson(const boost::json::value* json) {
    const boost::json::object& o = requireObject(json);
    ScoreMotivationHistoryResponse r;
    readEnvelope(o, r);
    // Without "data" the field stays nullopt, which differs from a history whose totals are all 0.
    if (const boost::json::object* data = json::optionalObject(o, "data"))
        r.data = ScoreMotivationHistory::fromJson(*data);
    r.page = json::integer(o, "page", 0);
    // Checked for its type only; the struct has no field for it.
    checkInteger(o, "totalPages");
    r.total = json::integer(o, "total", 0);
    r.limit = json::integer(o, "limit", 0);
    return r;
}

ProductInfo ProductInfo::fromJson(const boost::json::object& o) {
    ProductInfo p;
    // json::integer and json::boolean would quietly supply 0 and false, and a missing score would
    // pass for a real zero. Presence is therefore tested first; the texts and the date need no
    // such test, as requiredString and strictDate throw by themselves.
    for (const char* key : {"productGroupId", "threshold", "score"}) {
        if (json::isAbsent(o.if_contains(key)))
            throw json::ReadError(std::string("\"") + key + "\" is missing");
    }
    if (json::isAbsent(o.if_contains("thresholdAchieved")))
        throw json::ReadError("\"thresholdAchieved\" is missing");
    p.productGroupId = json::integer(o, "productGroupId", 0);
    p.productGroupName = json::requiredString(o, "productGroupName");
    p.positionType = json::requiredString(o, "positionType");
    p.threshold = json::integer(o, "threshold", 0);
    p.score = json::integer(o, "score", 0);
    p.thresholdAchieved = json::boolean(o, "thresholdAchieved", false);
    p.lastUpload = strictDate(o, "lastUpload");
    return p;
}

// fromJson requires all seven keys, so leaving one out here would make the output unreadable to
// it.
boost::json::object ProductInfo::toJson() const {
    boost::json::object o;
    o["productGroupId"] = productGroupId;
    o["productGroupName"] = json::fromQString(productGroupName);
    o["positionType"] = json::fromQString(positionType);
    o["threshold"] = threshold;
    o["score"] = score;
    o["thresholdAchieved"] = thresholdAchieved;
    o["lastUpload"] = json::fromQString(isoText(lastUpload));
    return o;
}

ProductInfoResponse ProductInfoResponse::fromJson(const boost::json::value* json) {
    const boost::json::object& o = requireObject(json);
    ProductInfoResponse r;
    readEnvelope(o, r);
    // The key is tested first because readList returns an empty list for a missing one. "data": []
    // gives a set but empty list, no "data" gives nullopt.
    if (json::optionalArray(o, "data"))
        r.data = readList<ProductInfo>(o, "data", &ProductInfo::fromJson);
    return r;
}

// Walks years, quarters and months as nested keys: {"2024": {"1": [1, 2]}} becomes the year "2024"
// with quarter 1 holding months 1 and 2. An empty object gives no years.
PossibleDates PossibleDates::fromJson(const boost::json::object& o) {
    PossibleDates dates;
    for (const auto& [yearKey, yearValue] : o) {
        PossibleYear year;
        year.year = json::toQString(yearKey);
        for (const auto& [quarterKey, quarterValue] : asObject(yearValue, "a year of \"possibleDates\"")) {
            bool ok = false;
            // The quarter is a key and so arrives as text. toLongLong returns 0 on failure too, so
            // only `ok` tells a bad key from "0".
            const qint64 number = json::toQString(quarterKey).toLongLong(&ok);
            if (!ok)
                throw json::ReadError("a quarter of \"possibleDates\" is not a whole number");
            if (!quarterValue.is_array())
                throw json::ReadError("the months of a quarter are not a list");
            PossibleQuarter quarter{number, {}};
            for (const boost::json::value& month : quarterValue.get_array()) {
                // A month written as 3.0 is parsed as a double and refused; only 3 passes.
                if (!month.is_int64())
                    throw json::ReadError("a month of \"possibleDates\" is not a whole number");
                quarter.months << PossibleMonth{month.get_int64()};
            }
            year.quarters << quarter;
        }
        dates.years << year;
    }
    return dates;
}

// Compares the text exactly. The pointer leads into `years`, so it is void once the list changes
// or the object is gone; null means the year is not offered.
const PossibleYear* PossibleDates::year(const QString& text) const {
    for (const PossibleYear& y : years) {
        if (y.year == text)
            return &y;
    }
    return nullptr;
}

ScoreMotivationFilters ScoreMotivationFilters::fromJson(const boost::json::object& o) {
    ScoreMotivationFilters f;
    f.from = strictDate(o, "from");
    f.to = strictDate(o, "to");
    // readList would take a missing key for an empty list, so the required array is checked by
    // hand.
    const boost::json::value* groups = o.if_contains("productGroups");
    if (!groups || !groups->is_array())
        throw json::ReadError("\"productGroups\" is missing");
    f.productGroups = readList<ProductGroup>(o, "productGroups", &ProductGroup::fromJson);
    if (const boost::json::array* types = json::optionalArray(o, "positionType")) {
        QList<std::optional<QString>> names;
        for (const boost::json::value& t : *types) {
            // A null entry is kept as nullopt, not skipped, so ["A", null] gives two entries and
            // toJson can write the same list again.
            if (t.is_null())
                names << std::nullopt;
            else if (t.is_string())
                names << json::toQString(t.get_string());
            else
                throw json::ReadError("\"positionType\" holds a value that is not a text");
        }
        f.positionType = names;
    }
    f.possibleDates = PossibleDates::fromJson(json::requiredObject(o, "possibleDates"));
    // As with positionType, the field is set only when the key holds a list, which keeps "not
    // sent" apart from "sent empty".
    if (json::optionalArray(o, "positions"))
        f.positions = readList<UserPosition>(o, "positions", &UserPosition::fromJson);
    return f;
}

boost::json::object ScoreMotivationFilters::toJson() const {
    boost::json::object o;
    o["from"] = json::fromQString(isoText(from));
    o["to"] = json::fromQString(isoText(to));
    boost::json::array groups;
    for (const ProductGroup& g : productGroups)
        groups.push_back(g.toJson());
    o["productGroups"] = std::move(groups);
    // An unset list is written as null and an empty one as [], so fromJson can tell them apart
    // again.
    if (positionType) {
        boost::json::array types;
        for (const std::optional<QString>& t : *positionType)
            types.push_back(orNull(t));
        o["positionType"] = std::move(types);
    } else {
        o["positionType"] = nullptr;
    }
    o["possibleDates"] = boost::json::object();
    if (positions) {
        boost::json::array list;
        for (const UserPosition& p : *positions)
            list.push_back(p.toJson());
        o["positions"] = std::move(list);
    } else {
        o["positions"] = nullptr;
    }
    return o;
}

ScoreMotivationFiltersResponse ScoreMotivationFiltersResponse::fromJson(const boost::json::value* json) {
    const boost::json::object& o = requireObject(json);
    ScoreMotivationFiltersResponse r;
    readEnvelope(o, r);
    if (const boost::json::object* data = json::optionalObject(o, "data"))
        r.data = ScoreMotivationFilters::fromJson(*data);
    return r;
}

} // namespace zanth::score
