// The score-motivation service (fixtures/score-motivation/score.json), /lumo-score-motivation/api/v1
// (bearer):
//   GET  /motivation/score/?mode=MONTH   the caller's summary entries, one per scheme and position,
//                                        of the stand's month, loaded yesterday evening
//   POST /motivation/score/history       body {pageInfo {page, size}, fillSummary, productGroups [{id}],
//                                        quarters, years, months, from, to, positions [{positionName}],
//                                        motivationType}: one page of the accruals that pass every given
//                                        filter ("from" and "to" days included), newest first by itemDate
//                                        then id; the selection's totals when fillSummary is true
//   GET  /motivation/filters             the groups, the years, quarters and months that hold accruals,
//                                        and the caller's positions
//   GET  /motivation/products            the threshold of every group for each retail position
// The accruals are dated back from the stand's day, one every "everyDays"; a caller with two retail
// positions has every third accrual under the second one.
//
// Control (/_stand/score-motivation/): PUT summaries/{login} {"entries": [entry, ...]} replaces a
// login's summary (the part before @), DELETE summaries/{login} gives it the fixture's again; GET
// answers the summaries set so.
#include "auth_tokens.h"
#include "endpoint_module.h"
#include "stand.h"

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>

#include <QDate>
#include <QDateTime>

#include <algorithm>
#include <set>
#include <string>

namespace teststand {

namespace {

// Computes score replies on each request from a fixture, the stand's clock and the caller's
// summary entries; accruals are never stored. summaryOf is the base of the four service routes:
// history files its accruals under the retail positions found there, and filters and products list
// positions from it, so replacing a login's summary changes those replies too. The shared state is
// one object holding the summaries set by control and the cached fixture; seed drops it whole.
constexpr std::string_view kBase = "/lumo-score-motivation/api/v1";

std::string text(const boost::json::object& o, std::string_view key, std::string fallback = {}) {
    const boost::json::value* v = o.if_contains(key);
    return v && v->is_string() ? std::string(v->get_string()) : fallback;
}

std::int64_t number(const boost::json::object& o, std::string_view key, std::int64_t fallback = 0) {
    const boost::json::value* v = o.if_contains(key);
    return v && v->is_int64() ? v->get_int64() : fallback;
}

// Creates the slot with an empty "summaries" object, so callers can use that key as an object
// without a check. Adding a key here may move the values, so references to them must be
// short-lived.
boost::json::object& serviceState(Stand& stand) {
    boost::json::value& slot = stand.state()["scoreMotivation"];
    if (!slot.is_object())
        slot = boost::json::object{{"summaries", boost::json::object()}};
    return slot.as_object();
}

// The file is read once and kept in the service's state. One that cannot be read, or is no object,
// is kept as an empty object and not tried again until seed clears the slot.
const boost::json::object& fixture(Stand& stand) {
    static const boost::json::object empty;
    boost::json::value& slot = serviceState(stand)["fixture"];
    if (!slot.is_object()) {
        const auto read = stand.fixtures().readJson("score-motivation/score.json");
        slot = read && read->is_object() ? *read : boost::json::object();
    }
    return slot.is_object() ? slot.get_object() : empty;
}

const boost::json::array& listOf(const boost::json::object& o, std::string_view key) {
    static const boost::json::array none;
    const boost::json::value* v = o.if_contains(key);
    return v && v->is_array() ? v->get_array() : none;
}

std::string userOf(const Request& request, Stand& stand) {
    const auto token = auth::bearerToken(request, stand);
    const std::string login = token ? token->login : std::string();
    return login.substr(0, login.find('@'));
}

std::string iso(const QDateTime& value) {
    return value.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toStdString();
}

// The caller's entries: set by the control route, else the fixture's, else the default.
boost::json::array summaryOf(Stand& stand, const std::string& user) {
    // The result is a copy, so the values filled in below never reach the stored summaries or the
    // fixture, and the control route's GET shows the entries as they were put.
    const boost::json::object& set = serviceState(stand)["summaries"].as_object();
    boost::json::array entries;
    // An empty array set by control still wins over the fixture: the caller then has no entries,
    // rather than the default ones.
    if (const boost::json::value* own = set.if_contains(user); own && own->is_array()) {
        entries = own->get_array();
    } else {
        // fixture() may add its key to the service's state and thereby move "summaries", so set
        // and own must not be used from here on.
        const boost::json::value* all = fixture(stand).if_contains("summaries");
        const boost::json::object none;
        const boost::json::object& summaries = all && all->is_object() ? all->get_object() : none;
        const boost::json::value* mine = summaries.if_contains(user);
        if (!mine || !mine->is_array())
            mine = summaries.if_contains("default");
        if (mine && mine->is_array())
            entries = mine->get_array();
    }
    const QDate today = stand.clock().today();
    const QString lastUpload = QString::fromStdString(iso(stand.clock().at(-1, QTime(21, 30))));
    for (boost::json::value& e : entries) {
        if (!e.is_object())
            continue;
        boost::json::object& entry = e.as_object();
        // A default goes in just where the key is absent: an entry that gives its own month, or
        // even a null, keeps it.
        if (!entry.contains("month"))
            entry["month"] = today.month();
        if (!entry.contains("lastUpload"))
            entry["lastUpload"] = lastUpload.toStdString();
        if (!entry.contains("haveScore"))
            entry["haveScore"] = true;
        if (!entry.contains("haveScoreCurrentQuarter"))
            entry["haveScoreCurrentQuarter"] = true;
    }
    return entries;
}

// Order and duplicates are kept, because the callers go by index: the second position gets every
// third accrual in accrualsOf and the second row of points in products. A retail entry with no
// "positionType" counts as "специалист".
std::vector<std::string> retailPositions(const boost::json::array& entries) {
    std::vector<std::string> out;
    for (const boost::json::value& e : entries) {
        if (e.is_object() && text(e.get_object(), "motivationType") == "RETAIL")
            out.push_back(text(e.get_object(), "positionType", "специалист"));
    }
    return out;
}

// product and group point into the cached fixture, so copies of an Accrual stay good while that
// cache stands but not past a reseed.
struct Accrual {
    std::int64_t id = 0;
    QDateTime date;
    const boost::json::object* product = nullptr;
    // Null when the product's group number is not among the fixture's groups; readers have to
    // check.
    const boost::json::object* group = nullptr;
    std::string position;
    std::int64_t score = 0;
};

std::vector<Accrual> accrualsOf(Stand& stand, const std::string& user) {
    const boost::json::object& f = fixture(stand);
    const boost::json::array& products = listOf(f, "products");
    const boost::json::array& groups = listOf(f, "groups");
    std::vector<std::string> positions = retailPositions(summaryOf(stand, user));
    // A caller without retail entries still gets a history, under this position, while products
    // lists nothing for them.
    if (positions.empty())
        positions.push_back("специалист");
    const std::int64_t count = number(f, "accruals", 0);
    // At least one day apart: a step of 0 would put the accruals on one day, and a negative one
    // would date them ahead of the stand's day.
    const std::int64_t every = std::max<std::int64_t>(1, number(f, "everyDays", 4));
    std::vector<Accrual> out;
    if (products.empty())
        return out;
    for (std::int64_t i = 0; i < count; ++i) {
        // Products are taken in turn: with 5 of them, accrual 7 gets products[2]. Each must be an
        // object, and the list must not be empty, or the modulo would divide by zero.
        const boost::json::object& product = products[std::size_t(i) % products.size()].get_object();
        Accrual a;
        // Ids fall as the dates go back: with 40 accruals the newest is 1040 and the oldest 1001,
        // so ids and dates order them alike.
        a.id = 1000 + count - i;
        // With a step of 4 days, accrual 3 falls 12 days back at 12:03.
        a.date = stand.clock().at(int(-i * every), QTime(12, int(i % 60)));
        a.product = &product;
        for (const boost::json::value& g : groups) {
            if (g.is_object() && number(g.get_object(), "id") == number(product, "group"))
                a.group = &g.get_object();
        }
        // Accruals 2, 5, 8 and so on go to the second position; a third or later position gets
        // none.
        a.position = positions.size() > 1 && i % 3 == 2 ? positions[1] : positions[0];
        a.score = number(product, "score");
        out.push_back(a);
    }
    return out;
}

// Document number and inn follow from the id, so they are stable between requests: id 1040 gives
// "СВ-71040/2026/1800" and 770101040. An accrual without a group shows group id 0 and a null name.
boost::json::object detailJson(const Accrual& a) {
    boost::json::object group{{"id", a.group ? number(*a.group, "id") : 0},
                              {"name", a.group ? boost::json::value(text(*a.group, "name")) : boost::json::value(nullptr)}};
    const boost::json::value* detail = a.product->if_contains("detail");
    boost::json::object product{{"id", number(*a.product, "id")},
                                {"name", text(*a.product, "name")},
                                {"productGroup", std::move(group)},
                                {"productDetailName", detail ? *detail : boost::json::value(nullptr)}};
    return boost::json::object{{"product", std::move(product)},
                               {"documentNumber", "СВ-" + std::to_string(70000 + a.id) + "/2026/1800"},
                               {"score", a.score},
                               {"itemDate", iso(a.date)},
                               {"inn", 770100000 + a.id},
                               {"opp", a.score * 10},
                               {"positionType", a.position}};
}

// An empty result means no filter to history, and elements of another kind are dropped, so a list
// such as ["1"] filters nothing. With objects set, {"id": 3} and a bare 3 both give 3.
std::set<std::int64_t> integers(const boost::json::object& body, std::string_view key, bool objects = false) {
    std::set<std::int64_t> out;
    for (const boost::json::value& v : listOf(body, key)) {
        if (objects && v.is_object())
            out.insert(number(v.get_object(), "id"));
        else if (v.is_int64())
            out.insert(v.get_int64());
    }
    return out;
}

// None means an open bound, for a missing text and for one that does not parse. The day is the one
// written in the text, with no shift to the stand's zone: "2026-03-01T23:30:00Z" gives 1 March.
std::optional<QDate> dayOf(const boost::json::object& body, std::string_view key) {
    const std::string t = text(body, key);
    if (t.empty())
        return std::nullopt;
    const QDateTime parsed = QDateTime::fromString(QString::fromStdString(t), Qt::ISODateWithMs);
    if (!parsed.isValid())
        return std::nullopt;
    return parsed.date();
}

Reply envelope(boost::json::value data, std::int64_t page = 0, std::int64_t total = 0, std::int64_t limit = 0) {
    return Reply::json(200, boost::json::object{{"success", true},
                                                {"errors", boost::json::array()},
                                                {"data", std::move(data)},
                                                {"page", page},
                                                {"total", total},
                                                {"limit", limit}});
}

Reply badBody() {
    return Reply::json(400, boost::json::object{{"success", false},
                                                {"errors", boost::json::array{boost::json::object{
                                                               {"code", "SCORE-E0400"}, {"message", "Некорректный запрос"}}}},
                                                {"data", nullptr}});
}

Reply summary(const Request& request, Stand& stand) {
    return envelope(summaryOf(stand, userOf(request, stand)));
}

// The order is fixed: select, sort, total the whole selection, then cut the page. Totalling after
// the cut would report one page's points as the selection's.
Reply history(const Request& request, Stand& stand) {
    const auto parsed = request.json();
    if (!parsed || !parsed->is_object())
        return badBody();
    const boost::json::object& body = parsed->get_object();
    const boost::json::value* pageInfo = body.if_contains("pageInfo");
    const boost::json::object none;
    const boost::json::object& paging = pageInfo && pageInfo->is_object() ? pageInfo->get_object() : none;
    // Pages count from 0. The size below is held to 1 to 100, and its lower limit also keeps the
    // totalPages division from dividing by zero.
    const std::int64_t page = std::max<std::int64_t>(0, number(paging, "page"));
    const std::int64_t size = std::clamp<std::int64_t>(number(paging, "size", 10), 1, 100);
    const std::set<std::int64_t> groups = integers(body, "productGroups", true);
    const std::set<std::int64_t> quarters = integers(body, "quarters");
    const std::set<std::int64_t> months = integers(body, "months");
    // Years are compared as texts, unlike quarters and months: ["2026"] filters, while [2026]
    // leaves the set empty and so filters nothing.
    std::set<std::string> years;
    for (const boost::json::value& y : listOf(body, "years"))
        if (y.is_string())
            years.insert(std::string(y.get_string()));
    std::set<std::string> positions;
    for (const boost::json::value& p : listOf(body, "positions"))
        if (p.is_object())
            positions.insert(text(p.get_object(), "positionName"));
    const std::optional<QDate> from = dayOf(body, "from");
    const std::optional<QDate> to = dayOf(body, "to");

    std::vector<Accrual> selected;
    // The filters are joined by AND and an empty one passes: quarters [1] with months [5] finds
    // nothing.
    for (const Accrual& a : accrualsOf(stand, userOf(request, stand))) {
        const QDate day = a.date.date();
        if (!groups.empty() && (!a.group || !groups.count(number(*a.group, "id"))))
            continue;
        if (!years.empty() && !years.count(std::to_string(day.year())))
            continue;
        // Quarter from month by integer division: March gives 5 / 3 = 1, April 6 / 3 = 2, December
        // 14 / 3 = 4.
        if (!quarters.empty() && !quarters.count((day.month() + 2) / 3))
            continue;
        if (!months.empty() && !months.count(day.month()))
            continue;
        if (!positions.empty() && !positions.count(a.position))
            continue;
        if ((from && day < *from) || (to && day > *to))
            continue;
        selected.push_back(a);
    }
    // Ids are unique, so the tie-break makes the order total and a row cannot change pages between
    // two equal requests.
    std::sort(selected.begin(), selected.end(), [](const Accrual& a, const Accrual& b) {
        return a.date != b.date ? a.date > b.date : a.id > b.id;
    });
    const bool fillSummary = body.if_contains("fillSummary") && body.at("fillSummary").is_bool() &&
                             body.at("fillSummary").get_bool();
    std::int64_t score = 0;
    std::int64_t opp = 0;
    for (const Accrual& a : selected) {
        score += a.score;
        opp += a.score * 10;
    }
    boost::json::array details;
    // Page 2 of size 10 takes indexes 20 to 29. A page past the end gives empty details, while
    // "total" still tells the selection's size.
    for (std::size_t i = std::size_t(page * size); i < selected.size() && i < std::size_t((page + 1) * size); ++i)
        details.push_back(detailJson(selected[i]));
    const auto total = std::int64_t(selected.size());
    boost::json::object data{{"score", fillSummary ? score : 0},
                             {"count", fillSummary ? total : 0},
                             {"sumOpp", fillSummary ? opp : 0},
                             {"sumKpr", fillSummary ? total / 4 : 0},
                             {"details", std::move(details)}};
    // Pages are rounded up: 21 accruals at 10 a page give 30 / 10 = 3, and an empty selection
    // gives 9 / 10 = 0.
    boost::json::object reply{{"success", true}, {"errors", boost::json::array()}, {"data", std::move(data)},
                              {"page", page},    {"total", total},                 {"limit", size},
                              {"totalPages", (total + size - 1) / size}};
    return Reply::json(200, reply);
}

Reply filters(const Request& request, Stand& stand) {
    const std::string user = userOf(request, stand);
    const boost::json::object& f = fixture(stand);
    boost::json::array groups;
    for (const boost::json::value& g : listOf(f, "groups"))
        if (g.is_object())
            groups.push_back(boost::json::object{{"id", number(g.get_object(), "id")}, {"name", text(g.get_object(), "name")}});
    // Years oldest first, each with its quarters and their months, as the accruals fall.
    std::map<int, std::map<int, std::set<int>>> tree;
    // Begins at today so that a caller without accruals gets a valid "from"; earlier accruals pull
    // it back.
    QDate first = stand.clock().today();
    for (const Accrual& a : accrualsOf(stand, user)) {
        const QDate day = a.date.date();
        tree[day.year()][(day.month() + 2) / 3].insert(day.month());
        first = std::min(first, day);
    }
    boost::json::object dates;
    // A Boost.JSON object keeps the order of insertion, so the sorted maps are what puts the keys
    // in ascending order.
    for (const auto& [year, quarters] : tree) {
        boost::json::object q;
        for (const auto& [quarter, months] : quarters) {
            boost::json::array list;
            for (int m : months)
                list.push_back(m);
            q[std::to_string(quarter)] = std::move(list);
        }
        dates[std::to_string(year)] = std::move(q);
    }
    boost::json::array positions;
    boost::json::array names;
    std::int64_t id = 1;
    // Retail or not, the entries are listed here and numbered from 1; items that are not objects
    // take no number.
    for (const boost::json::value& e : summaryOf(stand, user)) {
        if (!e.is_object())
            continue;
        const boost::json::object& entry = e.get_object();
        positions.push_back(boost::json::object{{"id", id++},
                                                {"positionName", text(entry, "positionType")},
                                                {"extId", text(entry, "positionExtId")},
                                                {"motivationType", text(entry, "motivationType", "UNKNOWN")}});
        names.push_back(boost::json::string(text(entry, "positionType")));
    }
    boost::json::object data{{"from", iso(QDateTime(first, QTime(0, 0)))},
                             {"to", iso(stand.clock().at(0, QTime(23, 59)))},
                             {"productGroups", std::move(groups)},
                             {"positionType", std::move(names)},
                             {"possibleDates", std::move(dates)},
                             {"positions", std::move(positions)}};
    return envelope(std::move(data));
}

Reply products(const Request& request, Stand& stand) {
    const std::string user = userOf(request, stand);
    const boost::json::object& f = fixture(stand);
    // Points of the current month per position, a fixed share of each group's threshold.
    static const std::int64_t shares[][3] = {{1500, 750, 600}, {400, 1100, 150}};
    const std::string lastUpload = iso(stand.clock().at(-1, QTime(21, 30)));
    boost::json::array out;
    std::size_t index = 0;
    for (const std::string& position : retailPositions(summaryOf(stand, user))) {
        std::size_t g = 0;
        for (const boost::json::value& group : listOf(f, "groups")) {
            if (!group.is_object())
                continue;
            const boost::json::object& o = group.get_object();
            const std::int64_t threshold = number(o, "threshold");
            // The points are fixed figures, independent of the accruals in history. The first
            // position reads row 0, later ones share row 1, and groups past the third start the
            // columns again: the second position's second group gets 1100, which reaches a
            // threshold of 1000 but not 1200.
            const std::int64_t score = shares[std::min<std::size_t>(index, 1)][g % 3];
            out.push_back(boost::json::object{{"productGroupId", number(o, "id")},
                                              {"productGroupName", text(o, "name")},
                                              {"positionType", position},
                                              {"threshold", threshold},
                                              {"score", score},
                                              {"thresholdAchieved", score >= threshold},
                                              {"lastUpload", lastUpload}});
            ++g;
        }
        ++index;
    }
    return envelope(std::move(out));
}

Reply controlError(std::string_view reason) {
    return Reply::json(400, boost::json::object{{"error", reason}});
}

// The body must hold "entries" and nothing else. The entries themselves are stored unchecked;
// summaryOf passes over those that are not objects.
Reply setSummary(const Request& request, Stand& stand) {
    const auto parsed = request.json();
    if (!parsed || !parsed->is_object() || parsed->get_object().size() != 1 || !parsed->get_object().contains("entries") ||
        !parsed->get_object().at("entries").is_array())
        return controlError("the body must be {\"entries\": [summary entries]}");
    std::string login = request.params.count("login") ? request.params.at("login") : std::string();
    login = login.substr(0, login.find('@'));
    serviceState(stand)["summaries"].as_object()[login] = parsed->get_object().at("entries");
    return Reply::json(200, boost::json::object{{"login", login}, {"entries", parsed->get_object().at("entries")}});
}

Reply unsetSummary(const Request& request, Stand& stand) {
    std::string login = request.params.count("login") ? request.params.at("login") : std::string();
    login = login.substr(0, login.find('@'));
    serviceState(stand)["summaries"].as_object().erase(login);
    return Reply::noContent();
}

Reply controlState(const Request&, Stand& stand) {
    return Reply::json(200, boost::json::object{{"summaries", serviceState(stand)["summaries"]}});
}

// Drops the cached fixture along with the summaries set by control, so the file is read anew after
// a reseed.
void seed(Stand& stand) {
    stand.state().erase("scoreMotivation");
    serviceState(stand);
}

std::string path(std::string_view tail) {
    return std::string(kBase) + std::string(tail);
}

// The control routes are registered without requireBearer, so a test can call them without a
// token.
void registerRoutes(Stand& stand) {
    stand.addDatedSeed(&seed);
    stand.route("GET", path("/motivation/score/"), auth::requireBearer(&summary));
    stand.route("POST", path("/motivation/score/history"), auth::requireBearer(&history));
    stand.route("GET", path("/motivation/filters"), auth::requireBearer(&filters));
    stand.route("GET", path("/motivation/products"), auth::requireBearer(&products));
    stand.route("GET", "/_stand/score-motivation", &controlState);
    stand.route("PUT", "/_stand/score-motivation/summaries/{login}", &setSummary);
    stand.route("DELETE", "/_stand/score-motivation/summaries/{login}", &unsetSummary);
}

const EndpointModule module("score_motivation", &registerRoutes);

} // namespace

} // namespace teststand
