/*
 * Simulates a Matrix homeserver on top of a Stand, with one Homeserver for each Stand. A routed
 * request passes the rate limits, the token check where the route asks for it, and the check
 * against the API definitions before its handler runs; the reply leaves through Answer::send(),
 * which checks it too. Requests and replies that do not fit the definitions are collected in
 * violations_. Changes in the world wake the waiters, and reseed() or restoreKeptState() replace
 * the state that the token and device methods share.
 */
#include "homeserver.h"

#include "auth_tokens.h"
#include "build_paths.h"
#include "openapi/spec.h"
#include "stand.h"

#include <boost/json/parse.hpp>

#include <QByteArray>
#include <QLoggingCategory>
#include <QTimer>

#include <charconv>
#include <map>

namespace teststand::homeserver {

Q_LOGGING_CATEGORY(lcHomeserver, "lumo.teststand.homeserver", QtWarningMsg)

namespace {

// The key is the address of the Stand. The servers are held by pointer, so adding an entry does
// not move one that hooks already refer to.
std::map<Stand*, std::unique_ptr<Homeserver>>& instances() {
    static std::map<Stand*, std::unique_ptr<Homeserver>> all;
    return all;
}

// The header wins over the query parameter, but a header with another scheme falls through to the
// query. Without either the result is empty.
std::string tokenText(const Request& request) {
    const std::string header = request.header("Authorization").value_or("");
    if (header.rfind("Bearer ", 0) == 0)
        return header.substr(7);
    return request.queryItem("access_token").value_or("");
}

bool isMatrixPath(std::string_view path) {
    return path.rfind("/_matrix/", 0) == 0;
}

// Text in a world document that stands for the stand's own address, so that a message can point
// at a picture the stand serves (a shared story's preview) whatever port the stand got.
constexpr std::string_view kStandUrlMark = "{standUrl}";

// Rebuilds the whole tree and replaces the mark in string values at any depth; object keys stay as
// they are. The result has the same JSON kind as the input, which loadWorld() relies on.
boost::json::value withStandUrl(const boost::json::value& value, const std::string& standUrl) {
    if (const boost::json::string* text = value.if_string()) {
        if (text->find(kStandUrlMark) == boost::json::string::npos)
            return value;
        std::string out(*text);
        // The search goes on behind the inserted address, so text just inserted is not scanned
        // again. With an address of 21 characters, "{standUrl}/a" continues at index 21, on the
        // slash.
        for (std::size_t at = out.find(kStandUrlMark); at != std::string::npos;
             at = out.find(kStandUrlMark, at + standUrl.size()))
            out.replace(at, kStandUrlMark.size(), standUrl);
        return boost::json::value(out);
    }
    if (const boost::json::object* o = value.if_object()) {
        boost::json::object out;
        for (const auto& entry : *o)
            out[entry.key()] = withStandUrl(entry.value(), standUrl);
        return out;
    }
    if (const boost::json::array* array = value.if_array()) {
        boost::json::array out;
        for (const boost::json::value& item : *array)
            out.push_back(withStandUrl(item, standUrl));
        return out;
    }
    return value;
}

} // namespace

// The environment variable wins over the path set at build time, and an empty variable counts as
// unset. An empty result makes spec() go without definitions.
QString matrixSpecDir() {
    const QByteArray fromEnv = qgetenv("LUMO_MATRIX_SPEC");
    if (!fromEnv.isEmpty())
        return QString::fromLocal8Bit(fromEnv);
    return QString::fromUtf8(teststand_paths::matrixSpecDir());
}

std::string Call::token() const {
    return tokenText(request);
}

// Parses the body anew at each call and returns a copy, so a handler does well to keep the result.
// Both errors are thrown and become 400 replies in routeAsync().
object Call::body() const {
    boost::system::error_code error;
    boost::json::parse_options options;
    // The parser's default nesting limit is 32. Without the higher one, a valid but deeply nested
    // body would be answered with M_NOT_JSON.
    options.max_depth = 1024;
    const value parsed = boost::json::parse(request.body, error, {}, options);
    if (error)
        throw MatrixError(400, "M_NOT_JSON", "the body is not JSON: " + error.message());
    if (!parsed.is_object())
        throw MatrixError(400, "M_BAD_JSON", "the body must be a JSON object");
    return parsed.get_object();
}

Reply matrixError(int status, std::string_view errcode, std::string_view message) {
    return Reply::json(status, object{{"errcode", errcode}, {"error", message}});
}

Reply ok(const value& body) {
    return Reply::json(200, body);
}

// The constructor registers hooks on the Stand, so a second server for the same Stand would
// register them twice; the lookup prevents that.
Homeserver& Homeserver::of(Stand& stand) {
    auto& all = instances();
    auto found = all.find(&stand);
    if (found == all.end())
        found = all.emplace(&stand, std::unique_ptr<Homeserver>(new Homeserver(stand))).first;
    return *found->second;
}

// The callbacks capture this, so the object must stay at its address for as long as the Stand or
// the world may call them.
Homeserver::Homeserver(Stand& stand) : stand_(stand) {
    world_.onChange([this] { wakeWaiters(); });
    stand.addRequestObserver([this](const Request& request) { checkRequest(request); });
    stand.setUnmatched("/_matrix/", [this](const Request& request, bool pathKnown) {
        return unrecognized(request, pathKnown);
    });
    stand.addSeed([this](Stand&) { reseed(); });
    stand.addKeptState(
        "homeserver", [this] { return keptState(); },
        [this](const value& saved) { restoreKeptState(saved); });
}

// Writes the members that restoreKeptState() reads; a new field needs a change in both.
// Violations, rate limits, and waiters are left out. Devices become one flat list, and the userId
// in each entry is enough to rebuild the nested map.
value Homeserver::keptState() const {
    array loggedOut;
    for (const std::string& token : loggedOut_)
        loggedOut.emplace_back(token);
    object tokensOf;
    for (const auto& [userId, tokens] : tokensOf_) {
        array list;
        for (const std::string& token : tokens)
            list.emplace_back(token);
        tokensOf[userId] = std::move(list);
    }
    array devices;
    for (const auto& [userId, ofUser] : devices_) {
        for (const auto& [id, device] : ofUser) {
            devices.push_back(object{{"id", device.id},
                                     {"userId", device.userId},
                                     {"displayName", device.displayName},
                                     {"token", device.token},
                                     {"lastSeenMs", device.lastSeenMs},
                                     {"deviceKeys", device.deviceKeys},
                                     {"oneTimeKeys", device.oneTimeKeys},
                                     {"fallbackKeys", device.fallbackKeys}});
        }
    }
    return object{{"world", world_.dump()},
                  {"loggedOut", std::move(loggedOut)},
                  {"tokensOf", std::move(tokensOf)},
                  {"devices", std::move(devices)},
                  {"deviceSerial", deviceSerial_}};
}

// Reads tokens and devices into local containers first and touches the members only after the
// checks, so a malformed entry throws while the running state is still whole.
void Homeserver::restoreKeptState(const value& saved) {
    const object* top = saved.if_object();
    const value* worldState = top ? top->if_contains("world") : nullptr;
    const value* loggedOutState = top ? top->if_contains("loggedOut") : nullptr;
    const value* tokensOfState = top ? top->if_contains("tokensOf") : nullptr;
    if (!worldState || !worldState->is_object() || !loggedOutState || !loggedOutState->is_array() ||
        !tokensOfState || !tokensOfState->is_object())
        throw std::runtime_error("malformed homeserver state");
    std::set<std::string> loggedOut;
    for (const value& token : loggedOutState->get_array()) {
        if (!token.is_string())
            throw std::runtime_error("malformed homeserver state at loggedOut");
        loggedOut.emplace(token.get_string());
    }
    std::map<std::string, std::set<std::string>> tokensOf;
    for (const auto& entry : tokensOfState->get_object()) {
        if (!entry.value().is_array())
            throw std::runtime_error("malformed homeserver state at tokensOf");
        for (const value& token : entry.value().get_array()) {
            if (!token.is_string())
                throw std::runtime_error("malformed homeserver state at tokensOf");
            tokensOf[std::string(entry.key())].emplace(token.get_string());
        }
    }
    // A state written before devices were kept has none.
    std::map<std::string, std::map<std::string, Device>> devices;
    if (const value* devicesState = top->if_contains("devices")) {
        if (!devicesState->is_array())
            throw std::runtime_error("malformed homeserver state at devices");
        for (const value& entry : devicesState->get_array()) {
            const object* fields = entry.if_object();
            const auto textOf = [&](std::string_view key) {
                const value* v = fields ? fields->if_contains(key) : nullptr;
                if (!v || !v->is_string())
                    throw std::runtime_error("malformed homeserver state at devices");
                return std::string(v->get_string());
            };
            const auto objectOf = [&](std::string_view key) {
                const value* v = fields ? fields->if_contains(key) : nullptr;
                if (!v || !v->is_object())
                    throw std::runtime_error("malformed homeserver state at devices");
                return v->get_object();
            };
            Device device;
            device.id = textOf("id");
            device.userId = textOf("userId");
            device.displayName = textOf("displayName");
            device.token = textOf("token");
            // textOf() has already thrown if the entry was not an object, so fields cannot be null
            // here. A missing time, or one that is not an int64, becomes 0.
            const value* lastSeen = fields->if_contains("lastSeenMs");
            device.lastSeenMs = lastSeen && lastSeen->is_int64() ? lastSeen->get_int64() : 0;
            device.deviceKeys = objectOf("deviceKeys");
            device.oneTimeKeys = objectOf("oneTimeKeys");
            device.fallbackKeys = objectOf("fallbackKeys");
            // std::move is only a cast, so both keys are read before the assignment empties the
            // device. A repeated pair of user and device id keeps the last entry.
            devices[device.userId][device.id] = std::move(device);
        }
    }
    const value* serial = top->if_contains("deviceSerial");
    // Restored before the members below are assigned: if this throws, the tokens and devices are
    // still the earlier ones. Waiters are then dropped without a retry, since they were waiting on
    // the earlier world.
    world_.restore(worldState->get_object());
    waiters_.clear();
    loggedOut_ = std::move(loggedOut);
    tokensOf_ = std::move(tokensOf);
    devices_ = std::move(devices);
    // Starting again from 0 causes no clash, because signIn() skips the ids a user already has.
    deviceSerial_ = serial && serial->is_int64() ? serial->get_int64() : 0;
}

// Revokes the token of the call, and with everywhere also each token noted for the user. The
// issued token itself is not changed; authenticate() refuses it because its text is in loggedOut_.
void Homeserver::logout(const Call& call, bool everywhere) {
    const std::string token = tokenText(call.request);
    loggedOut_.insert(token);
    if (everywhere) {
        // signIn() notes the token of a device in tokensOf_ as well, so the devices can be erased
        // in one go without removeDevice() revoking them one by one.
        for (const std::string& used : tokensOf_[call.userId])
            loggedOut_.insert(used);
        devices_.erase(call.userId);
        return;
    }
    if (const Device* device = deviceOfToken(call.userId, token))
        removeDevice(call.userId, device->id);
}

// Creates a device or signs in again on a known one. A known device keeps its display name and
// keys and gets the new token, while its old token is revoked; the token passed in must therefore
// differ from the old one. The reference points into devices_ and is valid until that device is
// removed or the state is replaced.
Homeserver::Device& Homeserver::signIn(const std::string& userId, std::string deviceId,
                                       std::string displayName, std::string token) {
    auto& ofUser = devices_[userId];
    if (deviceId.empty()) {
        do {
            // The serial is shared by all users, but a clash is looked for only among this user's
            // devices. With the serial at 4 and STAND5 taken, the loop tries 5 and settles on
            // STAND6.
            deviceId = "STAND" + std::to_string(++deviceSerial_);
        } while (ofUser.count(deviceId));
    }
    Device& device = ofUser[deviceId];
    if (!device.token.empty())
        loggedOut_.insert(device.token);
    // An empty id marks an entry that the lookup above has just created.
    if (device.id.empty()) {
        device.id = deviceId;
        device.userId = userId;
        device.displayName = std::move(displayName);
    }
    device.token = std::move(token);
    device.lastSeenMs = world_.nowMs();
    // Reads device.token because the parameter has been moved from.
    tokensOf_[userId].insert(device.token);
    return device;
}

// Goes through the user's devices one by one, as they are keyed by id and not by token. The
// pointer leads into devices_ and does not outlive the device.
Homeserver::Device* Homeserver::deviceOfToken(const std::string& userId, const std::string& token) {
    const auto found = devices_.find(userId);
    if (found == devices_.end())
        return nullptr;
    for (auto& [id, device] : found->second) {
        if (device.token == token)
            return &device;
    }
    return nullptr;
}

Homeserver::Device* Homeserver::findDevice(const std::string& userId, const std::string& deviceId) {
    const auto found = devices_.find(userId);
    if (found == devices_.end())
        return nullptr;
    const auto device = found->second.find(deviceId);
    return device == found->second.end() ? nullptr : &device->second;
}

// A user without devices gives an empty list. The pointers come in order of device id and must not
// be kept across a removal.
std::vector<const Homeserver::Device*> Homeserver::devicesOf(const std::string& userId) const {
    std::vector<const Device*> list;
    if (const auto found = devices_.find(userId); found != devices_.end()) {
        for (const auto& [id, device] : found->second)
            list.push_back(&device);
    }
    return list;
}

// Returns false when the user or the device is unknown, and changes nothing then.
bool Homeserver::removeDevice(const std::string& userId, const std::string& deviceId) {
    const auto found = devices_.find(userId);
    if (found == devices_.end())
        return false;
    const auto device = found->second.find(deviceId);
    if (device == found->second.end())
        return false;
    // The token must be revoked before the erase destroys it; without this step authenticate()
    // would go on accepting it.
    loggedOut_.insert(device->second.token);
    // The caller's deviceId may be a reference to the id inside this very device, as in logout(),
    // so it must not be read after this line.
    found->second.erase(device);
    return true;
}

// Goes back to the seeded state: tokens, devices, violations, rate limits and waiters are emptied
// before the fixtures are read. The definitions held by spec() are kept.
void Homeserver::reseed() {
    loggedOut_.clear();
    tokensOf_.clear();
    devices_.clear();
    deviceSerial_ = 0;
    violations_.clear();
    rateLimits_.clear();
    waiters_.clear();
    const std::optional<boost::json::value> document = stand_.fixtures().readJson("homeserver/world.json");
    // A world file that is absent, malformed or not an object gives an empty document instead of
    // an error. The employees are added afterwards, to the world just loaded, and are skipped in
    // the same way if their file is of no use.
    loadWorld(document && document->is_object() ? document->get_object() : object());
    const std::optional<boost::json::value> directory = stand_.fixtures().readJson("user-service/employees.json");
    if (directory && directory->is_object()) {
        if (const value* employees = directory->get_object().if_contains("employees"); employees && employees->is_array())
            world_.addDirectoryUsers(employees->get_array());
    }
}

// Waiters go first, so that a change reported while the world loads cannot retry requests that
// waited on the old one.
void Homeserver::loadWorld(const object& document) {
    waiters_.clear();
    // The address is written into the document now and not at each reply, so the stand must know
    // its base URL before the world is loaded.
    world_.load(withStandUrl(document, stand_.baseUrl()).as_object());
}

// Loads the definitions at the first call and tries only once. After a failure it returns null
// from then on, without another warning, and the checks of requests and replies are skipped.
const openapi::Spec* Homeserver::spec() {
    if (!specTried_) {
        specTried_ = true;
        const QString dir = matrixSpecDir();
        if (dir.isEmpty()) {
            specError_ = "no Matrix definitions configured";
        } else {
            spec_ = openapi::Spec::load(dir, specError_);
        }
        if (!spec_)
            qCWarning(lcHomeserver) << "Matrix definitions not loaded:" << specError_.c_str();
    }
    return spec_.get();
}

// Only records what does not fit; the reply that turns a request away comes from refusal().
void Homeserver::checkRequest(const Request& request) {
    if (!isMatrixPath(request.path))
        return;
    const openapi::Spec* definitions = spec();
    if (!definitions)
        return;
    record(
        request, nullptr, definitions->candidates(request.method, request.path),
        [&](const openapi::Operation& operation) { return definitions->checkRequest(operation, request); });
}

namespace {

// The code a server gives for the first thing wrong with a request.
std::string_view errcodeOf(const std::string& problem) {
    // The whole text has to match: a problem that starts with "body: missing required property"
    // shares these words but must reach the M_MISSING_PARAM test below.
    if (problem.rfind("body: missing", 0) == 0 && problem.size() == std::string_view("body: missing").size())
        return "M_NOT_JSON";
    if (problem.rfind("body: not JSON", 0) == 0)
        return "M_NOT_JSON";
    if (problem.find("missing required property") != std::string::npos ||
        problem.find("\" is missing") != std::string::npos)
        return "M_MISSING_PARAM";
    if (problem.rfind("query", 0) == 0 || problem.rfind("path", 0) == 0)
        return "M_INVALID_PARAM";
    return "M_BAD_JSON";
}

} // namespace

// One candidate operation without problems is enough to let the request through. Otherwise the
// first candidate's problems make up the 400 reply. Without definitions, or without a candidate,
// nothing is refused.
std::optional<Reply> Homeserver::refusal(const Request& request) {
    if (!isMatrixPath(request.path))
        return std::nullopt;
    const openapi::Spec* definitions = spec();
    if (!definitions)
        return std::nullopt;
    std::vector<std::string> problems;
    for (const openapi::Operation* operation : definitions->candidates(request.method, request.path)) {
        std::vector<std::string> found = definitions->checkRequest(*operation, request);
        if (found.empty())
            return std::nullopt;
        if (problems.empty())
            problems = std::move(found);
    }
    if (problems.empty())
        return std::nullopt;
    std::string message = problems.front();
    // The message joins at most five problems, so with seven of them indexes 0 to 4 appear. The
    // error code depends on the first alone.
    for (std::size_t i = 1; i < problems.size() && i < 5; ++i)
        message += "; " + problems[i];
    return matrixError(400, errcodeOf(problems.front()), message);
}

// This reply is returned to the stand and does not pass through Answer::send(), so it has to be
// checked here.
Reply Homeserver::unrecognized(const Request& request, bool pathKnown) {
    const Reply reply = pathKnown
                            ? matrixError(405, "M_UNRECOGNIZED", "Unrecognized request: method not allowed")
                            : matrixError(404, "M_UNRECOGNIZED", "Unrecognized request");
    checkReply(request, reply);
    return reply;
}

// A null reply means that the request is being recorded; it sets the direction and leaves out the
// status. With no operations there is nothing to compare with, and nothing is recorded.
void Homeserver::record(const Request& request, const Reply* reply,
                        const std::vector<const openapi::Operation*>& operations,
                        const std::function<std::vector<std::string>(const openapi::Operation&)>& check) {
    if (operations.empty())
        return;
    // An exchange that fits one of the operations of its method and path fits the definitions.
    std::vector<std::string> problems;
    for (const openapi::Operation* operation : operations) {
        std::vector<std::string> found = check(*operation);
        if (found.empty())
            return;
        // The first operation with problems is the first in the list, since a fitting one would
        // have returned. The problems therefore belong to the operation id recorded below.
        if (problems.empty())
            problems = std::move(found);
    }
    boost::json::array list;
    for (std::string& problem : problems)
        list.push_back(value(problem));
    object violation{{"direction", reply ? "reply" : "request"},
                     {"method", request.method},
                     {"path", request.path},
                     {"operation", operations.front()->id}};
    if (reply)
        violation["status"] = reply->status;
    violation["problems"] = std::move(list);
    violations_.push_back(std::move(violation));
}

// Leaves the reply as it is and only records a mismatch, so a handler's wrong answer still reaches
// the client.
void Homeserver::checkReply(const Request& request, const Reply& reply) {
    const openapi::Spec* definitions = spec();
    if (!definitions)
        return;
    record(request, &reply, definitions->candidates(request.method, request.path),
           [&](const openapi::Operation& operation) {
               return definitions->checkReply(operation, reply.status,
                                              reply.header("Content-Type").value_or(""), reply.body);
           });
}

// Returns the refusal to send, or nothing once userId is filled in. A request with no token gets
// M_MISSING_TOKEN; one that is unknown, expired or logged out gets M_UNKNOWN_TOKEN.
std::optional<Reply> Homeserver::authenticate(const Request& request, std::string& userId) {
    const std::optional<std::string> header = request.header("Authorization");
    if (!header || header->rfind("Bearer ", 0) != 0) {
        // The access token may also come as a query parameter.
        if (!request.queryItem("access_token"))
            return matrixError(401, "M_MISSING_TOKEN", "no access token");
    }
    const std::string raw = tokenText(request);
    std::optional<auth::IssuedToken> token = auth::bearerToken(request, stand_);
    // The query token is looked up here only when there is no Authorization header. The lookup
    // goes by text alone, so the kind and the expiry are tested separately.
    if (!token && !request.header("Authorization")) {
        token = auth::findToken(stand_, raw);
        if (token && (token->kind != "access" || !auth::isActive(*token, auth::nowSeconds())))
            token.reset();
    }
    if (!token || loggedOut_.count(raw))
        return matrixError(401, "M_UNKNOWN_TOKEN", "unknown or expired access token");
    userId = world_.userForLogin(token->login).id;
    // Noted so that a logout everywhere also revokes tokens that did not come from signIn() and
    // belong to no device.
    tokensOf_[userId].insert(raw);
    if (Device* device = deviceOfToken(userId, raw))
        device->lastSeenMs = world_.nowMs();
    world_.touch(userId);
    return std::nullopt;
}

// Without a method the rule applies to every method. A positive times is the number of requests it
// turns away; zero or less keeps it in force.
void Homeserver::limitRate(std::optional<std::string> method, RoutePattern path, std::int64_t retryAfterMs,
                           std::int64_t times) {
    rateLimits_.push_back({std::move(method), std::move(path), retryAfterMs, times});
}

// The first matching rule in the order of addition answers, and only its count goes down.
std::optional<Reply> Homeserver::rateLimited(const Request& request) {
    const std::vector<std::string> segments = splitPath(request.path);
    for (auto it = rateLimits_.begin(); it != rateLimits_.end(); ++it) {
        if ((it->method && *it->method != request.method) || !it->path.match(segments, nullptr))
            continue;
        // Copied because the erase below invalidates the iterator.
        const std::int64_t retryAfter = it->retryAfterMs;
        // With times at 2, the first match leaves 1 and the second brings it to 0 and removes the
        // rule, while both still get the 429. The loop must end after the erase, which it does by
        // returning.
        if (it->times > 0 && --it->times == 0)
            rateLimits_.erase(it);
        return Reply::json(429, object{{"errcode", "M_LIMIT_EXCEEDED"},
                                       {"error", "Too many requests"},
                                       {"retry_after_ms", retryAfter}});
    }
    return std::nullopt;
}

// Keeps its own request behind a shared pointer, because a reply may be sent after the handler has
// returned and checkReply() still needs the request then. Copies of an answer share the request
// and the responder.
Homeserver::Answer::Answer(Homeserver* server, Request request, std::shared_ptr<Responder> responder)
    : server_(server), request_(std::make_shared<const Request>(std::move(request))),
      responder_(std::move(responder)) {}

// Once the responder is closed the reply is dropped before the check, so an answer nobody receives
// leaves no violation.
void Homeserver::Answer::send(Reply reply) const {
    if (!responder_->isOpen())
        return;
    server_->checkReply(*request_, reply);
    responder_->send(std::move(reply));
}

bool Homeserver::Answer::isOpen() const {
    return responder_->isOpen();
}

// Wraps a handler that returns its reply as one that sends it at once. An exception it throws
// passes through the wrapper to the catch in routeAsync().
void Homeserver::route(const std::string& method, std::string_view pattern, Handler handler, Access access) {
    routeAsync(
        method, pattern,
        [handler = std::move(handler)](Call& call, const Answer& answer) { answer.send(handler(call)); },
        access);
}

void Homeserver::routeAsync(const std::string& method, std::string_view pattern, AsyncHandler handler,
                            Access access) {
    stand_.routeAsync(
        method, pattern,
        [this, access, handler = std::move(handler)](const Request& request, Stand&, Responder responder) {
            const Answer answer(this, request, std::make_shared<Responder>(responder));
            // The order decides which error a client sees: a limited request gets 429 even without
            // a token, and a malformed one without a token gets 401 before its content is looked
            // at.
            if (std::optional<Reply> limited = rateLimited(request)) {
                answer.send(std::move(*limited));
                return;
            }
            std::string userId;
            try {
                if (access == Access::User) {
                    if (std::optional<Reply> refused = authenticate(request, userId)) {
                        answer.send(std::move(*refused));
                        return;
                    }
                }
                if (std::optional<Reply> refused = refusal(request)) {
                    answer.send(std::move(*refused));
                    return;
                }
                // The call is local to this function, so a handler that answers later must not
                // keep a reference to it; a copy of the answer may be kept. On routes without
                // Access::User the user id is empty.
                Call call{request, userId, world_};
                handler(call, answer);
            } catch (const MatrixError& error) {
                // Covers only what is thrown before the handler returns; a later retry of a waiter
                // runs outside this try block. Other exception types pass on to the stand.
                answer.send(matrixError(error.status(), error.errcode(), error.what()));
            }
        });
}

void Homeserver::addWaiter(std::shared_ptr<Waiter> waiter) {
    waiters_.push_back(std::move(waiter));
}

// Runs at each change the world reports and gives each pending waiter one try.
void Homeserver::wakeWaiters() {
    if (waiters_.empty())
        return;
    // Answering may change nothing in the world, but a retry may add waiters: work on a copy.
    auto pending = std::move(waiters_);
    // The move leaves the list in an unspecified state, so it is emptied before a retry can add to
    // it.
    waiters_.clear();
    for (auto& waiter : pending) {
        // False means that the waiter has to go on waiting. It is put back behind those added
        // during this round, which are not tried until the next change.
        if (!waiter->retry())
            waiters_.push_back(std::move(waiter));
    }
}

// Registers the same handler under both version prefixes. The first call copies the handler and
// only the second may move it; the other way round, one route would get an empty handler.
void clientRoute(Homeserver& server, const std::string& method, std::string_view suffix, Handler handler,
                 Homeserver::Access access) {
    server.route(method, "/_matrix/client/v3" + std::string(suffix), handler, access);
    server.route(method, "/_matrix/client/r0" + std::string(suffix), std::move(handler), access);
}

// Goes through QString because folding has to work on characters and not on bytes: "ÄB" becomes
// "äb". Bytes that are not valid UTF-8 come back as replacement characters.
std::string folded(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).toCaseFolded().toStdString();
}

// The ids are compared exactly, including case. It throws, so it belongs in code that runs under
// the catch in routeAsync().
void requireSelf(const Call& call, const std::string& userId) {
    if (userId != call.userId)
        throw MatrixError(403, "M_FORBIDDEN", "the path names " + userId + ", the token " + call.userId);
}

// An absent key and a wrong type give different error codes. A JSON null counts as present and so
// as a wrong type, while an empty string is accepted.
std::string requiredText(const object& body, std::string_view key) {
    const value* v = body.if_contains(key);
    if (!v)
        throw MatrixError(400, "M_MISSING_PARAM", "\"" + std::string(key) + "\" is missing");
    if (!v->is_string())
        throw MatrixError(400, "M_BAD_JSON", "\"" + std::string(key) + "\" must be a string");
    return std::string(v->get_string());
}

// Keeps "absent" apart from false, so the caller can choose its own default. An explicit null is
// an error, not an absent flag.
std::optional<bool> optionalFlag(const object& body, std::string_view key) {
    const value* v = body.if_contains(key);
    if (!v)
        return std::nullopt;
    if (!v->is_bool())
        throw MatrixError(400, "M_BAD_JSON", "\"" + std::string(key) + "\" must be a boolean");
    return v->get_bool();
}

std::optional<std::int64_t> queryInteger(const Request& request, std::string_view name) {
    const std::optional<std::string> text = request.queryItem(name);
    if (!text)
        return std::nullopt;
    std::int64_t number = 0;
    const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), number);
    // Reading stops at the first character that is not a digit, so "12abc" gives 12 without an
    // error and only the end position reveals the rest. Empty text, a leading plus and values
    // beyond 64 bits are refused as well; "-5" is accepted, so a caller that needs a positive
    // number must test for it.
    if (error != std::errc() || end != text->data() + text->size())
        throw MatrixError(400, "M_INVALID_PARAM", "\"" + std::string(name) + "\" must be a whole number");
    return number;
}

} // namespace teststand::homeserver
