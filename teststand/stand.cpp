#include "stand.h"

#include "control_api.h"

#include <QFile>
#include <QLoggingCategory>

namespace teststand {

Q_LOGGING_CATEGORY(lcStand, "lumo.teststand", QtWarningMsg)

Stand::Stand(QString fixturesDir)
    : fixtures_(std::move(fixturesDir)),
      server_(std::make_unique<HttpServer>([this](Request request, Responder responder) {
          handle(std::move(request), std::move(responder));
      })) {}

Stand::~Stand() = default;

void Stand::route(std::string method, std::string_view pattern, Handler handler) {
    routeAsync(std::move(method), pattern,
               [handler = std::move(handler)](const Request& request, Stand& stand, Responder responder) {
                   responder.send(handler(request, stand));
               });
}

void Stand::routeAsync(std::string method, std::string_view pattern, AsyncHandler handler) {
    routes_.push_back({std::move(method), RoutePattern(pattern), std::move(handler)});
}

void Stand::addSeed(Seed seed) {
    seed(*this);
    seeds_.push_back(std::move(seed));
}

void Stand::addRequestObserver(std::function<void(const Request& request)> observer) {
    observers_.push_back(std::move(observer));
}

void Stand::reset() {
    scripts_.clear();
    log_.clear();
    state_.clear();
    for (const Seed& seed : seeds_)
        seed(*this);
}

bool Stand::listen(quint16 port) {
    return server_->listen(port);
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
    const std::vector<std::string> segments = splitPath(request.path);
    // Endpoint modules may add control routes of their own under /_stand/: not recorded, never scripted.
    const bool control = isControlPath(segments);
    if (control && !hasRouteFor(segments)) {
        responder.send(handleControl(*this, request, segments));
        return;
    }
    if (!control) {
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
        best->pattern.match(segments, &request.params);
        try {
            best->handler(request, *this, responder);
        } catch (const std::exception& error) {
            qCWarning(lcStand) << "route" << best->pattern.text().c_str() << "failed:" << error.what();
            responder.send(Reply::error(500, std::string("handler failed: ") + error.what()));
        }
        return;
    }
    if (request.method == "GET" || request.method == "HEAD") {
        Reply reply = fixtureReply(request, segments);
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
