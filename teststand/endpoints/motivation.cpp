// The points-motivation service (fixtures/motivation/motivation.json), /lumo-nm/api/v1 (bearer). Replies
// are envelopes {"success", "errors", "data"}; lists add "page", "total" and "limit" and take their page
// from "paramPage" {"pageInfo": {"page", "size", "sort"}} ("pageInfo" at the top for the campaigns).
//   POST /campaign/list              body {type: [codes]?, pageInfo}: the campaigns of those types; the
//                                    sort by "dDateCompletion" puts the latest deadline first
//   GET  /campaign/{id}
//   POST /task/listByCampaign        body {idCampaign, paramPage}; .../listByCampaignAndCategory adds
//                                    "categoryType"
//   GET  /task/{id}, GET /task/statuses (the four category codes)
//   POST /taskExecution/list         body {filter: {taskExecution: {type: "MY", statuses?, taskId?}},
//                                    paramPage}: the caller's reports, newest first
//   GET  /taskExecution/statuses     the eight report statuses
//   POST /taskExecution, /taskExecution/update: a new report or its change, a DRAFT while "hasFiles"
//                                    says files follow, else NEW
//   POST /taskExecution/files-scan   body {taskExecutionId: "n"}: VERIFICATION; the knob decides the next
//                                    read: pending (stays), clean (NEW) or infected (VERIFICATION_FAILED,
//                                    its files REJECT). A report lists the storage's "completedTask" files
//                                    kept under its id
//   POST /taskExecution/delete       body {id}: only the caller's DRAFT or VERIFICATION_FAILED report
//   POST /market/list                body {paramPage}: the shop's entries, 8 a page as asked
//   GET  /product/{id}
//   POST /order/list                 body {orderType: "MY", orderStatuses?, paramPage}: newest change first
//   GET  /order/{id}, GET /order/statuses
//   POST /order                      body {product: {id}}: debits the wallet by the price; a product
//                                    limited to campaigns ("NMM-E0003"), a balance below the price
//                                    ("NMM-E0001") or an unknown product ("NMM-E0002") is refused
//   GET  /wallet, GET /rating
//   POST /rating/list                body {type: "CAMPAIGN", campaignId, paramPage}: a competition's 25
//                                    directory employees by place with their points
//   POST /wallet/history             body {historyType?, filter?, dateRange {start?, end?}?, paramPage}:
//                                    one object {statistics {incomeAmount, spendingAmount}, history}
//                                    of the operations that pass, newest first
// Every user's wallet holds 1250 available points; ivan.petrov also has about 40 operations over four
// months, six orders over the four statuses and 24 reports, three in every status. A user's data is made at
// their first request and dated from the stand's clock.
//
// Control (/_stand/motivation/): GET answers the users' wallets and orders; PUT campaigns
// {"campaigns": [campaign, ...]} or {"count": n} (n plain campaigns) replaces the campaigns, DELETE
// campaigns gives the fixture's back; PUT users/{login}/wallet {"totalAvailable"?, "totalEarned"?}
// sets a wallet (the login before @); PUT scan {"outcome": "pending" | "clean" | "infected"}; PUT
// users/{login}/executions/{id} {"status", "rejectionReason"?} moves a report on. ivan.petrov's newest
// draft holds the stored picture 9200.
#include "auth_tokens.h"
#include "endpoint_module.h"
#include "stand.h"

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>

#include <QDateTime>
#include <QString>

#include <algorithm>
#include <string>
#include <vector>

namespace teststand {

namespace {

constexpr std::string_view kBase = "/lumo-nm/api/v1";
// Both the available and the earned total of a new wallet start from this number; fillHistory
// later raises the earned one by what its operations add.
constexpr std::int64_t kStartBalance = 1250;

// Returns the string under key, or the fallback when the key is absent or holds another JSON type.
// A number sent where text is expected therefore reads as absent, and the handlers need no type
// checks of their own.
std::string text(const boost::json::object& o, std::string_view key, std::string fallback = {}) {
    const boost::json::value* v = o.if_contains(key);
    return v && v->is_string() ? std::string(v->get_string()) : fallback;
}

// Accepts a signed 64-bit JSON integer and nothing else: 10 is read, while 10.0 (a double) and
// "10" (a string) give the fallback. An object without the key reads as 0 unless the caller passes
// another fallback, which is why several lookups pass -1.
std::int64_t number(const boost::json::object& o, std::string_view key, std::int64_t fallback = 0) {
    const boost::json::value* v = o.if_contains(key);
    return v && v->is_int64() ? v->get_int64() : fallback;
}

// A missing or mistyped list comes back as one shared empty array, so callers can loop over the
// result directly. The reference points into o, or at the static, and so lasts no longer than o
// does.
const boost::json::array& listOf(const boost::json::object& o, std::string_view key) {
    static const boost::json::array none;
    const boost::json::value* v = o.if_contains(key);
    return v && v->is_array() ? v->get_array() : none;
}

// Takes the pointer that if_contains returns, null included, so that nested lookups can be chained
// without checks: a missing outer object turns into an empty one, whose own lookups then find
// nothing.
const boost::json::object& objectOf(const boost::json::value* v) {
    static const boost::json::object none;
    return v && v->is_object() ? v->get_object() : none;
}

// Writes the moment in UTC with whole seconds, as in 2024-05-01T15:00:00Z. Because the texts share
// one zone and one width, comparing them as strings orders them by time; the sorts over
// "dDateCompletion", "editDate" and "date" depend on that.
std::string iso(const QDateTime& value) {
    return value.toUTC().toString(Qt::ISODate).toStdString();
}

// Text that isn't an ISO date gives an invalid QDateTime rather than an error; walletHistory
// checks isValid and treats such a bound as not given.
QDateTime parseIso(std::string_view text) {
    return QDateTime::fromString(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())), Qt::ISODate);
}

Reply envelope(boost::json::value data) {
    return Reply::json(200, boost::json::object{{"success", true}, {"errors", boost::json::array()}, {"data", std::move(data)}});
}

// A refusal by the service's rules still travels with HTTP 200; the client has to look at
// "success" and the code in "errors". Bodies that can't be used at all go through badBody, with
// HTTP 400.
Reply refused(std::string_view code, std::string_view message) {
    return Reply::json(200, boost::json::object{{"success", false},
                                                {"errors", boost::json::array{boost::json::object{{"code", code}, {"message", message}}}},
                                                {"data", nullptr}});
}

Reply missing(std::string_view what) {
    return refused("NMM-E0002", std::string(what) + " not found");
}

// The defaults match the fallbacks in pagingOf; pages count from 0.
struct Paging {
    std::int64_t page = 0;
    std::int64_t size = 10;
};

// The holder is the object that contains "pageInfo": the body itself for the campaigns, its
// "paramPage" for the other lists. Without "pageInfo" the result is page 0 of size 10.
Paging pagingOf(const boost::json::object& holder) {
    const boost::json::object& info = objectOf(holder.if_contains("pageInfo"));
    Paging p;
    p.page = std::max<std::int64_t>(0, number(info, "page", 0));
    // Out-of-range values are pulled into range instead of being refused: a size of 0 becomes 1, a
    // size of 5000 becomes 1000, and a negative page above became 0. The lower limit of 1 keeps a
    // page from being empty by request.
    p.size = std::clamp<std::int64_t>(number(info, "size", 10), 1, 1000);
    return p;
}

// Cuts one page out of the full, already filtered and sorted list. With 20 entries, page 1 and
// size 8 it copies entries 8 to 15; page 3 starts at 24 and gives an empty "data" with success.
// "total" is the length of the whole list, not of the page.
Reply listEnvelope(const boost::json::array& all, Paging paging) {
    boost::json::array page;
    const std::int64_t first = paging.page * paging.size;
    for (std::int64_t i = first; i < first + paging.size && i < static_cast<std::int64_t>(all.size()); ++i)
        page.push_back(all[static_cast<std::size_t>(i)]);
    return Reply::json(200, boost::json::object{{"success", true},
                                                {"errors", boost::json::array()},
                                                {"data", std::move(page)},
                                                {"page", paging.page},
                                                {"total", static_cast<std::int64_t>(all.size())},
                                                {"limit", paging.size}});
}

// The root of what this service remembers between requests: "users", "nextId", the cached
// "fixture", and, once set by the control routes, "campaigns" and "scanOutcome". It is made on
// first use, so callers needn't care whether seed has run. Adding a key to it can move its values,
// so look up a reference to a direct member again after a call that may add one.
boost::json::object& serviceState(Stand& stand) {
    boost::json::value& slot = stand.state()["motivation"];
    if (!slot.is_object())
        slot = boost::json::object{{"users", boost::json::object()}, {"nextId", 5000}};
    return slot.as_object();
}

// Reads the fixture once and keeps it in the service's state, so later calls return the same
// object and pointers from taskById or productById stay usable through a request. The first call
// adds the "fixture" key and thereby grows the state.
const boost::json::object& fixture(Stand& stand) {
    boost::json::value& slot = serviceState(stand)["fixture"];
    if (!slot.is_object()) {
        const auto read = stand.fixtures().readJson("motivation/motivation.json");
        // An unreadable fixture, or one that isn't an object, is cached as an empty object: lists
        // then come out empty and lookups find nothing, and the file isn't tried again until seed
        // clears the state.
        slot = read && read->is_object() ? *read : boost::json::object();
    }
    return slot.get_object();
}

// One counter serves reports, orders and wallet operations alike, so their new ids don't overlap.
// In a fresh state the first order takes 5000 and its wallet operation 5001.
std::int64_t nextId(Stand& stand) {
    boost::json::object& state = serviceState(stand);
    const std::int64_t id = number(state, "nextId", 5000);
    state["nextId"] = id + 1;
    return id;
}

// Gives an empty login when the request has no valid token. The service's own routes are wrapped
// in requireBearer, so their handlers call this without checking for that case.
std::string loginOf(const Request& request, Stand& stand) {
    const auto token = auth::bearerToken(request, stand);
    return token ? token->login : std::string();
}

// The key under which a user's state is kept: the login up to '@'. Without an '@', find returns
// npos and substr keeps the whole text, so a bare login and a full one lead to the same user.
std::string userOf(const std::string& login) {
    return login.substr(0, login.find('@'));
}

// Turns a fixture's date text into an ISO moment through the stand's clock. No value, a value that
// isn't a string and a text the clock can't resolve all give nullopt, and the callers then leave
// the output field out.
std::optional<std::string> dated(Stand& stand, const boost::json::object& o, std::string_view key) {
    const std::string when = text(o, key);
    if (when.empty())
        return std::nullopt;
    // A deadline names its day; the service keeps it as that day's evening.
    const auto resolved = stand.clock().resolve(when);
    if (!resolved)
        return std::nullopt;
    // The time is 18:00 in the stand's zone, but iso writes UTC: in a zone three hours ahead the
    // text says 15:00:00Z.
    return iso(QDateTime(resolved->date(), QTime(18, 0), stand.clock().zone()));
}

// Builds the client's view of a stored campaign. Fields are copied as they stand except the
// fixture's own "deadline" and "color"; the deadline comes back resolved as "dDateCompletion". It
// is computed on each call, so the dates follow the stand's clock.
boost::json::object campaignJson(Stand& stand, const boost::json::object& c) {
    boost::json::object out;
    for (const auto& entry : c)
        if (entry.key() != "deadline" && entry.key() != "color")
            out[entry.key()] = entry.value();
    if (const auto deadline = dated(stand, c, "deadline"))
        out["dDateCompletion"] = *deadline;
    // A campaign that names no files still gets an empty list, while one that brings its own
    // "filesInfo" keeps it.
    if (!out.contains("filesInfo"))
        out["filesInfo"] = boost::json::array();
    out["dCreatedDate"] = iso(stand.clock().at(-60, QTime(9, 0)));
    return out;
}

// The set in force: the list stored by setCampaigns if there is one, otherwise the fixture's. An
// empty stored list counts as a set too, so a stand can be told to have no campaigns at all.
const boost::json::array& campaignsOf(Stand& stand) {
    const boost::json::value* set = serviceState(stand).if_contains("campaigns");
    if (set && set->is_array())
        return set->get_array();
    return listOf(fixture(stand), "campaigns");
}

// Searches the set in force, so after setCampaigns the fixture's ids may no longer be found. The
// result points into the service's state and mustn't be kept past a change of the campaigns; null
// means no such id.
const boost::json::object* campaignById(Stand& stand, std::int64_t id) {
    for (const boost::json::value& c : campaignsOf(stand))
        if (c.is_object() && number(c.get_object(), "id") == id)
            return &c.get_object();
    return nullptr;
}

// The client's view of a fixture task, made like campaignJson: fields are copied, and "deadline"
// is replaced by a resolved "dEndDate". A "taskType" in the fixture wins over the default.
boost::json::object taskJson(Stand& stand, const boost::json::object& t) {
    boost::json::object out;
    for (const auto& entry : t)
        if (entry.key() != "deadline")
            out[entry.key()] = entry.value();
    if (!out.contains("taskType"))
        out["taskType"] = "DEFAULT_TASK";
    out["publishStatus"] = "publish";
    if (const auto deadline = dated(stand, t, "deadline"))
        out["dEndDate"] = *deadline;
    // The quiz is copied before its date is changed, so the cached fixture keeps the original text
    // and can be resolved again at the next request.
    if (const boost::json::value* quiz = t.if_contains("quiz"); quiz && quiz->is_object()) {
        boost::json::object q = quiz->get_object();
        if (const auto end = dated(stand, q, "endDate"))
            q["endDate"] = *end;
        else
            q.erase("endDate");
        out["quiz"] = std::move(q);
    }
    return out;
}

// Tasks come from the fixture alone; replacing the campaigns leaves them in place, so a task may
// name a campaign that campaignById no longer finds.
const boost::json::object* taskById(Stand& stand, std::int64_t id) {
    for (const boost::json::value& t : listOf(fixture(stand), "tasks"))
        if (t.is_object() && number(t.get_object(), "id") == id)
            return &t.get_object();
    return nullptr;
}

boost::json::object pictureJson(std::int64_t fileId) {
    return {{"id", fileId}, {"systemId", "lumo-nm"}, {"objType", "product"},
            {"filename", "product-" + std::to_string(fileId) + ".png"}, {"fileType", "png"}, {"fileStatus", "DONE"}};
}

// The client's view of a fixture product, used by the shop, the product page and each order.
// Stored campaign ids are expanded into full campaigns, and ids missing from the set in force are
// dropped, so replacing the campaigns also changes what a product shows.
boost::json::object productJson(Stand& stand, const boost::json::object& p) {
    boost::json::array campaigns;
    for (const boost::json::value& id : listOf(p, "selectedCampaigns"))
        if (id.is_int64())
            if (const boost::json::object* c = campaignById(stand, id.get_int64()))
                campaigns.push_back(campaignJson(stand, *c));
    boost::json::object out{{"id", number(p, "id")},
                            {"number", number(p, "id")},
                            {"name", text(p, "name")},
                            {"price", number(p, "price")},
                            {"isUnavailable", p.contains("available") && !p.at("available").as_bool()},
                            {"selectedCampaigns", std::move(campaigns)}};
    // These texts are optional: a product without one lacks the field altogether instead of
    // carrying an empty string.
    for (const char* key : {"description", "characteristics", "termsOfReceipt"})
        if (p.contains(key))
            out[key] = p.at(key);
    out["createDate"] = iso(stand.clock().at(-90, QTime(12, 0)));
    boost::json::array files;
    // A missing "file" reads as 0, which here means no picture, so no entry is made for it.
    if (const std::int64_t file = number(p, "file"))
        files.push_back(pictureJson(file));
    // A product of several pictures lists the rest after its first.
    for (const boost::json::value& more : listOf(p, "moreFiles"))
        if (more.is_int64())
            files.push_back(pictureJson(more.get_int64()));
    out["filesInfo"] = std::move(files);
    out["isViewed"] = false;
    out["isFavorite"] = false;
    out["isLiked"] = false;
    out["viewsCount"] = 0;
    out["likesCount"] = 0;
    out["shareCount"] = 0;
    return out;
}

const boost::json::object* productById(Stand& stand, std::int64_t id) {
    for (const boost::json::value& p : listOf(fixture(stand), "products"))
        if (p.is_object() && number(p.get_object(), "id") == id)
            return &p.get_object();
    return nullptr;
}

// Who placed an order, as the directory knows them: names, e-mail and mobile phone. A login the
// directory lacks is still named by its login and mail address.
boost::json::object authorJson(Stand& stand, const std::string& login) {
    // Starts with values derived from the login alone; the directory's fields overwrite "guid" and
    // "email" below when the person is found.
    boost::json::object author{{"guid", userOf(login)}, {"upn", login}, {"userPrincipalName", login}, {"email", login}};
    const std::optional<boost::json::value> directory = stand.fixtures().readJson("user-service/employees.json");
    const boost::json::object* people = directory ? directory->if_object() : nullptr;
    // Both sides are lowered before the comparison, so a login typed in another case still finds
    // its directory entry.
    const QString wanted = QString::fromStdString(login).toLower();
    for (const boost::json::value& e : people ? listOf(*people, "employees") : boost::json::array()) {
        if (!e.is_object() || QString::fromStdString(text(e.get_object(), "userPrincipalName")).toLower() != wanted)
            continue;
        const boost::json::object& person = e.get_object();
        for (const char* key : {"guid", "firstName", "lastName", "middleName", "email", "mobilePhone"})
            if (!text(person, key).empty())
                author[key] = text(person, key);
        break;
    }
    return author;
}

// The steps must be given oldest first and there must be at least one, since the first dates the
// creation and the last the latest change. The product and author are stored as a snapshot: later
// changes of the campaigns or the directory don't reach an order already made.
boost::json::object orderJson(Stand& stand, std::int64_t id, const boost::json::object& product,
                              const std::vector<std::pair<std::string, QDateTime>>& steps, const std::string& login) {
    boost::json::array history;
    // History ids are the order's id times ten plus a running digit, which keeps them apart
    // between orders of up to ten steps. Order 902 with the steps NEW and REJECT gets 9020 for
    // REJECT and 9021 for NEW.
    std::int64_t historyId = id * 10;
    // Newest first: the first entry is the order's status.
    for (auto it = steps.rbegin(); it != steps.rend(); ++it)
        history.push_back(boost::json::object{{"id", historyId++}, {"date", iso(it->second)}, {"status", it->first}});
    return {{"id", id},
            {"product", productJson(stand, product)},
            {"author", authorJson(stand, login)},
            {"orderHistories", std::move(history)},
            {"createDate", iso(steps.front().second)},
            {"editDate", iso(steps.back().second)}};
}

// Builds a report in the given status, with its task and campaign copied in as they are now. A
// task id the fixture lacks gives a report without "task" and "campaign" and with no points;
// executionCreate rules that out by checking the task first.
boost::json::object executionJson(Stand& stand, std::int64_t id, const std::string& status, std::int64_t taskId,
                                  const QDateTime& at) {
    const boost::json::object* task = taskById(stand, taskId);
    boost::json::object out{{"id", id}, {"status", status}};
    if (task) {
        out["task"] = taskJson(stand, *task);
        if (const boost::json::object* c = campaignById(stand, number(*task, "campaignId")))
            out["campaign"] = campaignJson(stand, *c);
    }
    out["dReceiptDate"] = iso(at);
    out["sReport"] = "Отчёт о выполнении";
    out["sLink"] = "";
    // Only the two finished statuses carry points, and the number is the task's "lPrice".
    // setExecutionStatus repeats this rule when it moves a report into one of them.
    out["numberCreditedBagels"] =
        status == "POINTS_AWARDED" || status == "COMPETITION_TASK_COMPLETED" ? (task ? number(*task, "lPrice") : 0) : 0;
    if (status == "REJECT")
        out["rejectionReason"] = "Нет фотографии с тренировки";
    // The key exists from the start, because settleScans later takes "filesInfo" as an array
    // without asking.
    out["filesInfo"] = boost::json::array();
    return out;
}

// The award is passed as a positive number whatever the type; whether it counts as income,
// spending or neither is decided by walletHistory from "historyType".
boost::json::object operationJson(std::int64_t id, const std::string& type, const QDateTime& at, std::int64_t award,
                                  const std::string& title, boost::json::object context) {
    boost::json::object out{{"id", id}, {"historyType", type}, {"date", iso(at)}, {"award", award}, {"title", title}};
    // The context is what the operation refers to, such as "order", "taskExecution" or "badge".
    // Its entries land beside the operation's own fields, and one with the same name would replace
    // that field.
    for (auto& entry : context)
        out[entry.key()] = std::move(entry.value());
    return out;
}

// ivan.petrov's history: orders over the four statuses, a report in every status and about forty
// operations over four months.
void fillHistory(Stand& stand, boost::json::object& user, const std::string& login) {
    // Works on a user object that isn't in the service's state yet, so loading the fixture during
    // this function can't move it. Its "wallet" must already be there, as the last step writes
    // into it.
    const StandClock& clock = stand.clock();
    boost::json::array orders;
    const struct {
        std::int64_t product;
        std::vector<std::string> steps;
        int daysAgo;
    } placed[] = {
        {2, {"NEW"}, 1},
        {5, {"NEW"}, 3},
        {3, {"NEW", "REJECT"}, 9},
        {4, {"NEW", "AWAITING_DELIVERY"}, 14},
        {7, {"NEW", "AWAITING_DELIVERY", "DELIVERED"}, 30},
        {12, {"NEW", "AWAITING_DELIVERY", "DELIVERED"}, 60},
    };
    std::int64_t orderId = 900;
    for (const auto& o : placed) {
        const boost::json::object* product = productById(stand, o.product);
        // An order whose product the fixture lacks is left out and uses up no id, so the order ids
        // stay consecutive.
        if (!product)
            continue;
        std::vector<std::pair<std::string, QDateTime>> steps;
        int day = -o.daysAgo;
        for (const std::string& s : o.steps) {
            steps.push_back({s, clock.at(day, QTime(11, 15))});
            // Each further step comes two days after the one before. The order for product 7 is
            // NEW 30 days ago, AWAITING_DELIVERY 28 days ago and DELIVERED 26 days ago, so its
            // latest change is 26 days old.
            day += 2;
        }
        orders.push_back(orderJson(stand, orderId++, *product, steps, login));
    }
    user["orders"] = std::move(orders);

    boost::json::array executions;
    const std::pair<const char*, std::int64_t> reports[] = {
        {"NEW", 101}, {"REJECT", 105}, {"CONSIDERATION", 102}, {"COMPETITION_TASK_COMPLETED", 401},
        {"POINTS_AWARDED", 103}, {"VERIFICATION", 106}, {"VERIFICATION_FAILED", 301}, {"DRAFT", 601},
    };
    int daysAgo = 0;
    std::int64_t executionId = 700;
    // Three rounds over the statuses, each older than the one before: about 25 reports, so the
    // list pages.
    for (int round = 0; round < 3; ++round)
        for (const auto& [status, task] : reports)
            executions.push_back(executionJson(stand, executionId++, status, task, clock.at(-(daysAgo += 2), QTime(16, 40))));
    // The newest draft holds a stored picture (file 9200 of the storage's fixture).
    for (boost::json::value& e : executions)
        if (text(e.get_object(), "status") == "DRAFT") {
            e.get_object()["filesInfo"] = boost::json::array{boost::json::object{
                {"id", 9200}, {"filename", "run_track.png"}, {"fileType", "png"}, {"objType", "completedTask"},
                {"objId", number(e.get_object(), "id")}, {"fileStatus", "DONE"}}};
            break;
        }
    user["executions"] = std::move(executions);

    boost::json::array operations;
    const std::int64_t tasks[] = {101, 102, 103, 105, 106, 301, 601, 602, 701, 104};
    std::int64_t earned = 0;
    // One operation every three days, from today back to 117 days ago, at 18, 14 or 10 o'clock.
    // For i = 7 that is 21 days ago at 14:15.
    for (int i = 0; i < 40; ++i) {
        const QDateTime at = clock.at(-(i * 3), QTime(18 - (i % 3) * 4, 5 * (i % 4)));
        const std::int64_t id = 3000 + i;
        // Every sixth operation is a purchase: 5, 11, 17, 23, 29 and 35. Of these 11, 23 and 35
        // become cancelled write-offs, leaving three real ones. The orders inside them have ids
        // from 805 to 835 and aren't added to the user's "orders", so orderOne doesn't find them.
        if (i % 6 == 5) {
            const boost::json::object* product = productById(stand, 1 + (i % 14));
            const std::int64_t price = product ? number(*product, "price") : 100;
            boost::json::object order{{"order", orderJson(stand, 800 + i, *product, {{"DELIVERED", at}}, login)}};
            operations.push_back(operationJson(id, i % 12 == 11 ? "WRITE_OFF_CANCELLATION" : "WRITE_OFF", at, price,
                                               text(*product, "name"), std::move(order)));
            continue;
        }
        const std::int64_t taskId = tasks[i % 10];
        const boost::json::object* task = taskById(stand, taskId);
        const std::int64_t award = task ? number(*task, "lPrice") : 10;
        // Operations 12, 25 and 38 are cancelled awards. They stay out of the earned total, just
        // as walletHistory keeps them out of the income, so the two agree: 31 operations of type
        // ADDED make up the sum.
        const bool cancelled = i % 13 == 12;
        if (!cancelled)
            earned += award;
        boost::json::object context{{"taskExecution", executionJson(stand, 4000 + i, "POINTS_AWARDED", taskId, at)}};
        // One operation carries a badge as well, so the history also shows an award of that form.
        if (i == 7)
            context["badge"] = boost::json::object{{"id", 501}, {"name", "Наставник"}, {"description", "За помощь новичкам"},
                                                   {"fileInfo", boost::json::object{{"id", 501}, {"fileType", "png"},
                                                                                     {"filename", "mentor.png"}}}};
        operations.push_back(operationJson(id, cancelled ? "ADD_CANCELLATION" : "ADDED", at, award,
                                           task ? text(*task, "sName") : "Задание", std::move(context)));
    }
    user["operations"] = std::move(operations);
    // Only the earned total rises. The available one stays at the starting balance, so the listed
    // operations don't add up to it.
    user["wallet"].as_object()["totalEarned"] = kStartBalance + earned;
}

// Finds a user's state, making it at the first call for that user. The control routes come through
// here too, so a wallet can be set before the user has sent a request. The returned reference
// stays usable as long as no user is added or the service's state gains a key.
boost::json::object& userState(Stand& stand, const std::string& login) {
    boost::json::object& users = serviceState(stand)["users"].as_object();
    const std::string user = userOf(login);
    if (!users.contains(user)) {
        // The wallet id is 10 plus the number of users so far: 10 for the first, 11 for the
        // second. The login of this first call is the one stored as the owner's "upn"; later calls
        // with the same part before '@' find the state as it is.
        boost::json::object fresh{{"wallet", boost::json::object{{"id", 10 + static_cast<std::int64_t>(users.size())},
                                                                 {"owner", boost::json::object{{"guid", user}, {"upn", login}}},
                                                                 {"createDate", iso(stand.clock().at(-365, QTime(9, 0)))},
                                                                 {"totalEarned", kStartBalance},
                                                                 {"totalAvailable", kStartBalance}}},
                                  {"orders", boost::json::array()},
                                  {"executions", boost::json::array()},
                                  {"operations", boost::json::array()}};
        if (user == "ivan.petrov")
            fillHistory(stand, fresh, login);
        // Reading the fixture may have grown the service's state: the users are looked up again.
        serviceState(stand)["users"].as_object()[user] = std::move(fresh);
    }
    return serviceState(stand)["users"].as_object()[user].as_object();
}

// Returns a copy of the body, or nullopt when it isn't JSON or isn't an object. An empty object
// passes, and the list handlers then answer with their defaults: no filter and the first page.
std::optional<boost::json::object> bodyOf(const Request& request) {
    const auto parsed = request.json();
    if (!parsed || !parsed->is_object())
        return std::nullopt;
    return parsed->get_object();
}

Reply badBody() {
    return Reply::json(400, boost::json::object{{"success", false},
                                                {"errors", boost::json::array{boost::json::object{{"code", "400"}, {"message", "the body must be a JSON object"}}}}});
}

// An id that can't be read as a number, or is too large, becomes -1. Entries without an "id" read
// as 0 in the lookups, so the fallback mustn't be 0 or it would match them.
std::int64_t idParam(const Request& request, std::string_view name) {
    try {
        return std::stoll(request.param(name));
    } catch (...) {
        return -1;
    }
}

// ---- campaigns and tasks ----

Reply campaignList(const Request& request, Stand& stand) {
    const auto body = bodyOf(request);
    if (!body)
        return badBody();
    std::vector<std::string> types;
    // Entries that aren't strings are ignored; if no type is left, the filter is off and campaigns
    // of each type pass.
    for (const boost::json::value& t : listOf(*body, "type"))
        if (t.is_string())
            types.emplace_back(t.get_string());
    std::vector<boost::json::object> found;
    for (const boost::json::value& c : campaignsOf(stand)) {
        if (!c.is_object())
            continue;
        // A campaign without a type is filtered as LONG_TERM, though campaignJson doesn't add that
        // type to the reply.
        const std::string type = text(c.get_object(), "type", "LONG_TERM");
        // The view is built before the sort because the sort key "dDateCompletion" exists only
        // there; the stored campaign has the unresolved "deadline".
        if (types.empty() || std::find(types.begin(), types.end(), type) != types.end())
            found.push_back(campaignJson(stand, c.get_object()));
    }
    const boost::json::object& info = objectOf(body->if_contains("pageInfo"));
    for (const boost::json::value& s : listOf(info, "sort")) {
        if (s.is_object() && text(s.get_object(), "field") == "dDateCompletion")
            std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
                return text(a, "dDateCompletion") > text(b, "dDateCompletion");
            });
    }
    boost::json::array all;
    for (auto& c : found)
        all.push_back(std::move(c));
    // Paging comes after filter and sort, so pages of one request series fit together and "total"
    // counts the campaigns that passed the filter.
    return listEnvelope(all, pagingOf(*body));
}

Reply campaignOne(const Request& request, Stand& stand) {
    const boost::json::object* c = campaignById(stand, idParam(request, "id"));
    return c ? envelope(campaignJson(stand, *c)) : missing("campaign");
}

// Serves both list routes. They differ only in the body: without "categoryType" the category is
// empty and the second test below is skipped, which gives the plain list by campaign.
Reply campaignTasks(const Request& request, Stand& stand) {
    const auto body = bodyOf(request);
    if (!body)
        return badBody();
    const std::int64_t campaign = number(*body, "idCampaign");
    const std::string category = text(*body, "categoryType");
    boost::json::array all;
    for (const boost::json::value& t : listOf(fixture(stand), "tasks")) {
        if (!t.is_object() || number(t.get_object(), "campaignId") != campaign)
            continue;
        if (!category.empty() && text(t.get_object(), "categoryType") != category)
            continue;
        all.push_back(taskJson(stand, t.get_object()));
    }
    return listEnvelope(all, pagingOf(objectOf(body->if_contains("paramPage"))));
}

Reply taskOne(const Request& request, Stand& stand) {
    const boost::json::object* t = taskById(stand, idParam(request, "id"));
    return t ? envelope(taskJson(stand, *t)) : missing("task");
}

// The report statuses but "ALL", in the service's order.
Reply executionStatuses(const Request&, Stand&) {
    return envelope(boost::json::array{"NEW", "REJECT", "CONSIDERATION", "COMPETITION_TASK_COMPLETED", "POINTS_AWARDED",
                                       "VERIFICATION", "VERIFICATION_FAILED", "DRAFT"});
}

Reply taskStatuses(const Request&, Stand&) {
    return envelope(boost::json::array{"SOCIAL_NETWORKS", "SPORT", "ORDERS", "OTHER"});
}

// ---- reports ----

bool flag(const boost::json::object& o, std::string_view key) {
    const boost::json::value* v = o.if_contains(key);
    return v && v->is_bool() && v->as_bool();
}

// The report fields a create or an update takes from its body.
void takeReportFields(boost::json::object& e, const boost::json::object& body) {
    // Fields that are absent or of another type are left alone, so an update may send just what
    // changed.
    for (const std::string_view key : {"sReport", "sLink"})
        if (const boost::json::value* v = body.if_contains(key); v && v->is_string())
            e[key] = *v;
    if (const boost::json::value* v = body.if_contains("measurementValue"); v && v->is_int64())
        e["measurementValue"] = *v;
}

// Looks among this user's reports only, so another user's report id comes back as null, the same
// as an unknown one. The pointer leads into the "executions" array: inserting or erasing a report
// makes it unusable.
boost::json::object* ownExecution(Stand& stand, const std::string& login, std::int64_t id) {
    for (boost::json::value& e : userState(stand, login)["executions"].as_array())
        if (e.is_object() && number(e.get_object(), "id") == id)
            return &e.get_object();
    return nullptr;
}

// The report's "completedTask" files as the storage keeps them; a report's own fixture files stay.
void attachStoredFiles(Stand& stand, boost::json::object& e) {
    const boost::json::value* storage = stand.state().if_contains("fileStorage");
    // The files belong to another endpoint's state, under "fileStorage" and then "files". Until
    // that state exists there is nothing to add and the report keeps its list.
    const boost::json::object* files = storage && storage->is_object() ? storage->get_object().if_contains("files") ? &storage->get_object().at("files").get_object() : nullptr : nullptr;
    if (!files)
        return;
    boost::json::array listed;
    // The present list goes first and stays unchanged; the merge only appends. That makes repeated
    // calls harmless, and executionList does call this for each report at each read.
    for (const boost::json::value& f : listOf(e, "filesInfo"))
        listed.push_back(f);
    const std::int64_t id = number(e, "id");
    for (const auto& entry : *files) {
        const boost::json::object& kept = entry.value().as_object();
        // A stored file without "objId" reads as -1 here, so it can't be taken for a file of some
        // report.
        if (text(kept, "objType") != "completedTask" || number(kept, "objId", -1) != id)
            continue;
        // Compares ids with what is already listed, fixture files included: picture 9200 of the
        // newest draft isn't listed twice if the storage has it under that report.
        const bool known = std::any_of(listed.begin(), listed.end(), [&](const boost::json::value& f) {
            return f.is_object() && number(f.get_object(), "id") == number(kept, "id");
        });
        if (known)
            continue;
        listed.push_back(boost::json::object{{"id", kept.at("id")}, {"filename", kept.at("filename")},
                                             {"fileType", kept.at("fileType")}, {"size", kept.at("size")},
                                             {"objType", "completedTask"}, {"objId", id},
                                             {"fileStatus", e.contains("infected") ? "REJECT" : "DONE"}});
    }
    e["filesInfo"] = std::move(listed);
}

// A report whose files were sent for the check leaves VERIFICATION as the knob says, at its next read.
void settleScans(Stand& stand, boost::json::array& executions) {
    // The outcome is read at this moment, not when the check was asked for, so changing the knob
    // also settles reports sent earlier. Without a setting it is "pending" and the reports keep
    // waiting.
    const std::string outcome = text(serviceState(stand), "scanOutcome", "pending");
    if (outcome == "pending")
        return;
    for (boost::json::value& v : executions) {
        boost::json::object& e = v.get_object();
        // The "scanned" mark tells reports sent through files-scan from the VERIFICATION ones made
        // by fillHistory, which stay in that status whatever the knob says.
        if (!flag(e, "scanned") || text(e, "status") != "VERIFICATION")
            continue;
        // The mark goes first, so a report is settled once and a later change of the knob doesn't
        // touch it again.
        e.erase("scanned");
        if (outcome == "infected") {
            // The mark has to be set before the files are attached, since attachStoredFiles reads
            // it for new entries. The loop below then handles files that were listed earlier as
            // DONE.
            e["infected"] = true;
            attachStoredFiles(stand, e);
            for (boost::json::value& f : e["filesInfo"].as_array())
                if (f.is_object())
                    f.get_object()["fileStatus"] = "REJECT";
            e["status"] = "VERIFICATION_FAILED";
        } else {
            e["status"] = "NEW";
        }
    }
}

Reply executionList(const Request& request, Stand& stand) {
    const auto body = bodyOf(request);
    if (!body)
        return badBody();
    const boost::json::object& filter =
        objectOf(objectOf(body->if_contains("filter")).if_contains("taskExecution"));
    std::vector<std::string> statuses;
    for (const boost::json::value& s : listOf(filter, "statuses"))
        if (s.is_string())
            statuses.emplace_back(s.get_string());
    // -1 stands for no task filter; the test below applies the filter from 0 upwards.
    const std::int64_t taskId = number(filter, "taskId", -1);
    boost::json::array& executions = userState(stand, loginOf(request, stand))["executions"].as_array();
    // Settling comes before the filter, so a report that leaves VERIFICATION in this very request
    // is matched by its new status.
    settleScans(stand, executions);
    boost::json::array all;
    for (boost::json::value& e : executions) {
        boost::json::object& o = e.get_object();
        // This changes the stored report, not just the reply: the files found now stay on its list
        // for later requests.
        attachStoredFiles(stand, o);
        if (!statuses.empty() && std::find(statuses.begin(), statuses.end(), text(o, "status")) == statuses.end())
            continue;
        if (taskId >= 0 && number(objectOf(o.if_contains("task")), "id") != taskId)
            continue;
        all.push_back(o);
    }
    return listEnvelope(all, pagingOf(objectOf(body->if_contains("paramPage"))));
}

Reply executionCreate(const Request& request, Stand& stand) {
    const auto body = bodyOf(request);
    if (!body)
        return badBody();
    // The task is checked before an id is drawn or a report made, so a refused request leaves the
    // state as it was.
    const std::int64_t taskId = number(objectOf(body->if_contains("task")), "id");
    if (!taskById(stand, taskId))
        return missing("task");
    // A report with files waits for them as a draft until their check is asked for.
    boost::json::object e = executionJson(stand, nextId(stand), flag(*body, "hasFiles") ? "DRAFT" : "NEW", taskId,
                                          stand.clock().now());
    // executionJson puts a sample text into "sReport" for the ready-made history. It is cleared
    // here so that a report sent without a text stays empty.
    e["sReport"] = "";
    takeReportFields(e, *body);
    boost::json::array& executions = userState(stand, loginOf(request, stand))["executions"].as_array();
    // Inserting at the front keeps the list newest first. The list gets a copy, after which the
    // original can be moved into the reply.
    executions.insert(executions.begin(), e);
    return envelope(std::move(e));
}

Reply executionUpdate(const Request& request, Stand& stand) {
    const auto body = bodyOf(request);
    if (!body)
        return badBody();
    // A body without a numeric "id" looks for -1 and ends in the not-found reply.
    boost::json::object* e = ownExecution(stand, loginOf(request, stand), number(*body, "id", -1));
    if (!e)
        return missing("taskExecution");
    takeReportFields(*e, *body);
    // The changed report starts anew: without the mark, files attached later are listed as DONE
    // rather than REJECT. The status is set afresh as well, whatever it was before.
    e->erase("infected");
    (*e)["status"] = flag(*body, "hasFiles") ? "DRAFT" : "NEW";
    return Reply::json(200, boost::json::object{{"success", true}, {"errors", boost::json::array()}});
}

// Only records that a check was asked for; the outcome is applied by settleScans when the list is
// next read. So a client sees VERIFICATION after this call even if the knob already says "clean".
Reply executionScan(const Request& request, Stand& stand) {
    const auto body = bodyOf(request);
    if (!body)
        return badBody();
    std::int64_t id = -1;
    try {
        // The id is expected as a string here, unlike in the update and delete bodies. A JSON
        // number falls back to "-1", and text that isn't a number leaves id at -1; both end in the
        // not-found reply.
        id = std::stoll(text(*body, "taskExecutionId", "-1"));
    } catch (...) {
    }
    boost::json::object* e = ownExecution(stand, loginOf(request, stand), id);
    if (!e)
        return missing("taskExecution");
    // Files uploaded since the last read are put on the list now, while the report isn't marked
    // infected, so they start as DONE.
    attachStoredFiles(stand, *e);
    (*e)["status"] = "VERIFICATION";
    (*e)["scanned"] = true;
    return Reply::json(200, boost::json::object{{"success", true}, {"errors", boost::json::array()}});
}

Reply executionDelete(const Request& request, Stand& stand) {
    const auto body = bodyOf(request);
    if (!body)
        return badBody();
    const std::int64_t id = number(*body, "id", -1);
    // Searches by iterator instead of through ownExecution, because erase needs the position in
    // the array.
    boost::json::array& executions = userState(stand, loginOf(request, stand))["executions"].as_array();
    const auto it = std::find_if(executions.begin(), executions.end(), [id](const boost::json::value& e) {
        return e.is_object() && number(e.get_object(), "id") == id;
    });
    if (it == executions.end())
        return missing("taskExecution");
    const std::string status = text(it->get_object(), "status");
    // The status is the stored one: a report still waiting for its check is refused even when the
    // knob says "infected", until a list read has moved it to VERIFICATION_FAILED.
    if (status != "DRAFT" && status != "VERIFICATION_FAILED")
        return refused("NMM-E0004", "only a draft or a report that failed the check can be deleted");
    executions.erase(it);
    return Reply::json(200, boost::json::object{{"success", true}, {"errors", boost::json::array()}});
}

// ---- shop and orders ----

Reply marketList(const Request& request, Stand& stand) {
    const auto body = bodyOf(request);
    if (!body)
        return badBody();
    boost::json::array all;
    for (const boost::json::value& p : listOf(fixture(stand), "products"))
        if (p.is_object())
            all.push_back(boost::json::object{{"id", 100 + number(p.get_object(), "id")},
                                              {"product", productJson(stand, p.get_object())},
                                              {"count", 10},
                                              {"createDate", iso(stand.clock().at(-90, QTime(12, 0)))}});
    return listEnvelope(all, pagingOf(objectOf(body->if_contains("paramPage"))));
}

Reply productOne(const Request& request, Stand& stand) {
    const boost::json::object* p = productById(stand, idParam(request, "id"));
    return p ? envelope(productJson(stand, *p)) : missing("product");
}

Reply orderList(const Request& request, Stand& stand) {
    const auto body = bodyOf(request);
    if (!body)
        return badBody();
    std::vector<std::string> statuses;
    for (const boost::json::value& s : listOf(*body, "orderStatuses"))
        if (s.is_string())
            statuses.emplace_back(s.get_string());
    std::vector<boost::json::object> found;
    for (const boost::json::value& o : listOf(userState(stand, loginOf(request, stand)), "orders")) {
        const boost::json::object& order = o.get_object();
        const boost::json::array& history = listOf(order, "orderHistories");
        // orderJson writes the history newest first, so the front entry holds the current status.
        // An order without history has an empty status and passes only when no status filter is
        // given.
        const std::string status = history.empty() ? std::string() : text(history.front().get_object(), "status");
        if (statuses.empty() || std::find(statuses.begin(), statuses.end(), status) != statuses.end())
            found.push_back(order);
    }
    // "editDate" is the date of the latest step, so an old order that moved recently comes before
    // a younger one left unchanged. Orders changed in the same second keep their stored order,
    // newest created first.
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& a, const auto& b) { return text(a, "editDate") > text(b, "editDate"); });
    boost::json::array all;
    for (auto& o : found)
        all.push_back(std::move(o));
    return listEnvelope(all, pagingOf(objectOf(body->if_contains("paramPage"))));
}

// Looks among the caller's own orders only; an order of another user is reported as not found.
Reply orderOne(const Request& request, Stand& stand) {
    const std::int64_t id = idParam(request, "id");
    for (const boost::json::value& o : listOf(userState(stand, loginOf(request, stand)), "orders"))
        if (number(o.get_object(), "id") == id)
            return envelope(o);
    return missing("order");
}

Reply orderStatuses(const Request&, Stand&) {
    return envelope(boost::json::array{"NEW", "REJECT", "AWAITING_DELIVERY", "DELIVERED"});
}

// The three refusals come before the first change, so a refused order leaves wallet, orders and
// history untouched. After that the wallet, the order list and the operations change together, and
// the reply is the new order.
Reply orderCreate(const Request& request, Stand& stand) {
    const auto body = bodyOf(request);
    if (!body)
        return badBody();
    const boost::json::object* product = productById(stand, number(objectOf(body->if_contains("product")), "id", -1));
    if (!product)
        return missing("product");
    if (product->contains("available") && !product->at("available").as_bool())
        return refused("NMM-E0003", "the product is only for the campaigns' members");
    const std::string login = loginOf(request, stand);
    // The references to the user and the wallet are held to the end. That works because
    // productById has already loaded the fixture and "nextId" exists from the start, so nothing
    // below adds a key to the service's state.
    boost::json::object& user = userState(stand, login);
    boost::json::object& wallet = user["wallet"].as_object();
    const std::int64_t price = number(*product, "price");
    // A balance equal to the price is enough: with 1250 points a product for 1250 can be bought
    // and leaves 0.
    if (number(wallet, "totalAvailable") < price)
        return refused("NMM-E0001", "not enough points");
    // With 1250 available and a price of 300, 950 remain. "totalEarned" isn't touched, because
    // spending doesn't reduce what was earned.
    wallet["totalAvailable"] = number(wallet, "totalAvailable") - price;
    const QDateTime now = stand.clock().now();
    boost::json::object order = orderJson(stand, nextId(stand), *product, {{"NEW", now}}, login);
    boost::json::array& orders = user["orders"].as_array();
    orders.insert(orders.begin(), order);
    boost::json::array& operations = user["operations"].as_array();
    // The operation records the price as a positive award and contains a copy of the order. It
    // goes to the front like the order above, so both arrays stay newest first.
    operations.insert(operations.begin(), operationJson(nextId(stand), "WRITE_OFF", now, price, text(*product, "name"),
                                                        boost::json::object{{"order", order}}));
    return envelope(std::move(order));
}

// ---- wallet and profile ----

Reply walletOne(const Request& request, Stand& stand) {
    return envelope(userState(stand, loginOf(request, stand))["wallet"]);
}

// Lowers through QString rather than byte by byte, so that Cyrillic titles are matched regardless
// of case too.
QString lower(const std::string& text) {
    return QString::fromStdString(text).toLower();
}

Reply walletHistory(const Request& request, Stand& stand) {
    const auto body = bodyOf(request);
    if (!body)
        return badBody();
    const std::string type = text(*body, "historyType");
    const QString search = lower(text(*body, "filter"));
    const boost::json::object& range = objectOf(body->if_contains("dateRange"));
    // A bound that is absent or can't be read leaves an invalid date, which the check in the loop
    // treats as open on that side.
    const QDateTime start = range.contains("start") ? parseIso(text(range, "start")) : QDateTime();
    const QDateTime end = range.contains("end") ? parseIso(text(range, "end")) : QDateTime();
    std::int64_t income = 0;
    std::int64_t spending = 0;
    std::vector<boost::json::object> found;
    for (const boost::json::value& v : listOf(userState(stand, loginOf(request, stand)), "operations")) {
        const boost::json::object& o = v.get_object();
        const QDateTime at = parseIso(text(o, "date"));
        // The range includes its start and excludes its end: an operation dated exactly at "end"
        // is left out, so adjoining ranges don't count it twice.
        if ((start.isValid() && at < start) || (end.isValid() && at >= end))
            continue;
        if (!search.isEmpty() && !lower(text(o, "title")).contains(search))
            continue;
        const std::string kind = text(o, "historyType");
        // The sums are taken after the date and title filters but before the type filter, so
        // asking for one type still shows both amounts. Cancelled awards and cancelled write-offs
        // count in neither.
        if (kind == "ADDED")
            income += number(o, "award");
        else if (kind == "WRITE_OFF")
            spending -= number(o, "award");
        if (type.empty() || kind == type)
            found.push_back(o);
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& a, const auto& b) { return text(a, "date") > text(b, "date"); });
    // The history is paged here rather than by listEnvelope, because "data" is an object with the
    // statistics beside the page. The amounts cover the whole filtered range, not just the page
    // shown.
    const Paging paging = pagingOf(objectOf(body->if_contains("paramPage")));
    boost::json::array page;
    const std::size_t first = static_cast<std::size_t>(paging.page * paging.size);
    for (std::size_t i = first; i < first + static_cast<std::size_t>(paging.size) && i < found.size(); ++i)
        page.push_back(found[i]);
    boost::json::object data{{"statistics", boost::json::object{{"incomeAmount", income}, {"spendingAmount", spending}}},
                             {"history", std::move(page)}};
    return Reply::json(200, boost::json::object{{"success", true},
                                                {"errors", boost::json::array()},
                                                {"data", std::move(data)},
                                                {"page", paging.page},
                                                {"total", static_cast<std::int64_t>(found.size())},
                                                {"limit", paging.size}});
}

Reply rating(const Request& request, Stand& stand) {
    const std::string login = loginOf(request, stand);
    boost::json::object& user = userState(stand, login);
    // Counts the reports now in POINTS_AWARDED, so moving one there through setExecutionStatus
    // raises the number. For the prepared history it starts at 3, one for each round.
    // COMPETITION_TASK_COMPLETED isn't counted.
    std::int64_t completed = 0;
    for (const boost::json::value& e : listOf(user, "executions"))
        if (text(e.get_object(), "status") == "POINTS_AWARDED")
            ++completed;
    return envelope(boost::json::object{{"id", "rating-" + userOf(login)},
                                        {"user", boost::json::object{{"id", userOf(login)}, {"userPrincipalName", login}}},
                                        {"number", 7},
                                        {"totalUnits", number(user["wallet"].as_object(), "totalEarned")},
                                        {"numberCompletedTasks", completed}});
}

// A competition's rating: the first 25 employees of the directory, by place; nobody for any other campaign.
Reply ratingList(const Request& request, Stand& stand) {
    const auto body = bodyOf(request);
    if (!body)
        return badBody();
    const boost::json::object* campaign = campaignById(stand, number(*body, "campaignId", -1));
    boost::json::array all;
    // An unknown campaign and one of another type give the same result, an empty list with success
    // rather than a refusal.
    if (campaign && text(*campaign, "type") == "COMPETITION") {
        const std::optional<boost::json::value> directory = stand.fixtures().readJson("user-service/employees.json");
        const boost::json::object* people = directory ? directory->if_object() : nullptr;
        std::int64_t place = 0;
        for (const boost::json::value& e : people ? listOf(*people, "employees") : boost::json::array()) {
            // Entries without a login are passed over without using up a place, so the places run
            // from 1 without gaps. Once 25 are filled the rest are skipped.
            if (place == 25 || !e.is_object() || text(e.get_object(), "userPrincipalName").empty())
                continue;
            const boost::json::object& person = e.get_object();
            ++place;
            all.push_back(boost::json::object{
                {"id", "rating-" + std::to_string(number(*campaign, "id")) + "-" + std::to_string(place)},
                {"user", boost::json::object{{"id", text(person, "guid")},
                                             {"userPrincipalName", text(person, "userPrincipalName")},
                                             {"firstName", text(person, "firstName")},
                                             {"lastName", text(person, "lastName")},
                                             {"middleName", text(person, "middleName")}}},
                {"number", place},
                {"totalUnits", 1500 - place * 40},
                {"numberCompletedTasks", 30 - place}});
        }
    }
    return listEnvelope(all, pagingOf(objectOf(body->if_contains("paramPage"))));
}

// ---- control ----

Reply controlError(std::string_view reason) {
    return Reply::json(400, boost::json::object{{"error", reason}});
}

// Shows just the users made so far; reading it doesn't create one. Orders are given as a count,
// and the number of campaigns is that of the set in force.
Reply controlState(const Request&, Stand& stand) {
    boost::json::object users;
    for (const auto& entry : serviceState(stand)["users"].as_object()) {
        const boost::json::object& u = entry.value().as_object();
        users[entry.key()] = boost::json::object{{"wallet", u.at("wallet")},
                                                 {"orders", static_cast<std::int64_t>(listOf(u, "orders").size())}};
    }
    return Reply::json(200, boost::json::object{{"users", std::move(users)},
                                                {"campaigns", static_cast<std::int64_t>(campaignsOf(stand).size())}});
}

Reply setCampaigns(const Request& request, Stand& stand) {
    const auto body = bodyOf(request);
    // Exactly one key is allowed, so a body with both "campaigns" and "count" is refused instead
    // of one silently winning.
    if (!body || body->size() != 1)
        return controlError("the body must be {\"campaigns\": [campaign, ...]} or {\"count\": n}");
    if (const boost::json::value* list = body->if_contains("campaigns")) {
        if (!list->is_array())
            return controlError("\"campaigns\" must be a list");
        // The whole list is checked before it is stored, so one bad entry leaves the former set in
        // place.
        for (const boost::json::value& c : list->get_array())
            if (!c.is_object() || !c.get_object().contains("id"))
                return controlError("every campaign needs an \"id\"");
        // Reports and orders made earlier keep the campaigns copied into them; lists, lookups and
        // product pages use the new set from the next request.
        serviceState(stand)["campaigns"] = *list;
    } else if (const boost::json::value* count = body->if_contains("count"); count && count->is_int64()) {
        if (count->get_int64() < 0 || count->get_int64() > 10000)
            return controlError("\"count\" must be 0 to 10000");
        boost::json::array list;
        // Ids run from 1, and each fourth campaign is a COMPETITION, so ratingList has something
        // to show: a count of 10 makes 4 and 8 competitions. A count of 0 stores an empty list,
        // which hides the fixture's campaigns.
        for (std::int64_t i = 1; i <= count->get_int64(); ++i)
            list.push_back(boost::json::object{{"id", i}, {"type", i % 4 == 0 ? "COMPETITION" : "LONG_TERM"},
                                               {"sName", "Кампания " + std::to_string(i)}, {"publishStatus", "publish"}});
        serviceState(stand)["campaigns"] = std::move(list);
    } else {
        return controlError("the body must be {\"campaigns\": [campaign, ...]} or {\"count\": n}");
    }
    return Reply::json(200, boost::json::object{{"campaigns", static_cast<std::int64_t>(campaignsOf(stand).size())}});
}

Reply unsetCampaigns(const Request&, Stand& stand) {
    // With the key gone campaignsOf falls back to the fixture. Erasing a key that isn't there does
    // nothing, so the call can be repeated.
    serviceState(stand).erase("campaigns");
    return Reply::noContent();
}

Reply setWallet(const Request& request, Stand& stand) {
    const auto body = bodyOf(request);
    if (!body)
        return controlError("the body must be {\"totalAvailable\"?, \"totalEarned\"?}");
    // All fields are checked before the user is looked up, so a refused body neither changes a
    // wallet nor creates a user. An empty object passes and simply returns the wallet.
    for (const auto& entry : *body)
        if ((entry.key() != "totalAvailable" && entry.key() != "totalEarned") || !entry.value().is_int64())
            return controlError("unknown or non-integer field \"" + std::string(entry.key()) + "\"");
    // The login may come with or without its part after '@', since userState cuts it there. A user
    // unknown so far is made with the usual starting state first.
    boost::json::object& wallet = userState(stand, request.param("login"))["wallet"].as_object();
    for (const auto& entry : *body)
        wallet[entry.key()] = entry.value();
    return Reply::json(200, wallet);
}

Reply setScanOutcome(const Request& request, Stand& stand) {
    const auto body = bodyOf(request);
    const std::string outcome = body ? text(*body, "outcome") : std::string();
    if (outcome != "pending" && outcome != "clean" && outcome != "infected")
        return controlError("the body must be {\"outcome\": \"pending\" | \"clean\" | \"infected\"}");
    // The setting is one for the whole service, not per user, and holds until it is changed or
    // seed clears the state.
    serviceState(stand)["scanOutcome"] = outcome;
    return Reply::noContent();
}

Reply setExecutionStatus(const Request& request, Stand& stand) {
    const auto body = bodyOf(request);
    const std::string status = body ? text(*body, "status") : std::string();
    // An absent or unusable body gives an empty status as well, so past this check the body is
    // known to be there. The code itself isn't compared with the list of statuses.
    if (status.empty())
        return controlError("the body must be {\"status\": code, \"rejectionReason\"?: text}");
    boost::json::object* e = ownExecution(stand, request.param("login"), idParam(request, "id"));
    if (!e)
        return Reply::error(404, "no such report");
    (*e)["status"] = status;
    // Without the mark settleScans passes the report over, so a status set here isn't changed by
    // the knob at the next list read, VERIFICATION included.
    e->erase("scanned");
    if (const boost::json::value* reason = body->if_contains("rejectionReason"); reason && reason->is_string())
        (*e)["rejectionReason"] = *reason;
    else
        e->erase("rejectionReason");
    if (status == "POINTS_AWARDED" || status == "COMPETITION_TASK_COMPLETED")
        if (const boost::json::object* task = taskById(stand, number(objectOf(e->if_contains("task")), "id")))
            (*e)["numberCreditedBagels"] = number(*task, "lPrice");
    return Reply::json(200, *e);
}

// Drops the users, the replaced campaigns, the scan setting, the id counter and the cached fixture
// in one go. The empty state is made at once; users and fixture follow at their next use, with
// dates from the clock as it then stands.
void seed(Stand& stand) {
    stand.state().erase("motivation");
    serviceState(stand);
}

std::string path(std::string_view tail) {
    return std::string(kBase) + std::string(tail);
}

void registerRoutes(Stand& stand) {
    // The prepared data is dated from the clock, hence the dated kind of seed.
    stand.addDatedSeed(&seed);
    stand.route("POST", path("/campaign/list"), auth::requireBearer(&campaignList));
    stand.route("GET", path("/campaign/{id}"), auth::requireBearer(&campaignOne));
    stand.route("POST", path("/task/listByCampaign"), auth::requireBearer(&campaignTasks));
    stand.route("POST", path("/task/listByCampaignAndCategory"), auth::requireBearer(&campaignTasks));
    // The literal path is registered ahead of "/task/{id}", which has the same shape. Taken as an
    // id, "statuses" would become -1 in idParam and answer not found; the order routes below
    // follow the same order.
    stand.route("GET", path("/task/statuses"), auth::requireBearer(&taskStatuses));
    stand.route("GET", path("/task/{id}"), auth::requireBearer(&taskOne));
    stand.route("POST", path("/taskExecution/list"), auth::requireBearer(&executionList));
    stand.route("GET", path("/taskExecution/statuses"), auth::requireBearer(&executionStatuses));
    stand.route("POST", path("/taskExecution"), auth::requireBearer(&executionCreate));
    stand.route("POST", path("/taskExecution/update"), auth::requireBearer(&executionUpdate));
    stand.route("POST", path("/taskExecution/files-scan"), auth::requireBearer(&executionScan));
    stand.route("POST", path("/taskExecution/delete"), auth::requireBearer(&executionDelete));
    stand.route("POST", path("/market/list"), auth::requireBearer(&marketList));
    stand.route("GET", path("/product/{id}"), auth::requireBearer(&productOne));
    stand.route("POST", path("/order/list"), auth::requireBearer(&orderList));
    stand.route("GET", path("/order/statuses"), auth::requireBearer(&orderStatuses));
    stand.route("GET", path("/order/{id}"), auth::requireBearer(&orderOne));
    stand.route("POST", path("/order"), auth::requireBearer(&orderCreate));
    stand.route("GET", path("/wallet"), auth::requireBearer(&walletOne));
    stand.route("POST", path("/wallet/history"), auth::requireBearer(&walletHistory));
    stand.route("GET", path("/rating"), auth::requireBearer(&rating));
    stand.route("POST", path("/rating/list"), auth::requireBearer(&ratingList));
    // The control routes aren't wrapped in requireBearer, so a test can call them without a token;
    // where a user matters, the login comes from the path.
    stand.route("GET", "/_stand/motivation", &controlState);
    stand.route("PUT", "/_stand/motivation/campaigns", &setCampaigns);
    stand.route("DELETE", "/_stand/motivation/campaigns", &unsetCampaigns);
    stand.route("PUT", "/_stand/motivation/users/{login}/wallet", &setWallet);
    stand.route("PUT", "/_stand/motivation/scan", &setScanOutcome);
    stand.route("PUT", "/_stand/motivation/users/{login}/executions/{id}", &setExecutionStatus);
}

// A namespace-scope object whose constructor is given the module's name and registerRoutes; this
// is how the routes reach the stand, as nothing here calls registerRoutes directly.
const EndpointModule module("motivation", &registerRoutes);

} // namespace

} // namespace teststand
