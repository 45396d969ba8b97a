// The homeserver client against the stand's homeserver: one event read with fetchEventById (the
// repository's client, frame and event model) beside a bare QNetworkAccessManager GET of the same
// route (the figures should stay within 1.3 of each other), and the stand's answer to an idle sync of
// a 500-room world (budget 1 ms).

#include "app/stand_http_stack.h"
#include "common/run_sync.h"
#include "support/teststand_process.h"
#include "zanth_common/services/network/api_environment.h"
#include "zanth_common/services/network/auth_repository.h"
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

using namespace zanth;
using testing_support::runSync;

namespace {

std::string field(const QByteArray& json, const char* key) {
    return std::string(boost::json::parse(json.toStdString()).at(key).as_string());
}

struct Fixture {
    testsupport::TestStand stand;
    QTemporaryDir dir;
    std::shared_ptr<Settings> settings;
    QString roomId;
    QString eventId;
    QString eventPath;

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
        eventPath = "_matrix/client/v3/rooms/" + pathSegment(roomId) + "/event/" + pathSegment(eventId);
    }
    QByteArray bearer() const { return "Bearer " + api_environment::accessToken(*settings).toUtf8(); }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

QCoro::Task<QByteArray> bareGet(QNetworkAccessManager& nam, QUrl url, QByteArray bearer) {
    QNetworkRequest request(url);
    request.setRawHeader("authorization", bearer);
    QNetworkReply* reply = nam.get(request);
    auto coReply = qCoro(reply);
    auto finished = coReply.waitForFinished();
    co_await std::move(finished);
    reply->deleteLater();
    co_return reply->readAll();
}

void BM_BareEventGet(benchmark::State& state) {
    Fixture& f = fixture();
    QNetworkAccessManager nam;
    const QUrl url(f.stand.baseUrl().toString(QUrl::StripTrailingSlash) + "/" + f.eventPath);
    for (auto _ : state)
        benchmark::DoNotOptimize(runSync(bareGet(nam, url, f.bearer())));
}
BENCHMARK(BM_BareEventGet)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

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
            state.SkipWithError(result.errorMessage().toStdString().c_str());
            break;
        }
    }
}
BENCHMARK(BM_FramedEventGet)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void BM_FetchEventById(benchmark::State& state) {
    Fixture& f = fixture();
    MessengerRepository& repository = ServiceRegistry::instance().get<MessengerRepository>();
    for (auto _ : state) {
        auto reading = repository.fetchEventById(f.eventId, f.roomId);
        const auto result = runSync(std::move(reading));
        if (!result.isSuccess() || !result.data) {
            state.SkipWithError(result.errorMessage().toStdString().c_str());
            break;
        }
        benchmark::DoNotOptimize(result.data->body());
    }
}
BENCHMARK(BM_FetchEventById)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void BM_IdleSyncOf500Rooms(benchmark::State& state) {
    Fixture& f = fixture();
    static const bool generated = [&] {
        f.stand.control("POST", "/_stand/homeserver/generate",
                        R"({"user": "ivan.petrov@go.lumo.test", "rooms": 500, "events": 2})");
        return true;
    }();
    (void)generated;
    QNetworkAccessManager nam;
    const QString base = f.stand.baseUrl().toString(QUrl::StripTrailingSlash) + "/_matrix/client/v3/sync";
    const QByteArray first = runSync(bareGet(nam, QUrl(base), f.bearer()));
    const QString since = QString::fromStdString(field(first, "next_batch"));
    const QUrl idle(base + "?since=" + since);
    for (auto _ : state)
        benchmark::DoNotOptimize(runSync(bareGet(nam, idle, f.bearer())));
}
BENCHMARK(BM_IdleSyncOf500Rooms)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("lumo.*.debug=false"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    ServiceRegistry::instance().reset();
    return 0;
}
