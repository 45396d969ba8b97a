// The homeserver client against the stand's homeserver: one event read with fetchEventById (the
// repository's client, frame and event model) beside a bare QNetworkAccessManager GET of the same
// route (the figures should stay within 1.3 of each other), and the stand's answer to an idle sync of
// a 500-room world (budget 1 ms). Between the two, the same GET through the shared transport alone,
// then through the messenger's HTTP client with the request log, then in the repository's frame:
// each step's difference is what that layer costs.
//
// MESSENGER_BENCH_ITERATIONS=<n> runs each benchmark exactly n times (for instruction counts under
// callgrind, which do not depend on the machine's load).

#include "app/stand_http_stack.h"
#include "common/run_sync.h"
#include "ratio_reporter.h"
#include "support/teststand_process.h"
#include "zanth_common/services/network/api_environment.h"
#include "zanth_common/services/network/auth_repository.h"
#include "zanth_common/services/network/http_transport.h"
#include "zanth_common/services/network/recording_io_client.h"
#include "zanth_common/stores/logs_state.h"
#include "zanth_messenger/services/matrix_paths.h"
#include "zanth_messenger/services/messenger_repository.h"

#include <boost/json/parse.hpp>

#include <QCoreApplication>
#include <QCoroNetworkReply>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

using namespace zanth;
using testing_support::runSync;

namespace {

// Parsing throws on text that is not JSON, and at() throws when the key is absent, so a setup call
// that got an error answer stops the run here instead of handing an empty id to the benchmarks.
std::string field(const QByteArray& json, const char* key) {
    return std::string(boost::json::parse(json.toStdString()).at(key).as_string());
}

// Members are destroyed in reverse order of declaration, so the stand, declared first, outlives
// the settings and the preferences directory that were set up against it.
struct Fixture {
    testsupport::TestStand stand;
    QTemporaryDir dir;
    std::shared_ptr<Settings> settings;
    QString roomId;
    QString eventId;
    QString eventPath;

    // The steps depend on each other: the login needs the services registered by the line before
    // it, the event needs the room's id, and the path needs both ids.
    Fixture() {
        settings = testing_support::registerHttpStack(stand, dir.filePath("prefs.ini"));
        runSync(ServiceRegistry::instance().get<AuthRepository>().login("ivan.petrov@go.lumo.test",
                                                                        "Lumo-2024!"));
        roomId = QString::fromStdString(field(
            stand.control("POST", "/_stand/homeserver/rooms", R"({"creator": "ivan.petrov@go.lumo.test"})"),
            "room_id"));
        eventId = QString::fromStdString(field(
            stand.control(
                "POST", "/_stand/homeserver/send",
                R"({"sender": "ivan.petrov@go.lumo.test", "roomId": ")" + roomId.toUtf8() +
                    R"(", "type": "m.room.message", "content": {"msgtype": "m.text", "body": "Замер"}})"),
            "event_id"));
        // Each id is passed through pathSegment by itself, so the slashes between the segments
        // stay separators. The path has no leading slash: the benchmarks cut a trailing one off
        // the stand's base URL and add exactly one in joining.
        eventPath = "_matrix/client/v3/rooms/" + pathSegment(roomId) + "/event/" + pathSegment(eventId);
    }
    // Read from the settings at each call. The bare, transport and client benchmarks call it
    // inside their timed loops, so its cost is in all three figures and cancels out between them.
    QByteArray bearer() const { return "Bearer " + api_environment::accessToken(*settings).toUtf8(); }
};

// Built on the first call, which comes from a running benchmark and so after main has made the
// QCoreApplication. The library may enter a benchmark function several times while it settles the
// iteration count; every entry gets this same stand, room and event.
Fixture& fixture() {
    static Fixture f;
    return f;
}

// The URL and the header value are taken by value, so the coroutine's frame owns them while it is
// suspended. The manager is only referenced and has to outlive the task; the callers run the task
// to its end before leaving the manager's scope.
QCoro::Task<QByteArray> bareGet(QNetworkAccessManager& nam, QUrl url, QByteArray bearer) {
    QNetworkRequest request(url);
    request.setRawHeader("authorization", bearer);
    QNetworkReply* reply = nam.get(request);
    auto coReply = qCoro(reply);
    auto finished = coReply.waitForFinished();
    co_await std::move(finished);
    // Deletion waits for the event loop, so the body can still be read on the next line.
    reply->deleteLater();
    co_return reply->readAll();
}

void BM_BareEventGet(benchmark::State& state) {
    Fixture& f = fixture();
    // Made once per entry, outside the timing, so later iterations can reuse the connection that
    // the first request opened.
    QNetworkAccessManager nam;
    const QUrl url(f.stand.baseUrl().toString(QUrl::StripTrailingSlash) + "/" + f.eventPath);
    for (auto _ : state)
        benchmark::DoNotOptimize(runSync(bareGet(nam, url, f.bearer())));
}

// The request MatrixApiExt makes of the event's route.
HttpRequest eventRequest(const Fixture& f, const QUrl& url) {
    HttpRequest request;
    request.method = "GET";
    request.url = url.toString();
    request.headers = {{QStringLiteral("authorization"), QString::fromUtf8(f.bearer())},
                       {QStringLiteral("content-type"), QStringLiteral("application/json")}};
    return request;
}

void BM_TransportEventGet(benchmark::State& state) {
    Fixture& f = fixture();
    HttpTransport transport;
    const QUrl url(f.stand.baseUrl().toString(QUrl::StripTrailingSlash) + "/" + f.eventPath);
    for (auto _ : state) {
        // The request is built anew within the timed loop, here and in the client's benchmark
        // alike, so the difference between the two leaves that work out.
        auto sending = transport.send(eventRequest(f, url));
        benchmark::DoNotOptimize(runSync(std::move(sending)));
    }
}

// The messenger's HTTP client as the composition root makes it: application headers, request id,
// request log.
void BM_ClientEventGet(benchmark::State& state) {
    Fixture& f = fixture();
    ServiceRegistry& registry = ServiceRegistry::instance();
    auto logger = std::make_shared<MatrixApiLogger>();
    // The log is optional: with no LogsState registered the logger is still passed to the client,
    // just without a request log.
    if (auto* log = registry.find<LogsState>())
        logger->setRequestLog(log);
    const auto client = createClient(*f.settings, registry.get<AuthRepository>(),
                                     api_environment::appInfoHeaders(*f.settings), std::move(logger));
    const QUrl url(f.stand.baseUrl().toString(QUrl::StripTrailingSlash) + "/" + f.eventPath);
    for (auto _ : state) {
        auto sending = client->send(eventRequest(f, url));
        benchmark::DoNotOptimize(runSync(std::move(sending)));
    }
}

// The route and frame of fetchEventById, short of the event model.
void BM_FramedEventGet(benchmark::State& state) {
    Fixture& f = fixture();
    MessengerRepository& repository = ServiceRegistry::instance().get<MessengerRepository>();
    const QString path = f.eventPath;
    for (auto _ : state) {
        auto running = repository.framed<boost::json::object>(
            RepositoryFrame(QStringLiteral("Не удалось загрузить эвент"),
                            FrameVariant::FailureTextAndCaughtText),
            [path](MatrixApiExt& matrix) {
                return matrix.sendForObject({"GET", path, {}, std::nullopt});
            });
        const auto result = runSync(std::move(running));
        if (!result.isSuccess()) {
            // SkipWithError marks the run as failed but does not leave the loop, hence the break.
            state.SkipWithError(result.errorMessage().toStdString().c_str());
            break;
        }
    }
}

void BM_FetchEventById(benchmark::State& state) {
    Fixture& f = fixture();
    MessengerRepository& repository = ServiceRegistry::instance().get<MessengerRepository>();
    for (auto _ : state) {
        auto reading = repository.fetchEventById(f.eventId, f.roomId);
        const auto result = runSync(std::move(reading));
        // A successful result may still carry no event; that counts as a failure too, since body()
        // is read through it below.
        if (!result.isSuccess() || !result.data) {
            state.SkipWithError(result.errorMessage().toStdString().c_str());
            break;
        }
        benchmark::DoNotOptimize(result.data->body());
    }
}

void BM_IdleSyncOf500Rooms(benchmark::State& state) {
    Fixture& f = fixture();
    // A static initializer runs once per process. Without it each entry into this function would
    // generate another 500 rooms, and the later runs would measure a bigger world.
    static const bool generated = [&] {
        f.stand.control("POST", "/_stand/homeserver/generate",
                        R"({"user": "ivan.petrov@go.lumo.test", "rooms": 500, "events": 2})");
        return true;
    }();
    (void)generated;
    QNetworkAccessManager nam;
    const QString base = f.stand.baseUrl().toString(QUrl::StripTrailingSlash) + "/_matrix/client/v3/sync";
    // The full first sync stays outside the timing and serves only to get a position to sync from.
    const QByteArray first = runSync(bareGet(nam, QUrl(base), f.bearer()));
    const QString since = QString::fromStdString(field(first, "next_batch"));
    // Every iteration asks from the same position, and nothing is sent meanwhile, so each answer
    // has no news. No timeout is given, which by the Matrix protocol means the server answers at
    // once rather than holding the request.
    const QUrl idle(base + "?since=" + since);
    for (auto _ : state)
        benchmark::DoNotOptimize(runSync(bareGet(nam, idle, f.bearer())));
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Debug lines of these categories are turned off so that writing them does not count in the
    // timings.
    QLoggingCategory::setFilterRules(QStringLiteral("lumo.*.debug=false"));
    const char* fixed = std::getenv("MESSENGER_BENCH_ITERATIONS");
    // Text that is not a number gives 0 and counts as unset: "50" runs 50 iterations, "abc" falls
    // back to the two-second minimum.
    const long iterations = fixed ? std::strtol(fixed, nullptr, 10) : 0;
    // Benchmarks run in the order they are registered, so the three event reads listed first are
    // measured before the sync benchmark adds its 500 rooms to the stand.
    for (auto* registered : {benchmark::RegisterBenchmark("BM_BareEventGet", BM_BareEventGet),
                             benchmark::RegisterBenchmark("BM_FramedEventGet", BM_FramedEventGet),
                             benchmark::RegisterBenchmark("BM_FetchEventById", BM_FetchEventById),
                             benchmark::RegisterBenchmark("BM_IdleSyncOf500Rooms", BM_IdleSyncOf500Rooms),
                             // Last: a second client's requests slow down the benchmarks after them.
                             benchmark::RegisterBenchmark("BM_TransportEventGet", BM_TransportEventGet),
                             benchmark::RegisterBenchmark("BM_ClientEventGet", BM_ClientEventGet)}) {
        registered->Unit(benchmark::kMicrosecond);
        // The library does not accept a fixed iteration count together with a minimum time, so
        // just one of them is set.
        if (iterations > 0)
            registered->Iterations(iterations);
        else
            registered->MinTime(2.0);
    }
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter reporter("BM_BareEventGet", "BM_FetchEventById", "fetchEventById / bare GET");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio();
    benchmark::Shutdown();
    // Done while the application object still exists. The fixture is static and goes only after
    // main returns, so the stand is still there during this reset.
    ServiceRegistry::instance().reset();
    return 0;
}
