/*
 * Runs a local HTTP back end for tests and can keep its data in a folder between runs. Each
 * request enters through handle, which tries the control API, queued scripts, routes, prefix
 * handlers and fixture files in turn until one answers. Seeds fill the shared state when they are
 * added and again on reset, the dated ones also when the clock is set. Kept parts are gathered
 * into one JSON file, saved shortly after requests and restored when the folder is opened. Seeds
 * and kept parts must therefore be registered before the folder is opened.
 */
#include "stand.h"

#include "control_api.h"

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QLoggingCategory>
#include <QSaveFile>
#include <QTimer>

#include <stdexcept>

namespace teststand {

Q_LOGGING_CATEGORY(lcStand, "lumo.teststand", QtWarningMsg)

namespace {

// Marks the file as this stand's, so that a file of anything else in the folder is never taken for
// state; the version changes when what is kept changes shape.
constexpr std::string_view kStateFormat = "teststand-state";
constexpr std::int64_t kStateVersion = 1;
// At most this long passes between the first unsaved change and the timer's write, since
// scheduleSave does not restart a running timer.
constexpr int kSaveDelayMs = 100;

} // namespace

// Exists only once a state folder is in use. It owns the lock, so the folder stays claimed until
// the stand is destroyed.
struct Stand::StateFolder {
    QString file;
    QLockFile lock;
    QTimer saveTimer;

    explicit StateFolder(const QString& dir)
        : file(QDir(dir).filePath(QStringLiteral("teststand-state.json"))),
          lock(QDir(dir).filePath(QStringLiteral("teststand.lock"))) {}
};

Stand::Stand(QString fixturesDir)
    : fixtures_(std::move(fixturesDir)),
      server_(std::make_unique<HttpServer>([this](Request request, Responder responder) {
          handle(std::move(request), std::move(responder));
      })) {
    addKeptState(
        "stand", [this] { return boost::json::value(state_); },
        [this](const boost::json::value& saved) {
            if (!saved.is_object())
                throw std::runtime_error("the stand's state is not an object");
            state_ = saved.get_object();
        });
    // The pinned day and zone go with the data dated from them; restored, they seed nothing again.
    addKeptState(
        "clock", [this] { return boost::json::value(clock_.pinned()); },
        [this](const boost::json::value& saved) {
            if (const std::optional<std::string> error = clock_.set(saved))
                throw std::runtime_error("the stand's clock: " + *error);
        });
}

// Defined here because StateFolder is incomplete in the header. The server is declared last and so
// is destroyed first, while the routes and state its callback uses still exist. Nothing is saved
// here: a pending timer goes with its folder, so call saveState() first to keep the latest
// changes.
Stand::~Stand() = default;

// The name is the part's key in the state file, so it must be unique; "stand" and "clock" are
// taken by the constructor. Parts are restored in the order they were added.
void Stand::addKeptState(std::string name, SaveState save, RestoreState restore) {
    kept_.push_back({std::move(name), std::move(save), std::move(restore)});
}

// Call this after all addSeed, addDatedSeed and addKeptState calls: a seed added later writes over
// restored data, and a part added later is saved but not restored.
Stand::StateOpened Stand::useStateFolder(const QString& dir) {
    if (!QDir().mkpath(dir))
        throw std::runtime_error("cannot make the state folder \"" + dir.toStdString() + "\"");
    auto folder = std::make_unique<StateFolder>(dir);
    // QLockFile treats a lock as stale after 30 seconds by default, even if its owner still runs.
    // Zero turns that age limit off, so a long-running stand keeps its folder.
    folder->lock.setStaleLockTime(0);
    if (!folder->lock.tryLock(0)) {
        qint64 pid = 0;
        QString host;
        QString app;
        folder->lock.getLockInfo(&pid, &host, &app);
        throw std::runtime_error("the state folder \"" + dir.toStdString() + "\" is in use by another " +
                                 "teststand (pid " + std::to_string(pid) + ")");
    }

    // The outcome stays New when the folder has no state file yet.
    StateOpened opened;
    opened.file = folder->file;
    QFile file(folder->file);
    if (file.exists()) {
        QString reason;
        if (!file.open(QIODevice::ReadOnly)) {
            reason = file.errorString();
        } else {
            const QByteArray bytes = file.readAll();
            file.close();
            boost::json::parse_options options;
            options.allow_invalid_utf8 = true; // state() may hold bytes that are no text
            boost::system::error_code parseError;
            const boost::json::value document = boost::json::parse(
                std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), parseError, {},
                options);
            // Each lookup yields null when the one before it failed, so the chain below can name
            // the first thing wrong without touching a missing value.
            const boost::json::object* top = parseError ? nullptr : document.if_object();
            const boost::json::value* format = top ? top->if_contains("format") : nullptr;
            const boost::json::value* version = top ? top->if_contains("version") : nullptr;
            const boost::json::value* parts = top ? top->if_contains("parts") : nullptr;
            if (parseError) {
                reason = QStringLiteral("not JSON: ") + QString::fromStdString(parseError.message());
            } else if (!format || !format->is_string() || format->get_string() != kStateFormat) {
                reason = QStringLiteral("not a teststand state file");
            } else if (!version || !version->is_int64() || version->get_int64() != kStateVersion) {
                reason = QStringLiteral("a version other than %1").arg(kStateVersion);
            } else if (!parts || !parts->is_object()) {
                reason = QStringLiteral("no parts");
            } else {
                try {
                    for (const KeptState& part : kept_) {
                        // A part missing from the file keeps its seeded data. A saved part that
                        // nobody registered is ignored, and the next save leaves it out.
                        if (const boost::json::value* saved = parts->get_object().if_contains(part.name))
                            part.restore(*saved);
                    }
                } catch (const std::exception& error) {
                    reason = QString::fromUtf8(error.what());
                }
            }
        }
        if (reason.isEmpty()) {
            opened.outcome = StateOpened::Outcome::Restored;
        } else {
            // A part may have been restored before another failed: back to the seeds, all of it.
            reset();
            opened.outcome = StateOpened::Outcome::Unreadable;
            opened.reason = reason;
            opened.keptAside = folder->file + QStringLiteral(".unreadable");
            // QFile::rename does not replace an existing file, so the copy set aside earlier has
            // to go first; only the latest one is kept.
            QFile::remove(opened.keptAside);
            if (!QFile::rename(folder->file, opened.keptAside))
                throw std::runtime_error("cannot move the unreadable state file \"" +
                                         folder->file.toStdString() + "\" aside");
        }
    }
    folder->saveTimer.setSingleShot(true);
    folder->saveTimer.setInterval(kSaveDelayMs);
    QObject::connect(&folder->saveTimer, &QTimer::timeout, [this] {
        QString error;
        if (!saveState(&error))
            qCWarning(lcStand) << "cannot write the state:" << error;
    });
    stateFolder_ = std::move(folder);
    // The folder holds the state from the start, whatever it held before.
    QString error;
    // Also proves at startup that the folder can be written, rather than at the first request.
    if (!saveState(&error))
        throw std::runtime_error("cannot write the state: " + error.toStdString());
    return opened;
}

bool Stand::saveState(QString* error) {
    if (!stateFolder_)
        return true;
    // This write covers whatever the timer was waiting to save.
    stateFolder_->saveTimer.stop();
    boost::json::object parts;
    for (const KeptState& part : kept_)
        parts[part.name] = part.save();
    // Format, version and parts are checked when the file is read back; savedAtMs is not read by
    // the restore.
    const boost::json::object document{{"format", kStateFormat},
                                       {"version", kStateVersion},
                                       {"savedAtMs", QDateTime::currentMSecsSinceEpoch()},
                                       {"parts", std::move(parts)}};
    const std::string text = boost::json::serialize(document);
    // Written beside and renamed over, so that a stand killed while writing leaves the last whole file.
    QSaveFile file(stateFolder_->file);
    // A short write counts as a failure. Without a successful commit QSaveFile leaves the previous
    // file in place.
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size()) ||
        !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

void Stand::scheduleSave() {
    if (stateFolder_ && !stateFolder_->saveTimer.isActive())
        stateFolder_->saveTimer.start();
}

void Stand::route(std::string method, std::string_view pattern, Handler handler) {
    // Plain handlers are wrapped as asynchronous ones, so handle has a single kind to call. An
    // exception from the wrapped handler passes through to handle, which answers 500.
    routeAsync(std::move(method), pattern,
               [handler = std::move(handler)](const Request& request, Stand& stand, Responder responder) {
                   responder.send(handler(request, stand));
               });
}

void Stand::routeAsync(std::string method, std::string_view pattern, AsyncHandler handler) {
    routes_.push_back({std::move(method), RoutePattern(pattern), std::move(handler)});
}

void Stand::setUnmatched(std::string prefix, Unmatched handler) {
    unmatched_.emplace_back(std::move(prefix), std::move(handler));
}

void Stand::addSeed(Seed seed) {
    // Runs before it is stored, so a seed that throws here is not registered.
    seed(*this);
    seeds_.push_back({std::move(seed), false});
}

void Stand::addDatedSeed(Seed seed) {
    seed(*this);
    seeds_.push_back({std::move(seed), true});
}

std::optional<std::string> Stand::setClock(const boost::json::value& body) {
    // A refused body returns before any seed runs. Plain seeds are not rerun, so other changes in
    // the state survive a new date.
    if (std::optional<std::string> error = clock_.set(body))
        return error;
    for (const SeedEntry& entry : seeds_) {
        if (entry.dated)
            entry.seed(*this);
    }
    scheduleSave();
    return std::nullopt;
}

void Stand::addRequestObserver(std::function<void(const Request& request)> observer) {
    observers_.push_back(std::move(observer));
}

// Routes, observers, prefix handlers and kept-part registrations survive. The clock goes back
// before the seeds run, because dated seeds count from its day. A module's own kept data is not
// cleared here, so its seed has to put that back.
void Stand::reset() {
    scripts_.clear();
    log_.clear();
    state_.clear();
    clock_.useMachine();
    for (const SeedEntry& entry : seeds_)
        entry.seed(*this);
}

bool Stand::listen(quint16 port) {
    return server_->listen(port);
}

bool Stand::portTaken() const {
    return server_->portTaken();
}

quint16 Stand::port() const {
    return server_->port();
}

std::string Stand::baseUrl() const {
    return "http://127.0.0.1:" + std::to_string(port());
}

QString Stand::errorString() const {
    return server_->errorString();
}

void Stand::handle(Request request, Responder responder) {
    // Any request may change what is kept (a sync marks its user as seen); writes are gathered.
    scheduleSave();
    const std::vector<std::string> segments = splitPath(request.path);
    // Endpoint modules may add control routes of their own under /_stand/: not recorded, never scripted.
    const bool control = isControlPath(segments);
    // The method plays no part in this test, so a module's control path asked for with the wrong
    // method goes on to the routes below and not to the built-in control API.
    if (control && !hasRouteFor(segments)) {
        responder.send(handleControl(*this, request, segments));
        return;
    }
    if (!control) {
        // Recording and observers come before scripts, so a request answered by a script or a
        // fault is still logged.
        log_.record(request);
        for (const auto& observer : observers_)
            observer(request);
        if (std::optional<Reply> scripted = scripts_.take(request, segments)) {
            responder.send(std::move(*scripted));
            return;
        }
    }

    const Route* best = nullptr;
    bool pathKnown = false;
    std::string allowed;
    // The method is checked before routes are ranked, so a more literal route for another method
    // cannot win. For GET /rooms/list, "/rooms/list" counts 2 and beats "/rooms/{id}" with 1; the
    // strict comparison leaves a tie with the route registered first.
    for (const Route& candidate : routes_) {
        if (!candidate.pattern.match(segments, nullptr))
            continue;
        pathKnown = true;
        if (allowed.find(candidate.method) == std::string::npos)
            allowed += (allowed.empty() ? "" : ", ") + candidate.method;
        const bool methodFits = candidate.method == "*" || candidate.method == request.method ||
                                (request.method == "HEAD" && candidate.method == "GET");
        if (methodFits && (!best || candidate.pattern.literalCount() > best->pattern.literalCount()))
            best = &candidate;
    }
    if (best) {
        // The search passed no map; matching the winner again puts only its parameters into the
        // request.
        best->pattern.match(segments, &request.params);
        try {
            best->handler(request, *this, responder);
        } catch (const std::exception& error) {
            qCWarning(lcStand) << "route" << best->pattern.text().c_str() << "failed:" << error.what();
            responder.send(Reply::error(500, std::string("handler failed: ") + error.what()));
        }
        return;
    }
    for (const auto& [prefix, handler] : unmatched_) {
        // The first registered prefix that fits wins. It is compared with the request's path as
        // text, not by segments, so "/api" also takes "/apiary" while "/api/" does not.
        if (request.path.rfind(prefix, 0) == 0) {
            responder.send(handler(request, pathKnown));
            return;
        }
    }
    if (request.method == "GET" || request.method == "HEAD") {
        Reply reply = fixtureReply(request, segments);
        // A fixture's 404 is held back when some route knows the path, so GET on a path that has
        // only a POST route and no file gets 405 with "Allow: POST". Other fixture replies, such
        // as 400 or 403, are sent as they are.
        if (reply.status != 404 || !pathKnown) {
            responder.send(std::move(reply));
            return;
        }
    }
    if (pathKnown) {
        Reply reply = Reply::error(405, "method not allowed");
        reply.setHeader("Allow", allowed);
        responder.send(std::move(reply));
        return;
    }
    responder.send(Reply::json(
        404,
        boost::json::object{{"error", "not found"}, {"method", request.method}, {"path", request.path}}));
}

bool Stand::hasRouteFor(const std::vector<std::string>& segments) const {
    for (const Route& candidate : routes_) {
        // Only routes written under /_stand/, so that no "/{a}/{b}" route hides the built-in names.
        if (candidate.pattern.text().rfind("/_stand/", 0) == 0 && candidate.pattern.match(segments, nullptr))
            return true;
    }
    return false;
}

// A missing file and one that cannot be opened both leave the switch and share the 404 below,
// which handle may turn into a 405.
Reply Stand::fixtureReply(const Request& request, const std::vector<std::string>& segments) const {
    const FixtureFiles::Lookup found = fixtures_.lookup(segments);
    switch (found.outcome) {
    case FixtureFiles::Outcome::Rejected:
        return Reply::error(400, "path leaves the fixtures folder");
    case FixtureFiles::Outcome::Escapes:
        return Reply::error(403, "path leaves the fixtures folder");
    case FixtureFiles::Outcome::Missing:
        break;
    case FixtureFiles::Outcome::Found: {
        QFile file(found.filePath);
        if (!file.open(QIODevice::ReadOnly))
            break;
        const QByteArray bytes = file.readAll();
        return Reply::text(200, bytes.toStdString(), FixtureFiles::contentTypeFor(found.filePath));
    }
    }
    return Reply::json(
        404, boost::json::object{{"error", "not found"}, {"method", request.method}, {"path", request.path}});
}

} // namespace teststand
