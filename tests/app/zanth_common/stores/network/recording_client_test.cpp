/*
 * Sends three GET requests through the client built by createClient to a local stand, then
 * compares what arrived there with what the logger wrote into LogsState. The store lives in the
 * service registry while the logger gets its bare address, so the registry is emptied first and
 * emptied again only after the last look at the log.
 */
#include "app/zanth_common/services/settings/settings_fixture.h"
#include "common/qt_printers.h"
#include "common/run_sync.h"
#include "zanth_common/services/network/recording_io_client.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/stores/logs_state.h"

#include "support/teststand_process.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zanth;
using testing_support::runSync;

namespace {

HttpRequest matrixGet(const QString& url, const QString& token = "Bearer matrix-token") {
    HttpRequest r;
    r.method = "GET";
    r.url = url;
    r.headers = {{"authorization", token}};
    return r;
}

// Refuses every refresh, as without a signed-in user.
class RefusingRefresher final : public TokenRefresher {
public:
    // The call is counted before it fails, so the test can tell a refused refresh from one that
    // was not asked for.
    QCoro::Task<LoadResult<bool>> relogin(QString) override {
        ++calls;
        co_return LoadResult<bool>::failure(QStringLiteral("no refresh token"));
    }
    int calls = 0;
};

} // namespace

TEST(RecordingIOClient, AddsHeadersAndLogsAllButIncrementalSyncs) {
    testsupport::TestStand stand;
    auto& registry = ServiceRegistry::instance();
    registry.reset();
    registry.registerSingleton(std::make_shared<LogsState>());
    auto& logs = registry.get<LogsState>();

    const QString base = stand.baseUrl().toString(QUrl::StripTrailingSlash);
    testsupport::StandScript text;
    text.method = "GET";
    text.path = "/_matrix/client/v3/plain";
    text.status = 200;
    // A body that is no JSON gives a log entry without a response, while the request itself still
    // gets logged.
    text.body = "not json";
    text.times = 0;
    stand.script(text);

    auto logger = std::make_shared<MatrixApiLogger>();
    logger->setRequestLog(&logs);
    QTemporaryDir dir;
    const auto settings =
        testing_support::makeSettings(dir.filePath("prefs.ini"), std::make_shared<InMemorySecureStore>());
    RefusingRefresher refresher;
    auto client =
        createClient(*settings, refresher,
                     {{"App-Name", "brightdesk (Windows messengerOnly)"}, {"App-Version", "4.2.1"}}, logger);
    const QString since = base + "/_matrix/client/v3/sync?since=s1";
    for (const QString& url : {base + "/stand/sample.json", since, base + "/_matrix/client/v3/plain"}) {
        // A reply may end in an exception, but the checks are about all three requests, so the
        // loop goes on to the next address.
        try {
            runSync(client->send(matrixGet(url)));
        } catch (const HttpClientException&) {
        }
    }

    const auto sent = stand.requests();
    ASSERT_EQ(sent.size(), 3u);
    for (const auto& r : sent) {
        EXPECT_EQ(r.header(u"app-name"), "brightdesk (Windows messengerOnly)");
        // The messenger's own token stays: there was no token to refresh.
        EXPECT_EQ(r.header(u"authorization"), "Bearer matrix-token");
    }
    // One refresh per request: an earlier refusal does not keep the client from asking again.
    EXPECT_EQ(refresher.calls, 3);

    QStringList logged;
    for (const auto& e : logs.allLogs())
        logged << e->request.url;
    // The stand received three requests but the log holds two, as the address with since=s1 is
    // left out.
    EXPECT_EQ(logged, QStringList({base + "/stand/sample.json", base + "/_matrix/client/v3/plain"}));
    EXPECT_TRUE(logs.allLogs()[0]->response.has_value());
    EXPECT_FALSE(logs.allLogs()[1]->response.has_value()); // its body is no JSON
    // The log keeps the scheme and hides the token.
    EXPECT_EQ(logs.allLogs()[0]->request.headers.at(0).second, "Bearer ...");
    EXPECT_FALSE(MatrixApiLogger::isCanBeLogged(since));
    // A sync address without since is logged, so the path alone does not decide.
    EXPECT_TRUE(MatrixApiLogger::isCanBeLogged(base + "/_matrix/client/v3/sync?timeout=0"));
    registry.reset();
}
