#pragma once

#include "world.h"

#include "http_message.h"
#include "route_pattern.h"

#include <boost/json/array.hpp>

#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace teststand {
class Stand;
class Responder;
namespace openapi {
class Spec;
struct Operation;
} // namespace openapi
} // namespace teststand

namespace teststand::homeserver {

// One call of a homeserver route: the request, the signed-in Matrix user (empty on public routes)
// and the world.
struct Call {
    const Request& request;
    std::string userId;
    World& world;

    // The body as a JSON object; 400 M_NOT_JSON / M_BAD_JSON otherwise.
    object body() const;
    std::string param(std::string_view name) const { return request.param(name); }
    // The access token the request carries (header or query item); empty on public routes.
    std::string token() const;
};

using Handler = std::function<Reply(Call& call)>;

// A reply in the Matrix error format.
Reply matrixError(int status, std::string_view errcode, std::string_view message);
Reply ok(const value& body);

// The homeserver of one stand: the world (seeded from fixtures/homeserver/world.json after every
// reset), the schema checks of standard requests and replies, waiting syncs and rate limits.
class Homeserver {
public:
    static Homeserver& of(Stand& stand);

    World& world() { return world_; }
    Stand& stand() { return stand_; }

    enum class Access { User, Public };
    // A route of the homeserver: bearer check (a Matrix 401 otherwise), rate limits, Matrix errors
    // as replies, and the reply checked against the definitions when the operation is standard.
    void route(const std::string& method, std::string_view pattern, Handler handler,
               Access access = Access::User);
    // For sync, which may wait: the handler answers whenever ready; the reply is checked then.
    class Answer {
    public:
        Answer(Homeserver* server, Request request, std::shared_ptr<Responder> responder);
        void send(Reply reply) const;
        bool isOpen() const;

    private:
        Homeserver* server_;
        std::shared_ptr<const Request> request_;
        std::shared_ptr<Responder> responder_;
    };
    using AsyncHandler = std::function<void(Call& call, const Answer& answer)>;
    void routeAsync(const std::string& method, std::string_view pattern, AsyncHandler handler,
                    Access access = Access::User);

    // Violations of the definitions: {"direction", "method", "path", "status"?, "problems"}.
    const boost::json::array& violations() const { return violations_; }
    void clearViolations() { violations_.clear(); }
    void checkReply(const Request& request, const Reply& reply);
    // Nothing when the definitions cannot be read (the reason is kept in specError()).
    const openapi::Spec* spec();
    const std::string& specError() const { return specError_; }

    // The next `times` requests matching method and path get 429 with retry_after_ms.
    void limitRate(std::optional<std::string> method, RoutePattern path, std::int64_t retryAfterMs,
                   std::int64_t times);

    // Sync waiters wake on every change of the world.
    struct Waiter;
    void addWaiter(std::shared_ptr<Waiter> waiter);

    // Ends the Matrix login of the request's token, or of every token the user has used here; the
    // devices of those tokens go with them.
    void logout(const Call& call, bool everywhere);

    // A device that signed in with a password (POST /login), its token and the keys it uploaded.
    struct Device {
        std::string id;
        std::string userId;
        std::string displayName;
        std::string token;
        std::int64_t lastSeenMs = 0;
        object deviceKeys;   // "device_keys" of /keys/upload
        object oneTimeKeys;  // "algorithm:key id" → key
        object fallbackKeys; // "algorithm:key id" → key
    };
    // A device id that the user has not used yet, or the given one; its old token stops working.
    Device& signIn(const std::string& userId, std::string deviceId, std::string displayName,
                   std::string token);
    Device* deviceOfToken(const std::string& userId, const std::string& token);
    Device* findDevice(const std::string& userId, const std::string& deviceId);
    std::vector<const Device*> devicesOf(const std::string& userId) const;
    // Signs the device out (its token ends); false when the user has no such device.
    bool removeDevice(const std::string& userId, const std::string& deviceId);

    // The seed world document (fixtures) or the one a test loaded; "{standUrl}" in any of its texts
    // reads as the stand's own address.
    void loadWorld(const object& document);
    void reseed();

private:
    explicit Homeserver(Stand& stand);
    std::optional<Reply> authenticate(const Request& request, std::string& userId);
    std::optional<Reply> rateLimited(const Request& request);
    void checkRequest(const Request& request);
    // A request outside the definitions, refused as a server would: 400 with M_NOT_JSON,
    // M_MISSING_PARAM, M_INVALID_PARAM or M_BAD_JSON.
    std::optional<Reply> refusal(const Request& request);
    Reply unrecognized(const Request& request, bool pathKnown);
    void record(const Request& request, const Reply* reply,
                const std::vector<const openapi::Operation*>& operations,
                const std::function<std::vector<std::string>(const openapi::Operation&)>& check);
    void wakeWaiters();
    value keptState() const;
    void restoreKeptState(const value& saved);

    Stand& stand_;
    World world_;
    boost::json::array violations_;
    std::unique_ptr<openapi::Spec> spec_;
    bool specTried_ = false;
    std::string specError_;
    struct RateLimit {
        std::optional<std::string> method;
        RoutePattern path;
        std::int64_t retryAfterMs = 0;
        std::int64_t times = 1;
    };
    std::vector<RateLimit> rateLimits_;
    std::vector<std::shared_ptr<Waiter>> waiters_;
    std::set<std::string> loggedOut_;
    std::map<std::string, std::set<std::string>> tokensOf_;
    std::map<std::string, std::map<std::string, Device>> devices_; // user → device id → device
    std::int64_t deviceSerial_ = 0;
};

struct Homeserver::Waiter {
    std::function<bool()> retry; // true once answered (or gone)
};

// A standard client route under both "/_matrix/client/v3" and "/_matrix/client/r0".
void clientRoute(Homeserver& server, const std::string& method, std::string_view suffix, Handler handler,
                 Homeserver::Access access = Homeserver::Access::User);
// The path's user must be the caller.
void requireSelf(const Call& call, const std::string& userId);
// Body members of the expected JSON type, else 400 M_BAD_JSON / M_MISSING_PARAM.
std::string requiredText(const object& body, std::string_view key);
std::optional<bool> optionalFlag(const object& body, std::string_view key);
std::optional<std::int64_t> queryInteger(const Request& request, std::string_view name);

// The text case-folded (Cyrillic included), for searches that ignore case.
std::string folded(std::string_view text);

// Path of the Matrix definitions: $LUMO_MATRIX_SPEC, else the copy under tests/data/.
QString matrixSpecDir();

} // namespace teststand::homeserver
