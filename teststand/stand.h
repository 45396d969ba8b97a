#pragma once

#include "fixture_files.h"
#include "http_message.h"
#include "http_server.h"
#include "request_log.h"
#include "route_pattern.h"
#include "script_queue.h"
#include "stand_clock.h"

#include <boost/json/object.hpp>

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace teststand {

// The local back end: scripts first, then routes, then fixture files, else 404. Everything but the
// control API under /_stand/ is recorded.
class Stand {
public:
    using Handler = std::function<Reply(const Request& request, Stand& stand)>;
    using AsyncHandler = std::function<void(const Request& request, Stand& stand, Responder responder)>;
    using Seed = std::function<void(Stand& stand)>;

    explicit Stand(QString fixturesDir);
    ~Stand();
    Stand(const Stand&) = delete;
    Stand& operator=(const Stand&) = delete;

    // method "*" takes any method; GET routes also answer HEAD. Among matching routes the one with the
    // most literal segments wins, then the one registered first. Throws on a malformed pattern.
    // A module's own control routes go under /_stand/<module>/ (not recorded, never scripted); the
    // built-in names (health, requests, script, clock, reset) stay the stand's.
    void route(std::string method, std::string_view pattern, Handler handler);
    // For replies that wait (long polls): answer through the responder whenever ready.
    void routeAsync(std::string method, std::string_view pattern, AsyncHandler handler);

    // Answers the requests under a path prefix that no route takes, before the fixture files: a
    // service that answers unknown calls in its own error format. pathKnown: a route takes the path
    // with another method.
    using Unmatched = std::function<Reply(const Request& request, bool pathKnown)>;
    void setUnmatched(std::string prefix, Unmatched handler);

    // Shared by all handlers; cleared on reset.
    boost::json::object& state() { return state_; }
    // Runs now and again after every reset, to put seeded data back into state().
    void addSeed(Seed seed);
    // A seed of data dated from the clock's day: runs as addSeed's do, and again whenever the clock
    // is set, after which it must leave no data of the former day behind.
    void addDatedSeed(Seed seed);

    // The day and zone dated data count from; PUT /_stand/clock sets it, a reset puts the machine's
    // back.
    const StandClock& clock() const { return clock_; }
    // Sets the clock (see StandClock::set) and reruns the dated seeds; the reason on a bad body.
    std::optional<std::string> setClock(const boost::json::value& body);
    // Sees every recorded request before scripts and routes answer it.
    void addRequestObserver(std::function<void(const Request& request)> observer);
    // Clears scripts, records and state, puts the machine's clock back, then runs the seeds.
    void reset();

    // What a module keeps across runs when the stand has a state folder: state() is kept as it is;
    // a module with data of its own adds it here. restore() throws for a value it cannot take.
    using SaveState = std::function<boost::json::value()>;
    using RestoreState = std::function<void(const boost::json::value& saved)>;
    void addKeptState(std::string name, SaveState save, RestoreState restore);

    struct StateOpened {
        enum class Outcome { New, Restored, Unreadable };
        Outcome outcome = Outcome::New;
        QString file;
        QString reason;    // Unreadable: why
        QString keptAside; // Unreadable: where the file went, so that nothing is lost
    };
    // Restores what the folder keeps and writes every change there from now on (shortly after each
    // request, and by saveState()). An unreadable file leaves the stand as seeded. Throws
    // std::runtime_error when the folder cannot be made or another stand holds it.
    StateOpened useStateFolder(const QString& dir);
    // False (with the reason) when the state could not be written; true without a state folder.
    bool saveState(QString* error = nullptr);

    const FixtureFiles& fixtures() const { return fixtures_; }
    RequestLog& log() { return log_; }
    ScriptQueue& scripts() { return scripts_; }

    bool listen(quint16 port);
    quint16 port() const;
    std::string baseUrl() const;
    QString errorString() const;
    bool portTaken() const;

private:
    struct StateFolder;
    struct KeptState {
        std::string name;
        SaveState save;
        RestoreState restore;
    };
    void scheduleSave();
    struct Route {
        std::string method;
        RoutePattern pattern;
        AsyncHandler handler;
    };

    void handle(Request request, Responder responder);
    bool hasRouteFor(const std::vector<std::string>& segments) const;
    Reply fixtureReply(const Request& request, const std::vector<std::string>& segments) const;

    FixtureFiles fixtures_;
    RequestLog log_;
    ScriptQueue scripts_;
    boost::json::object state_;
    struct SeedEntry {
        Seed seed;
        bool dated = false;
    };
    std::vector<SeedEntry> seeds_;
    StandClock clock_;
    std::vector<std::function<void(const Request&)>> observers_;
    std::vector<Route> routes_;
    std::vector<std::pair<std::string, Unmatched>> unmatched_;
    std::vector<KeptState> kept_;
    std::unique_ptr<StateFolder> stateFolder_;
    std::unique_ptr<HttpServer> server_;
};

} // namespace teststand
