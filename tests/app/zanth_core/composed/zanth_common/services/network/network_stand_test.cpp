// The HTTP stack against the local test back end: sign-in, refresh, headers,
// the runner's failures and the configuration loads.

#include "app/stand_http_stack.h"
#include "app/zanth_common/services/settings/settings_fixture.h"
#include "common/qt_printers.h"
#include "common/run_sync.h"
#include "support/json_compare.h"
#include "support/teststand_process.h"
#include "zanth_common/services/crash_reports/crash_reporter.h"
#include "zanth_common/services/event_bus.h"
#include "zanth_common/services/files/download_attachment.h"
#include "zanth_common/services/network/api_client.h"
#include "zanth_common/services/network/api_environment.h"
#include "zanth_common/services/network/auth_client.h"
#include "zanth_common/services/network/auth_repository.h"
#include "zanth_common/services/network/load_result_mixin.h"
#include "zanth_common/services/network/recording_io_client.h"
#include "zanth_common/services/network/user_errors.h"
#include "zanth_common/services/repositories/dynamic_configs_repository.h"
#include "zanth_common/stores/logs_state.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <gtest/gtest.h>

using namespace zanth;
using testing_support::runSync;
using testsupport::RecordedRequest;
using testsupport::StandFault;
using testsupport::StandScript;
using testsupport::TestStand;

namespace {

const QString kStandLogin = "ivan.petrov@go.lumo.test";
const QString kStandPassword = "Lumo-2024!";
const QString kSecret = "8d3f2a61-4c7e-4b9a-a2d5-6e1f0c9b7a34";
const QString kTokenPath = "/auth/realms/lumo-tst/protocol/openid-connect/token";
const QString kSearchPath = "/lumo-user-params/api/v1/search";
const QString kSettingsFailure = "Не удалось загрузить ваши настройки с сервера";
// Tests put this after kSettingsFailure and a line break, so the whole text the user reads for a
// lost connection is compared, not just its start.
const QString kNoConnection =
    "Нет соединения с интернетом. Проверьте подключение к сети и нажмите «Обновить»";

// A JWT the client reads but the stand never issued: enough for the local checks.
QString localJwt(qint64 exp, qint64 iat = 0) {
    // JWT parts are base64url without padding, so the text has no "+", "/" or "=" and, above all,
    // no dot of its own that would upset the split into three parts.
    const auto part = [](const QByteArray& json) {
        return QString::fromLatin1(
            json.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
    };
    // The object is left open here, and the return statement adds its closing brace after the
    // optional claim. localJwt(100) gives {"exp":100}, and localJwt(100, 50) gives
    // {"exp":100,"iat":50}. An iat of 0 means the claim is left out.
    QByteArray payload = R"({"exp":)" + QByteArray::number(exp);
    if (iat != 0)
        payload += R"(,"iat":)" + QByteArray::number(iat);
    return part(R"({"alg":"none"})") + "." + part(payload + "}") + ".sig";
}

// Splits the recorded body at "&" and then at the first "=" of each pair, and only then decodes,
// so an encoded "&" or "=" inside a value stays in that value. The list keeps the order sent and
// any repeated name, which a map would lose. A "+" is not turned into a space.
QList<QPair<QString, QString>> formOf(const RecordedRequest& r) {
    QList<QPair<QString, QString>> fields;
    for (const QByteArray& pair : r.body.split('&')) {
        const int eq = pair.indexOf('=');
        fields.append(
            {QUrl::fromPercentEncoding(pair.left(eq)), QUrl::fromPercentEncoding(pair.mid(eq + 1))});
    }
    return fields;
}

// The names in the order sent, so that comparing two lists checks the order as well as the set of
// fields.
QStringList namesOf(const QList<QPair<QString, QString>>& fields) {
    QStringList names;
    for (const auto& f : fields)
        names << f.first;
    return names;
}

// GoogleTest builds a new object for each test, so stand, preferences folder and event counter
// start fresh every time. The service registry and the deployment belong to the whole process,
// which is why TearDown puts them back. SetUp does not sign in: a test that needs a session calls
// signIn() itself.
class NetworkStand : public ::testing::Test {
protected:
    void SetUp() override {
        // Fills the service registry with the HTTP services pointed at this stand and gives back
        // the settings they use. If the back end is not the expected one, the fatal assertion here
        // keeps the test body from running at all.
        settings = testing_support::registerHttpStack(stand, dir.filePath("prefs.ini"));
        ASSERT_EQ(settings->backend(), Backends::fakeProd);
        // The counter tells tests how often the session was declared over. Read it after
        // drainEvents(), so that an event still queued is counted too.
        unauthorized = EventBus::instance().subscribe<UnauthorizedException>(
            &context, [this](const UnauthorizedException&) { ++unauthorizedCount; });
    }
    void TearDown() override {
        // A short time-out must not outlive its test.
        testing_support::useDeployment(testing_support::standDeployment(stand));
        // This runs before the fixture's members are destroyed, so the services go while the
        // stand, the folder and the settings they were built on still exist.
        ServiceRegistry::instance().reset();
    }

    // Begins from the stand's plain deployment each time, so a second call replaces the first
    // limit and does not add to it. It governs requests started afterwards; one already under way
    // keeps its own limit, as EachRequestKeepsItsOwnDeadline checks.
    void useTimeoutMs(int ms) {
        auto deployment = testing_support::standDeployment(stand);
        deployment["network"] = boost::json::object{{"transferTimeoutMs", std::to_string(ms)}};
        testing_support::useDeployment(deployment);
    }
    UserSettingsRepository& userSettings() {
        return ServiceRegistry::instance().get<UserSettingsRepository>();
    }

    AuthRepository& auth() { return ServiceRegistry::instance().get<AuthRepository>(); }
    ApiClient& api() { return ServiceRegistry::instance().get<ApiClient>(); }
    QString searchUrl() { return api().backendUrl() + "/lumo-user-params/api/v1/search"; }

    // Handling one event may queue another, so several passes are made. Without this a check that
    // unauthorizedCount is 0 could pass merely because the event had not arrived yet.
    void drainEvents() {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
    // Changes the lifetimes of tokens the stand issues from now on, so it has to come before
    // signIn(): a token already stored keeps the expiry written inside it.
    void setLifetimes(int accessSeconds, int refreshSeconds) {
        stand.control("PATCH", "/_stand/auth/config",
                      QString(R"({"accessLifetimeSeconds": %1, "refreshLifetimeSeconds": %2})")
                          .arg(accessSeconds)
                          .arg(refreshSeconds)
                          .toUtf8());
    }
    // An access token of ten minutes' life with 30 s left; the stand's refresh token stays.
    QString expireSoon() {
        // Issued 570 s ago and ending in 30 s makes a life of 600 s. The token is still valid, yet
        // so near its end that the client refreshes it before its next call. Both times come from
        // the real clock.
        const qint64 now = QDateTime::currentSecsSinceEpoch();
        settings->setAccessToken(localJwt(now + 30, now - 570));
        return settings->accessToken();
    }
    // Gives the test a real session from the stand. The request log is emptied last, so later
    // counts leave this sign-in out: one request under /auth/ then means one refresh.
    void signIn() {
        const auto result = runSync(auth().login(kStandLogin, kStandPassword));
        ASSERT_TRUE(result.isSuccess()) << result.errorMessage().toStdString();
        stand.clearRequests();
    }

    // Members are destroyed in reverse order of declaration: the subscription ends before the
    // object it is tied to, and the stand, declared first, goes last.
    TestStand stand;
    QTemporaryDir dir;
    std::shared_ptr<Settings> settings;
    QObject context;
    Subscription unauthorized;
    int unauthorizedCount = 0;
};

} // namespace

TEST_F(NetworkStand, SignInStoresTokensAndSendsTheFormInOrder) {
    // Holds the characters that carry meaning in a form body ("+", "&", "=", "%" and a space) and
    // letters outside ASCII. Encoding that misses one of them would split the field or change the
    // password on its way.
    const QString tricky = "p+a&s=s%w рус";
    // The "@" of the login is percent-encoded because the login is a segment of the path here.
    // With secondFactor off the password alone brings tokens, without the code step.
    stand.control("PUT", "/_stand/auth/users/" + QUrl::toPercentEncoding("olga@go.lumo.test"),
                  QString(R"({"password": "%1", "sub": "s-1", "secondFactor": false})").arg(tricky).toUtf8());
    const auto result = runSync(auth().login("olga@go.lumo.test", tricky));
    ASSERT_TRUE(result.isSuccess()) << result.errorMessage().toStdString();
    // An empty recipient and no attempts are how a finished sign-in looks. When a code is still
    // wanted both are filled, as SecondFactorThenCode shows.
    EXPECT_EQ(result.data->recipient, "");
    EXPECT_EQ(result.data->attemptRemain, 0);
    // Two dots mean three parts, the shape of a JWT.
    EXPECT_EQ(settings->accessToken().count('.'), 2);
    EXPECT_EQ(settings->refreshToken().count('.'), 2);
    EXPECT_TRUE(settings->isAccessTokenValid());

    const auto requests = stand.requests("/auth/realms/lumo-tst/");
    ASSERT_EQ(requests.size(), 1u);
    const auto form = formOf(requests[0]);
    // List equality checks the order too, and the indexes 0, 3 and 5 used below depend on it.
    EXPECT_EQ(namesOf(form),
              QStringList({"client_secret", "grant_type", "client_id", "scope", "username", "password"}));
    EXPECT_EQ(form[0].second, kSecret);
    EXPECT_EQ(form[3].second, "offline_access");
    EXPECT_EQ(form[5].second, tricky);
    // No bearer token goes with a sign-in; the form itself carries the credentials.
    EXPECT_EQ(requests[0].header(u"authorization"), "");
    EXPECT_EQ(requests[0].header(u"content-type"), "application/x-www-form-urlencoded");

    // Nothing the log keeps shows the secrets.
    QString logged;
    // Both directions are gathered, because the password and client secret travel in the request
    // while the tokens come back in the reply. An entry may have no response, hence the null
    // check.
    for (const auto& e : ServiceRegistry::instance().get<LogsState>().allLogs())
        logged += e->request.bodyText() + (e->response ? e->response->bodyText() : QString());
    for (const QString& secret : {tricky, kSecret, settings->accessToken(), settings->refreshToken()})
        EXPECT_FALSE(logged.contains(secret)) << secret.toStdString();
}

// One sign-in in three requests: the password alone, the password with a wrong code, and the
// password with the right one. The attempts go from 3 to 2 after the wrong code, and tokens are
// stored after the last request.
TEST_F(NetworkStand, SecondFactorThenCode) {
    const QString login = "anna.sokolova@go.lumo.test";
    const auto first = runSync(auth().login(login, "Sokol#77spring"));
    ASSERT_TRUE(first.isSuccess()) << first.errorMessage().toStdString();
    EXPECT_EQ(first.data->recipient, "+7 *** ***-**-12");
    EXPECT_EQ(first.data->attemptRemain, 3);
    EXPECT_TRUE(first.data->canSendNewCodeDate.has_value());
    EXPECT_EQ(settings->accessToken(), ""); // a code request changes no token

    // A wrong code gives an error and data together: the page needs the text and also the attempts
    // left. Code that drops the data whenever there is an error would lose the 2 checked below.
    const auto wrong = runSync(auth().login(login, "Sokol#77spring", QString("000000")));
    EXPECT_EQ(wrong.error, "Неверный код. ");
    ASSERT_TRUE(wrong.data);
    EXPECT_EQ(wrong.data->attemptRemain, 2);

    const auto done = runSync(auth().login(login, "Sokol#77spring", QString("482915")));
    ASSERT_TRUE(done.isSuccess()) << done.errorMessage().toStdString();
    EXPECT_TRUE(settings->isAccessTokenValid());
    const auto requests = stand.requests("/auth/");
    // This test never calls signIn(), so the log was not emptied and all three requests are here.
    // The code is then the last field of the third form.
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(namesOf(formOf(requests[2])).last(), "auth_code");
}

TEST_F(NetworkStand, WrongPasswordGivesTheDomainHintAndNoEvent) {
    // The hint is asked for when a sign-in is refused and follows the error text after an empty
    // line, which is why the expected text holds two line breaks.
    auth().domainErrorDetails = [] { return QString("Проверьте имя пользователя и пароль"); };
    const auto result = runSync(auth().login(kStandLogin, "wrong"));
    EXPECT_EQ(result.error, "Ошибка авторизации\n\nПроверьте имя пользователя и пароль");
    EXPECT_FALSE(result.noConnection);
    drainEvents();
    // A wrong password at sign-in does not end a session, so no UnauthorizedException may be
    // published. Otherwise a mistyped password would be handled like a session that ran out.
    EXPECT_EQ(unauthorizedCount, 0);
}

TEST_F(NetworkStand, TenCallsNearExpiryShareOneRefresh) {
    signIn();
    const QString oldToken = expireSoon();
    // A QCoro task starts running when it is created, so all ten calls are under way before the
    // first runSync() below waits. Creating and awaiting them one by one would not test whether
    // they share a refresh.
    std::vector<QCoro::Task<HttpReply>> calls;
    for (int i = 0; i < 10; ++i)
        calls.push_back(api().post(searchUrl(), boost::json::object()));
    for (auto& call : calls)
        runSync(std::move(call));

    const auto refreshes = stand.requests("/auth/");
    ASSERT_EQ(refreshes.size(), 1u);
    // A refresh form opens with the OAuth grant, while the sign-in form opens with the client
    // secret, so the first value tells the two requests apart.
    EXPECT_EQ(formOf(refreshes[0]).first().second, "refresh_token");
    const auto searches = stand.requests("/lumo-user-params/");
    ASSERT_EQ(searches.size(), 10u);
    for (const auto& r : searches)
        EXPECT_EQ(r.header(u"authorization"), "Bearer " + settings->accessToken());
    // Shows that the header compared above held the new token: had the refresh stored nothing, all
    // ten headers would still match the old one.
    EXPECT_NE(settings->accessToken(), oldToken);
}

TEST_F(NetworkStand, NoRefreshWithAMinuteLeftAndNothingSentWithAnExpiredRefreshToken) {
    // The access token lives for 65 s, just over a minute. The first half of the test expects it
    // to be used as it is, with one search sent and nothing asked of the token endpoint.
    setLifetimes(65, 0);
    signIn();
    runSync(api().post(searchUrl(), boost::json::object()));
    EXPECT_TRUE(stand.requests("/auth/").empty());
    EXPECT_EQ(stand.requests("/lumo-user-params/").size(), 1u);

    stand.clearRequests();
    const qint64 past = QDateTime::currentSecsSinceEpoch() - 10;
    // Both tokens ended 10 s ago, so a refresh could not succeed. The call has to fail on the
    // client's own check, with an exception, an empty request log and exactly one event.
    settings->setAccessToken(localJwt(past));
    settings->setRefreshToken(localJwt(past));
    EXPECT_THROW(runSync(api().post(searchUrl(), boost::json::object())), TokenInvalidException);
    EXPECT_TRUE(stand.requests().empty());
    drainEvents();
    EXPECT_EQ(unauthorizedCount, 1);
}

TEST_F(NetworkStand, StandardHeadersAndTheRequestId) {
    signIn();
    RequestOptions options;
    // The caller's content type and Authorization must lose to the client's own, while a header
    // the client does not set, App-Id, has to pass through. The check of all three requests below
    // relies on this.
    options.headers = {{"content-type", "text/plain"}, {"Authorization", "Bearer forged"}, {"App-Id", "A1"}};
    runSync(api().post(searchUrl(), boost::json::object(), options));
    // The setting turns on a generated request id. The first request therefore has none, the
    // second has one of 36 characters (a UUID with its four hyphens), and the third keeps the id
    // its caller gave.
    settings->setFullSentryCoverage(true);
    runSync(api().post(searchUrl(), boost::json::object()));
    options.headers = {{"x-request-id", "mine"}};
    runSync(api().post(searchUrl(), boost::json::object(), options));

    const auto sent = stand.requests("/lumo-user-params/");
    ASSERT_EQ(sent.size(), 3u);
    for (const auto& r : sent) {
        EXPECT_EQ(r.header(u"content-type"), "application/json");
        EXPECT_EQ(r.header(u"x-requested-with"), "XMLHttpRequest");
        EXPECT_EQ(r.header(u"app-name"), "brightdesk (Windows messengerOnly)");
        EXPECT_FALSE(r.header(u"app-version").isEmpty());
        EXPECT_EQ(r.header(u"authorization"), "Bearer " + settings->accessToken());
    }
    EXPECT_EQ(sent[0].header(u"app-id"), "A1");
    EXPECT_EQ(sent[0].header(u"x-request-id"), "");
    EXPECT_EQ(sent[1].header(u"x-request-id").size(), 36);
    EXPECT_EQ(sent[2].header(u"x-request-id"), "mine");

    // The configuration and the error file go out without the token check.
    settings->setAccessToken(localJwt(1));
    // An expiry of 1 is one second into 1970, so both tokens are long dead and an ordinary call
    // would throw TokenInvalidException before sending. That the two loads below succeed proves
    // they skip the check.
    settings->setRefreshToken(localJwt(1));
    stand.clearRequests();
    auto& configs = ServiceRegistry::instance().get<DynamicConfigsRepository>();
    EXPECT_TRUE(runSync(configs.loadDynamicConfigs()).isSuccess());
    EXPECT_TRUE(runSync(configs.loadErrorsList()).isSuccess());
    EXPECT_TRUE(stand.requests("/auth/").empty());
    EXPECT_EQ(stand.requests().size(), 2u);
}

TEST_F(NetworkStand, RunnerFailuresFollowTheStatusTable) {
    signIn();
    const QString failure = "Не удалось загрузить ваши настройки с сервера";
    const QString internal = "Произошла внутренняя ошибка сервера, пожалуйста, попробуйте еще раз позднее.";
    // Each status is paired with the second line the user reads. For 401 and 412 it is empty, so
    // the whole text ends with a bare line break; 417, 500 and 503 share the text for an internal
    // server error.
    const std::vector<std::pair<int, QString>> statuses = {
        {401, ""},       {403, "Доступ к ресурсу ограничен"}, {404, "Не найден ресурс"}, {412, ""},
        {417, internal}, {434, "Регламентные работы"},        {500, internal},           {503, internal}};
    auto& repository = ServiceRegistry::instance().get<UserSettingsRepository>();
    for (const auto& [status, details] : statuses) {
        StandScript script;
        script.method = "POST";
        script.path = "/lumo-user-params/api/v1/search";
        script.status = status;
        script.json = R"({"success": false})";
        stand.script(script);
        const auto result = runSync(repository.loadSettings());
        EXPECT_EQ(result.error, failure + "\n" + details) << status;
        // The server did answer, whatever the status, so the failure must not be shown as a
        // missing connection.
        EXPECT_FALSE(result.noConnection) << status;
    }

    // A refused connection: nothing listens on the address any more.
    settings->setBackendUri(QUrl("http://127.0.0.1:1"));
    // Keep this part last in the test: once the back-end address is changed the client no longer
    // talks to the stand. With no reply at all noConnection is set, and the second line is about
    // the connection instead of a status.
    const auto refused = runSync(repository.loadSettings());
    EXPECT_TRUE(refused.noConnection);
    EXPECT_EQ(refused.error,
              failure + "\nНет соединения с интернетом. Проверьте подключение к сети и нажмите «Обновить»");
}

TEST_F(NetworkStand, ConfigurationErrorTextsAndUserSettings) {
    auto& configs = ServiceRegistry::instance().get<DynamicConfigsRepository>();
    const auto config = runSync(configs.loadDynamicConfigs());
    ASSERT_TRUE(config.isSuccess()) << config.errorMessage().toStdString();
    EXPECT_TRUE(config.data->mobile().apps.xMatrix.has_value());

    auto& userErrors = ServiceRegistry::instance().get<UserErrors>();
    // A code without a text counts as an empty one, so the comparison after the load holds both
    // when the text is new and when it replaces an earlier one.
    const QString before = userErrors.text("TFA-E0004").value_or("");
    runSync(userErrors.loadUserErrors());
    EXPECT_NE(userErrors.text("TFA-E0004").value_or(""), before);

    // Replaces the configuration on the stand with one the client cannot use, so the good load has
    // to come before it. The next load must give no data and a text that names the failure.
    stand.control("PUT", "/_stand/user-params/common", R"({"headers": {}})");
    const auto broken = runSync(configs.loadDynamicConfigs());
    EXPECT_FALSE(broken.data);
    EXPECT_TRUE(broken.error->startsWith("Ошибка загрузки динамических настроек сервера:\n"));

    signIn();
    auto& userSettings = ServiceRegistry::instance().get<UserSettingsRepository>();
    EXPECT_TRUE(runSync(userSettings.changeUserSetting("MESSENGER", "FONT_SIZE", "LARGE")).isSuccess());
    const auto saves = stand.requests("/lumo-user-params/api/v1/save");
    ASSERT_EQ(saves.size(), 1u);
    EXPECT_TRUE(testsupport::jsonEquals(
        R"({"serviceName": "mobile-app", "paramGroup": "MESSENGER", "params": {"FONT_SIZE": "LARGE"}})",
        saves[0].body));
    // Reads back what was just saved, so both directions of the mapping are covered: "LARGE" goes
    // out as plain text and returns as MessengerScale::large.
    const auto loaded = runSync(userSettings.loadSettings());
    ASSERT_TRUE(loaded.isSuccess()) << loaded.errorMessage().toStdString();
    ASSERT_TRUE(loaded.data && loaded.data->messenger);
    EXPECT_EQ(loaded.data->messenger->fontSize, MessengerScale::large);
}

TEST_F(NetworkStand, MessengerClientRefreshesAnOldToken) {
    signIn();
    expireSoon();
    auto client = createClient(*settings, auth(), api_environment::appInfoHeaders(*settings),
                               std::make_shared<MatrixApiLogger>());
    HttpRequest request;
    request.method = "GET";
    request.url = api().backendUrl() + "/stand/sample.json";
    // The header is written with the old token, before the client has refreshed anything. The
    // client must replace it while sending; the last check compares with the token stored after
    // the refresh.
    request.headers = {{"authorization", "Bearer " + settings->accessToken()}};
    runSync(client->send(request));

    EXPECT_EQ(stand.requests("/auth/").size(), 1u);
    const auto sent = stand.requests("/stand/");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].header(u"authorization"), "Bearer " + settings->accessToken());
}

TEST_F(NetworkStand, AttachmentsDownloadUnderTheirOwnNameAndNeverReplaceAFile) {
    signIn();
    StandScript script;
    script.method = "GET";
    script.path = "/files/report";
    // The name in the header tries to climb out of the folder. Only its last part may be used, so
    // the file is expected as report.pdf directly inside the attachments folder.
    script.headers = {{"Content-Disposition", R"(attachment; filename="../report.pdf")"}};
    script.body = "%PDF-1.4 first";
    // Two answers for two downloads of the same address. The second finds report.pdf taken and
    // must choose report (1).pdf, leaving the first file as it is.
    script.times = 2;
    stand.script(script);

    const QString url = api().backendUrl() + "/files/report";
    const auto first = runSync(downloadAttachment(api(), url));
    const auto second = runSync(downloadAttachment(api(), url));
    ASSERT_TRUE(first.isSuccess()) << first.errorMessage();
    ASSERT_TRUE(second.isSuccess()) << second.errorMessage();
    EXPECT_EQ(QFileInfo(*first.data).fileName(), "report.pdf");
    EXPECT_EQ(QFileInfo(*second.data).fileName(), "report (1).pdf");
    EXPECT_EQ(QFileInfo(*first.data).absolutePath(), QDir(attachmentsFolder()).absolutePath());
    // Both files are removed by hand because they lie in the attachments folder and not in this
    // test's own. A report.pdf left there would make the first name of the next run report
    // (1).pdf.
    QFile::remove(*first.data);
    QFile::remove(*second.data);
}

TEST_F(NetworkStand, RedirectsStayWithinTheOriginAndCredentialsNeverLeaveIt) {
    signIn();
    const QString token = settings->accessToken();
    // A second stand listens on another port of the same machine. An origin is scheme, host and
    // port together, so this is enough to make it foreign.
    TestStand foreign;
    const QString there = foreign.baseUrl().toString(QUrl::StripTrailingSlash);
    const QString here = api().backendUrl();

    stand.script({.method = "GET",
                  .path = "/moved",
                  .status = 302,
                  .headers = {{"Location", here + "/stand/sample.json"}}});
    // Within the origin the redirect is followed to its end: the caller sees the 200 of the second
    // address, and the token goes along on the second request.
    EXPECT_EQ(runSync(api().get(here + "/moved")).statusCode, 200);
    const auto hop = stand.requests("/stand/sample.json");
    ASSERT_EQ(hop.size(), 1u);
    EXPECT_EQ(hop[0].header(u"authorization"), "Bearer " + token);

    // Another origin: neither the token of a REST call nor the form of a 307 goes there.
    stand.script({.method = "GET",
                  .path = "/away",
                  .status = 302,
                  .headers = {{"Location", there + "/stand/sample.json"}}});
    try {
        runSync(api().get(here + "/away"));
        ADD_FAILURE() << "a redirect to another origin was followed";
    } catch (const HttpClientException& e) {
        // A redirect that is not followed reaches the caller as a failure with the redirect's own
        // status, so 302 and not some status of the foreign host.
        EXPECT_EQ(e.failure().status(), 302);
    }
    stand.script(
        {.method = "POST", .path = kTokenPath, .status = 307, .headers = {{"Location", there + kTokenPath}}});
    // A 307 asks for the same method and body again, which here means the password. The foreign
    // stand's empty log below proves that neither this form nor the earlier GET reached it.
    EXPECT_FALSE(runSync(auth().login(kStandLogin, kStandPassword)).isSuccess());
    EXPECT_TRUE(foreign.requests().empty());

    // A reply with neither tokens nor a code step, as a foreign host might give, is no sign-in.
    stand.script({.method = "POST", .path = kTokenPath, .json = R"({"success": true})"});
    EXPECT_EQ(runSync(auth().login(kStandLogin, kStandPassword)).error, "Не удалось авторизоваться");
    // The reply had status 200 and said success, but it carried no tokens, so the session that was
    // already there has to stay untouched.
    EXPECT_EQ(settings->accessToken(), token);
}

TEST_F(NetworkStand, TheTokenGoesToTheBackEndsOriginOnly) {
    signIn();
    TestStand foreign;
    const QString here = api().backendUrl();
    const QUrl hereUrl(here);
    const QString hereAuthority = hereUrl.host() + ":" + QString::number(hereUrl.port());
    const QString there = foreign.baseUrl().toString(QUrl::StripTrailingSlash);
    const QString thereAuthority = foreign.baseUrl().host() + ":" + QString::number(foreign.baseUrl().port());
    struct Case {
        QString url;
        bool withToken;
    };
    // Scheme and host match in any case, and a query may follow the address directly. The text
    // before "@" is only user information, so that request goes to the foreign host. The last case
    // adds a digit to the port, say 4512 to 45120: the address still begins with the back end's
    // text, which is why comparing beginnings is not enough.
    const std::vector<Case> cases = {
        {here + "/stand/sample.json", true},
        {here + "?page=1", true},
        {"HTTP://" + hereAuthority.toUpper() + "/stand/sample.json", true},
        {there + "/stand/sample.json", false},
        {"http://" + hereAuthority + "@" + thereAuthority + "/stand/sample.json", false},
        {here + "0/stand/sample.json", false}, // another port, or none at all
    };
    auto& logs = ServiceRegistry::instance().get<LogsState>();
    for (const Case& c : cases) {
        try {
            // Whether the call succeeds does not matter here, and some of the addresses do not
            // answer properly. The test looks only at what was about to be sent, which the log
            // holds either way.
            runSync(api().get(c.url));
        } catch (const HttpClientException&) {
        }
        const HttpRequest& logged = logs.allLogs().last()->request;
        EXPECT_EQ(logged.url, c.url);
        EXPECT_EQ(headers::find(logged.headers, "authorization").has_value(), c.withToken) << c.url;
    }
    for (const RecordedRequest& r : foreign.requests())
        EXPECT_EQ(r.header(u"authorization"), "") << r.path.toStdString();
    // The fourth and fifth cases reach the foreign stand. The exact count keeps the loop above
    // from passing over an empty list.
    EXPECT_EQ(foreign.requests().size(), 2u);
}

TEST_F(NetworkStand, AServerThatNeverAnswersTimesOutAndLetsTheRefreshWaitersGo) {
    signIn();
    const QString refreshToken = settings->refreshToken();
    useTimeoutMs(400);
    // With times at 0 the script answers every request until it is removed, so no later search or
    // token request gets a normal reply by chance.
    stand.script({.method = "POST", .path = kSearchPath, .fault = StandFault::Hang, .times = 0});
    stand.script({.method = "POST", .path = kTokenPath, .fault = StandFault::Hang, .times = 0});
    EXPECT_FALSE(runSync(userSettings().loadSettings()).isSuccess());
    EXPECT_FALSE(runSync(auth().login(kStandLogin, kStandPassword)).isSuccess());

    // One stuck refresh: every call waiting on it ends, as a lost connection.
    expireSoon();
    // The three loads start at once and all find the token near its end. They wait on one refresh,
    // and when it times out each must finish with the connection text instead of waiting on.
    std::vector<QCoro::Task<LoadResult<UsersSettingsGroups>>> calls;
    for (int i = 0; i < 3; ++i)
        calls.push_back(userSettings().loadSettings());
    for (auto& call : calls) {
        const auto result = runSync(std::move(call));
        EXPECT_TRUE(result.noConnection);
        EXPECT_EQ(result.error, kSettingsFailure + "\n" + kNoConnection);
    }
    // signIn() emptied the log, so the two token requests are the sign-in made here and the shared
    // refresh. The single search is the first load: the three waiting ones were never sent without
    // a token.
    EXPECT_EQ(stand.requests(kTokenPath).size(), 2u); // the sign-in and the one refresh
    EXPECT_EQ(stand.requests(kSearchPath).size(), 1u);
    // A refresh that got no answer says nothing about the refresh token, so it is kept for another
    // try.
    EXPECT_EQ(settings->refreshToken(), refreshToken);
}

TEST_F(NetworkStand, EachRequestKeepsItsOwnDeadline) {
    signIn();
    stand.script({.method = "GET", .path = "/silent", .fault = StandFault::Hang, .times = 0});
    // A long deadline first, then a shorter one: the later request must not wait for the first.
    useTimeoutMs(2000);
    // The call starts here, under the limit of 2000 ms, and goes on while the next limit is set.
    // It is awaited only at the end of the test.
    auto first = api().get(api().backendUrl() + "/silent");
    useTimeoutMs(200);
    QElapsedTimer clock;
    clock.start();
    EXPECT_THROW(runSync(api().get(api().backendUrl() + "/silent")), HttpClientException);
    // The second call should end after about 200 ms. Had it taken over the first one's deadline it
    // would need about 2000 ms, so 1500 ms separates the two and leaves room for a slow machine.
    EXPECT_LT(clock.elapsed(), 1500);
    try {
        runSync(std::move(first));
        ADD_FAILURE() << "a silent server gave a reply";
    } catch (const HttpClientException& e) {
        EXPECT_EQ(e.failure().cause, FailureCause::Timeout);
        // The clock started just after the first call, which should end near 2000 ms. Ending
        // before 1500 ms would mean that the later, shorter limit had cut it off.
        EXPECT_GE(clock.elapsed(), 1500);
    }
}

TEST_F(NetworkStand, AReplyCutShortIsAFailure) {
    signIn();
    // Qt now and then misses the close of a chunked reply; the pause limit then ends it.
    useTimeoutMs(1500);
    // 40,000 of 100,000 bytes, then the connection closes. A cut chunked download can only be
    // caught by its hash (Qt takes the close for its end now and then): see UpdateDownload.
    const QString path = dir.filePath("installer.bin");
    stand.script({.method = "GET",
                  .path = "/files/installer",
                  .body = "0123456789",
                  .fault = StandFault::Partial,
                  .sendBytes = 40000,
                  .repeat = 10000});
    EXPECT_THROW(runSync(api().download(api().backendUrl() + "/files/installer", path)), HttpClientException);
    // A failed download leaves nothing at the target path, so whoever finds a file there need not
    // ask whether it is whole.
    EXPECT_FALSE(QFileInfo::exists(path));

    // The JSON breaks off after 10 bytes. It has to count as a lost connection, not as a malformed
    // reply, because the server's text would have been valid if all of it had come.
    stand.script({.method = "POST",
                  .path = kSearchPath,
                  .json = R"({"success": true, "data": {}})",
                  .fault = StandFault::Partial,
                  .sendBytes = 10});
    const auto settingsResult = runSync(userSettings().loadSettings());
    EXPECT_EQ(settingsResult.error, kSettingsFailure + "\n" + kNoConnection);
    stand.script({.method = "POST",
                  .path = kSearchPath,
                  .json = R"({"success": true, "data": {}})",
                  .fault = StandFault::Partial,
                  .sendBytes = 10,
                  .chunked = true});
    EXPECT_FALSE(runSync(userSettings().loadSettings()).isSuccess());

    // The whole body would be a proper request for a code. Only its first 12 bytes arrive, so the
    // sign-in has to fail and not move on to the code step.
    stand.script(
        {.method = "POST",
         .path = kTokenPath,
         .json = R"({"success": true, "data": {"recipient": "+7 *** ***-**-12", "attemptRemain": 3}})",
         .fault = StandFault::Partial,
         .sendBytes = 12});
    EXPECT_FALSE(runSync(auth().login(kStandLogin, kStandPassword)).isSuccess());
}

// Qt files a 400 among its protocol failures; it is still the server's reply, body and all.
TEST_F(NetworkStand, ABadRequestStatusKeepsItsReply) {
    signIn();
    stand.script(
        {.method = "GET", .path = "/api/bad-request", .status = 400, .json = R"({"errcode": "M_BAD_JSON"})"});
    try {
        runSync(api().get(api().backendUrl() + "/api/bad-request"));
        FAIL() << "a 400 passed as success";
    } catch (const HttpClientException& e) {
        // The assertion is fatal because the lines below read the reply. With the reply kept and
        // isSocketFailure() false, callers can read the server's error code instead of reporting a
        // lost connection.
        ASSERT_TRUE(e.failure().reply.has_value());
        EXPECT_EQ(e.failure().status(), 400);
        EXPECT_TRUE(e.failure().reply->rawBody.contains("M_BAD_JSON"));
        EXPECT_FALSE(e.failure().isSocketFailure());
    }
}

TEST_F(NetworkStand, OnlyTokenRepliesWithTextTokensChangeTheStoredTokens) {
    signIn();
    const QString access = settings->accessToken();
    const QString refresh = settings->refreshToken();
    // In the first three bodies the access token is null, a number or empty. In the last it is
    // good text and the refresh token is a number: even then neither may be stored, or the session
    // would be left with a mixed pair.
    const std::vector<std::string> unusable = {
        R"({"access_token": null, "refresh_token": "r.r.r"})",
        R"({"access_token": 12345, "refresh_token": "r.r.r"})",
        R"({"access_token": "", "refresh_token": "r.r.r"})",
        R"({"access_token": "a.a.a", "refresh_token": 7})",
    };
    for (const std::string& body : unusable) {
        // Each body is needed twice, first by the sign-in and then by the refresh, because both
        // read token replies and both must refuse it.
        stand.script({.method = "POST", .path = kTokenPath, .json = body, .times = 2});
        EXPECT_EQ(runSync(auth().login(kStandLogin, kStandPassword)).error, "Не удалось авторизоваться")
            << body;
        EXPECT_FALSE(runSync(auth().relogin()).isSuccess()) << body;
        EXPECT_EQ(settings->accessToken(), access) << body;
        EXPECT_EQ(settings->refreshToken(), refresh) << body;
    }

    // An access token alone keeps the stored refresh token.
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    const QString fresh = localJwt(now + 600, now);
    stand.script({.method = "POST",
                  .path = kTokenPath,
                  .json = QString(R"({"access_token": "%1"})").arg(fresh).toStdString()});
    EXPECT_TRUE(runSync(auth().relogin()).isSuccess());
    EXPECT_EQ(settings->accessToken(), fresh);
    EXPECT_EQ(settings->refreshToken(), refresh);

    // A token that lives 40 s is not stale at once: the margin is half its life.
    setLifetimes(40, 0);
    // A new sign-in is needed for the stand to issue a token with the shorter life; the log is
    // emptied again, so the check below sees requests for a refresh alone.
    signIn();
    runSync(api().post(searchUrl(), boost::json::object()));
    EXPECT_TRUE(stand.requests("/auth/").empty());

    // A refused refresh ends the session once.
    expireSoon();
    stand.script({.method = "POST",
                  .path = kTokenPath,
                  .status = 401,
                  .json = R"({"error": "invalid_grant", "error_description": "Token is not active"})"});
    EXPECT_FALSE(runSync(auth().relogin()).isSuccess());
    drainEvents();
    // The count covers the whole test, so it also shows that none of the unusable replies above
    // ended the session. The server's clear refusal does, and it clears the refresh token as well.
    EXPECT_EQ(unauthorizedCount, 1);
    EXPECT_EQ(settings->refreshToken(), "");
}

TEST_F(NetworkStand, ARequestThatIsNotIdempotentReachesTheServerAtMostOnce) {
    signIn();
    runSync(userSettings().loadSettings()); // a connection that has served before, as Qt resends on one
    stand.clearRequests();
    // The connection is closed without a reply, for every request until the script is removed. If
    // anything sent the POST again, the stand would record a second request.
    const auto drop =
        stand.script({.method = "POST", .path = kSearchPath, .fault = StandFault::Drop, .times = 0});
    EXPECT_TRUE(runSync(userSettings().loadSettings()).noConnection);
    EXPECT_EQ(stand.requests(kSearchPath).size(), 1u);
    stand.removeScript(drop);

    stand.script({.method = "POST", .path = kTokenPath, .fault = StandFault::Drop, .times = 0});
    EXPECT_TRUE(runSync(auth().login(kStandLogin, kStandPassword)).noConnection);
    EXPECT_EQ(stand.requests(kTokenPath).size(), 1u);
}

TEST_F(NetworkStand, ALostRefreshIsNoConnectionAndA429SaysWhenToTryAgain) {
    signIn();
    expireSoon();
    const auto drop =
        stand.script({.method = "POST", .path = kTokenPath, .fault = StandFault::Drop, .times = 0});
    const auto result = runSync(userSettings().loadSettings());
    EXPECT_TRUE(result.noConnection);
    // The load itself was never sent; the refresh before it failed. Its user still reads the
    // load's own failure text, followed by the reason the refresh gave.
    EXPECT_EQ(result.error, kSettingsFailure + "\n" + kNoConnection);
    stand.removeScript(drop);
    stand.clearRequests();

    stand.script({.method = "POST",
                  .path = kTokenPath,
                  .status = 429,
                  .headers = {{"Retry-After", "30"}},
                  .json = R"({"error": "slow_down"})"});
    const auto slow = runSync(auth().login(kStandLogin, kStandPassword));
    // The server's error code comes first, then the wait in the user's words, with the 30 taken
    // from Retry-After.
    EXPECT_EQ(slow.error,
              "Не удалось авторизоваться\nslow_down: Слишком много запросов, повторите попытку через 30 с");
    // Not asked again before the time it named.
    const auto again = runSync(auth().login(kStandLogin, kStandPassword));
    // This second attempt is refused by the client itself, so there is no server body to quote.
    // The text must still read properly and not show a "null" where the body would be.
    EXPECT_FALSE(again.isSuccess());
    EXPECT_FALSE(again.error->contains("null"));
    EXPECT_EQ(stand.requests(kTokenPath).size(), 1u);
}

TEST_F(NetworkStand, RepliesOver64MegabytesAreRefusedAndDownloadsStreamToTheirFile) {
    signIn();
    const QByteArray piece = "0123456789abcdef";
    // 64 MB are 67,108,864 bytes, or 4,194,304 pieces of 16 bytes. One more piece makes
    // 67,108,880, which is 16 bytes over the limit, so the limit is tested right at its edge.
    const qint64 repeat = 64LL * 1024 * 1024 / piece.size() + 1;
    // 64 MB over loopback take their time on a busy machine.
    const auto patience = std::chrono::seconds(60);
    // Without chunks the reply can announce its length beforehand; with chunks the size is known
    // only by counting as it arrives. Both ways must end in a refusal that is not taken for a lost
    // connection.
    for (const bool chunked : {true, false}) {
        stand.script({.method = "POST",
                      .path = kSearchPath,
                      .headers = {{"Content-Type", "application/json"}},
                      .body = piece,
                      .chunked = chunked,
                      .repeat = repeat});
        const auto big = runSync(userSettings().loadSettings(), patience);
        EXPECT_FALSE(big.isSuccess()) << chunked;
        EXPECT_FALSE(big.noConnection) << chunked;
    }

    stand.script({.method = "GET", .path = "/files/big", .body = piece, .repeat = repeat});
    const QString path = dir.filePath("big.bin");
    runSync(api().download(api().backendUrl() + "/files/big", path), patience);
    // A body of the size just refused in memory is accepted here, because a download goes to its
    // file piece by piece. The exact size shows that nothing was cut off at the limit.
    EXPECT_EQ(QFileInfo(path).size(), repeat * piece.size());
    QFile::remove(path);
}

TEST_F(NetworkStand, AnHtmlPageIsNoEnvelope) {
    signIn();
    stand.script({.method = "POST",
                  .path = kSearchPath,
                  .headers = {{"Content-Type", "text/html; charset=utf-8"}},
                  .body = "<html><body>Технические работы</body></html>"});
    // The page came with a success status, so there is no status to explain and no lost
    // connection: the text is the bare failure, without a second line, and none of the HTML.
    EXPECT_EQ(runSync(userSettings().loadSettings()).error, kSettingsFailure);

    // JSON under another content type is still an envelope.
    stand.script({.method = "POST",
                  .path = kSearchPath,
                  .headers = {{"Content-Type", "text/plain"}},
                  .body = R"({"success": true, "errors": [], "data": {}})"});
    EXPECT_TRUE(runSync(userSettings().loadSettings()).isSuccess());
}

TEST_F(NetworkStand, AJsonContentTypeInAnyCaseIsDecodedAndABrokenOneFails) {
    signIn();
    struct Case {
        QString type;
        bool json;
    };
    // The type is compared without regard to case, parameters after ";" are ignored, and a "+json"
    // ending counts as JSON. "application/jso" is one letter short and must not pass.
    const std::vector<Case> cases = {
        {"application/json", true},         {"Application/JSON; charset=utf-8", true},
        {"application/problem+json", true}, {"text/plain", false},
        {"application/jso", false},         {"application/jſon", true}, // Unicode folding: "ſ" is an "s"
    };
    for (const auto& c : cases) {
        for (const bool broken : {false, true}) {
            stand.script({.method = "GET",
                          .path = "/typed",
                          .headers = {{"Content-Type", c.type}},
                          .body = broken ? "{\"a\": " : "{\"a\": 1}"});
            try {
                const HttpReply reply = runSync(api().get(api().backendUrl() + "/typed"));
                EXPECT_EQ(reply.json.has_value(), c.json) << c.type.toStdString();
                // Reaching this line means the call succeeded. That is right for a type that is
                // not JSON, whose broken body is simply not looked at, and for a JSON type with a
                // whole body.
                EXPECT_TRUE(!c.json || !broken) << c.type.toStdString() << ": a broken body passed";
            } catch (const HttpClientException& e) {
                EXPECT_TRUE(c.json && broken) << c.type.toStdString();
                // A broken body under a JSON type is the server's bad reply. Four of the six types
                // are JSON, so four of the twelve rounds should end here.
                EXPECT_EQ(e.failure().cause, FailureCause::BadReply) << c.type.toStdString();
            }
        }
    }
}

TEST(HeaderNames, MatchInAnyCaseOfTheirLettersOnly) {
    struct Case {
        QString asked;
        QString stored;
        bool found;
    };
    // "@" and "`" are 0x40 and 0x60, and "[" and "{" are 0x5B and 0x7B: one bit apart, like "A"
    // and "a". A comparison that ignores that bit for every character would match them, so these
    // cases keep the folding to letters.
    const std::vector<Case> cases = {
        {"content-type", "Content-Type", true},
        {"CONTENT-TYPE", "content-type", true},
        {"content-type", "content-typ", false},
        {"content-type", "content-typf", false},
        // Bytes one case bit apart that are no letters.
        {"x-id@", "X-Id`", false},
        {"x-[a]", "x-{a}", false},
        {"x-token", "X-Тoken", false},                // a Cyrillic "Т"
        {"x-secret", "X-ſecret", true},               // Unicode folding, as Qt compares
        {"key", QString(QChar(0x212A)) + "ey", true}, // the Kelvin sign folds to "k"
    };
    for (const auto& c : cases) {
        const HeaderList list = {{"accept", "*/*"}, {c.stored, "value"}};
        EXPECT_EQ(headers::find(list, c.asked).has_value(), c.found)
            << c.asked.toStdString() << " / " << c.stored.toStdString();
        HeaderList changed = list;
        headers::set(changed, c.asked, "new");
        // Setting must find names by the same rule as looking up. A match replaces the value and
        // leaves two headers; no match adds a third. A different rule would send the same header
        // twice.
        EXPECT_EQ(changed.size(), c.found ? 2 : 3) << c.asked.toStdString();
    }
}

TEST(RequestMethods, OnlyTheIdempotentOnesInAnyCaseMaySendTwice) {
    // Besides the case, the whole word has to match: "GE" and "GETS" fail, and so do the empty
    // method and CONNECT. A wrong true here would allow a request that changes data to be sent
    // twice.
    const std::vector<std::pair<QByteArray, bool>> cases = {
        {"GET", true},     {"get", true},   {"Head", true},     {"PUT", true},    {"delete", true},
        {"OPTIONS", true}, {"trace", true}, {"POST", false},    {"patch", false}, {"", false},
        {"GE", false},     {"GETS", false}, {"CONNECT", false},
    };
    for (const auto& [method, idempotent] : cases)
        EXPECT_EQ(isIdempotent(method), idempotent) << method.constData();
}

namespace {

// Gathers the text of the whole log for searching. The response, the error and the error's reply
// each hold a request of their own, so all of them are read: masking the entry's own request alone
// would not be enough.
QString loggedTextOf(const LogsState& logs) {
    QString text;
    const auto requestText = [](const HttpRequest& r) {
        QString t = r.fullUrl() + " " + r.bodyText();
        // Written as name, colon, space and value; the search for a masked header in the test
        // below depends on this form.
        for (const auto& [name, value] : r.headers)
            t += " " + name + ": " + value;
        return t;
    };
    for (const LogEntry& e : logs.allLogs()) {
        text += requestText(e->request);
        if (e->response)
            text += requestText(e->response->request) + e->response->bodyText();
        if (e->error) {
            text += requestText(e->error->request) + e->error->toString();
            if (e->error->reply)
                text += requestText(e->error->reply->request);
        }
    }
    return text;
}

// Joins the message, stack trace, breadcrumbs, extra values and context values, so that a single
// search covers each of these places in a report.
QString crashReportText(const CrashReport& r) {
    QString text = r.message + r.stackTrace + r.breadcrumbs.join(" ");
    for (const auto& [k, v] : r.extra)
        text += k + v;
    for (const CrashContext& c : r.contexts)
        for (const auto& [k, v] : c.values)
            text += k + v;
    return text;
}

// Global because Qt's message handler is a plain function and can capture nothing. The test clears
// it before installing the handler.
QStringList g_printedLines;
void keepPrintedLine(QtMsgType, const QMessageLogContext&, const QString& message) {
    g_printedLines << message;
}

} // namespace

// A secret travels under a name that says so, in a header as in the query or the body: none of
// the three reaches the request log, a crash report or a debug line, the 401's included.
TEST_F(NetworkStand, SecretsByTheirNamesAreMaskedEverywhereOnA401) {
    signIn();
    const QString apiKey = "k-3f9a61d0";
    const QString queryToken = "t-77c1b2e9";
    const QString oldPassword = "p-5e2d8c4a";
    const QString path = "/lumo-user-auth/api/v1/password";
    stand.script({.method = "POST", .path = path, .status = 401, .json = R"({"success": false})"});

    std::vector<CrashReport> reports;
    // The sink writes into a local vector, so it has to be taken out again before the test
    // returns; a later report would otherwise write to memory that is gone.
    CrashReporter::instance().setSink([&](const CrashReport& r) { reports.push_back(r); });
    g_printedLines.clear();
    // Debug lines are switched on for every category, since a line that is filtered out never
    // reaches the handler and could not be searched.
    QLoggingCategory::setFilterRules("*.debug=true");
    const QtMessageHandler previous = qInstallMessageHandler(keepPrintedLine);

    RequestOptions options;
    options.headers = {{"X-Api-Key", apiKey}, {"X-Session-Id", "s-19ab"}};
    const boost::json::value body = {{"oldPassword", oldPassword.toStdString()}, {"login", "ivan"}};
    auto& userErrors = ServiceRegistry::instance().get<UserErrors>();
    // Runs the call through the same path as the repositories, so that the failure text, log
    // entry, crash report and debug line are all made on the way.
    const auto result = runSync(loadResult<bool, BaseResponse>(
        userErrors, "Не удалось сменить пароль",
        [](const boost::json::value* v) { return BaseResponse::fromJson(v); },
        [&] { return api().post(api().backendUrl() + path + "?access_token=" + queryToken, body, options); },
        [](const BaseResponse&) { return LoadResult<bool>::success(true); }, "смена пароля"));
    // Anything still queued has to run while the handler and the sink are in place; otherwise a
    // late line or report would escape the search.
    drainEvents();

    // The handler, filter rules and sink belong to the process and not to the fixture, so they are
    // put back here, before the checks begin.
    qInstallMessageHandler(previous);
    QLoggingCategory::setFilterRules(QString());
    CrashReporter::instance().setSink({});

    EXPECT_EQ(result.error, "Не удалось сменить пароль\n");
    // The server itself gets the real values.
    const auto sent = stand.requests(path);
    ASSERT_EQ(sent.size(), 1u);
    // Masking must work on copies. If it changed the request itself, the server would get the mask
    // instead of the key.
    EXPECT_EQ(sent[0].header(u"x-api-key"), apiKey);
    EXPECT_TRUE(sent[0].query.contains(queryToken));
    EXPECT_TRUE(sent[0].body.contains(oldPassword.toUtf8()));

    const QString logged = loggedTextOf(ServiceRegistry::instance().get<LogsState>());
    QString reported;
    for (const CrashReport& r : reports)
        reported += crashReportText(r);
    const QString printed = g_printedLines.join("\n");
    // Guards the searches below: had the line not been printed at all, finding no secret in it
    // would prove nothing.
    EXPECT_TRUE(printed.contains("Query params:")) << "the 401 line was not printed";
    EXPECT_TRUE(logged.contains("X-Api-Key: ..."));
    EXPECT_TRUE(logged.contains("ivan")); // what is no secret stays readable
    for (const QString& secret :
         {apiKey, queryToken, oldPassword, QString("s-19ab"), settings->accessToken()}) {
        EXPECT_FALSE(logged.contains(secret)) << "log: " << secret.toStdString();
        EXPECT_FALSE(reported.contains(secret)) << "report: " << secret.toStdString();
        EXPECT_FALSE(printed.contains(secret)) << "printed: " << secret.toStdString();
    }
}

namespace {
const QString kInternalError = "Произошла внутренняя ошибка сервера, пожалуйста, попробуйте еще раз позднее.";
} // namespace

// While the token endpoint is down, every call does not ask it again and again, nor does it tell
// the user the token is stale: the refresh waits 2, 4, 8 ... s, the calls fail as the server's
// trouble, and the tokens stay for the refresh that works.
TEST_F(NetworkStand, ATokenEndpointThatIsDownIsAskedAgainOnlyAfterAPause) {
    signIn();
    // The pause is measured on this clock, so the test steps through seconds without waiting. The
    // lambda refers to a local variable, so another clock is set before the test returns.
    qint64 nowMs = 1'000'000;
    auth().setClock([&nowMs] { return nowMs; });
    const QString refresh = settings->refreshToken();
    const QString access = expireSoon();
    const auto down = stand.script({.method = "POST",
                                    .path = kTokenPath,
                                    .status = 503,
                                    .json = R"({"error": "unavailable"})",
                                    .times = 0});

    const auto call = [&] { return runSync(userSettings().loadSettings()); };
    // The first call asks the endpoint and fails, which starts a pause of 2000 ms. The clock
    // stands still, so the other nine fail with the same text and send nothing.
    for (int i = 0; i < 10; ++i) {
        const auto result = call();
        EXPECT_EQ(result.error, kSettingsFailure + "\n" + kInternalError) << i;
        EXPECT_FALSE(result.noConnection);
    }
    EXPECT_EQ(stand.requests(kTokenPath).size(), 1u);
    // Exactly 2000 ms later the first pause is over, and one more request goes out. It fails too,
    // and the next pause becomes 4000 ms.
    nowMs += 2000;
    EXPECT_EQ(call().error, kSettingsFailure + "\n" + kInternalError);
    EXPECT_EQ(stand.requests(kTokenPath).size(), 2u);
    nowMs += 3999; // the second pause is twice as long
    call();
    EXPECT_EQ(stand.requests(kTokenPath).size(), 2u);
    // A call whose refresh failed is not sent with the old token. Both stored tokens are also
    // unchanged, because a server in trouble has not refused them.
    EXPECT_TRUE(stand.requests(kSearchPath).empty());
    EXPECT_EQ(settings->refreshToken(), refresh);
    EXPECT_EQ(settings->accessToken(), access);

    // Healthy again: the next call after the pause refreshes and goes through.
    stand.removeScript(down);
    // 3999 + 1 makes the full 4000 ms, so this call may ask again. It is the third token request,
    // and the first to bring a new token.
    nowMs += 1;
    EXPECT_TRUE(call().isSuccess());
    EXPECT_EQ(stand.requests(kTokenPath).size(), 3u);
    EXPECT_NE(settings->accessToken(), access);

    // An endpoint out of reach: the same pause, and the calls say there is no connection.
    expireSoon();
    stand.clearRequests();
    const auto drop =
        stand.script({.method = "POST", .path = kTokenPath, .fault = StandFault::Drop, .times = 0});
    // Three calls with the clock standing still send one token request between them. Those held
    // back by the pause repeat the reason that started it, here the connection, not the internal
    // error from before.
    for (int i = 0; i < 3; ++i) {
        const auto result = call();
        EXPECT_TRUE(result.noConnection) << i;
        EXPECT_EQ(result.error, kSettingsFailure + "\n" + kNoConnection) << i;
    }
    stand.removeScript(drop);
    EXPECT_EQ(stand.requests(kTokenPath).size(), 1u);
    drainEvents();
    EXPECT_EQ(unauthorizedCount, 0);
    // Replaces the clock that refers to the local variable with one that captures nothing and
    // stands far beyond any pause set in this test.
    auth().setClock([] { return qint64(1) << 40; });
}

// A rate-limited path waits on its own: a limited search never stops the sign-in or the other
// calls, and no server holds the client back for more than five minutes.
TEST_F(NetworkStand, ARateLimitHoldsItsOwnPathForFiveMinutesAtMost) {
    signIn();
    const QString limited = api().backendUrl() + "/limited";
    stand.script({.method = "GET",
                  .path = "/limited",
                  .status = 429,
                  .headers = {{"Retry-After", "3600"}},
                  .json = R"({"success": false})"});
    // Expects a 429 in any case, whether the server sent it or the client made it up for a request
    // it held back, and returns the wait in its Retry-After header, or -1 when there is none. A
    // call that succeeds is a test failure.
    const auto heldSeconds = [&](const QString& url) {
        try {
            runSync(api().get(url));
        } catch (const HttpClientException& e) {
            EXPECT_EQ(e.failure().status(), 429);
            return e.failure().reply->headers.isEmpty()
                       ? -1
                       : headers::find(e.failure().reply->headers, "retry-after").value_or("-1").toInt();
        }
        ADD_FAILURE() << "a limited path answered";
        return -1;
    };
    const int first = heldSeconds(limited + "?page=1");
    EXPECT_TRUE(first == 3600 || first == -1) << first; // the server's own answer
    EXPECT_TRUE(runSync(userSettings().loadSettings()).isSuccess());
    EXPECT_EQ(stand.requests(kSearchPath).size(), 1u);
    EXPECT_TRUE(runSync(auth().login(kStandLogin, kStandPassword)).isSuccess());

    // The same path with another query is held, unsent, for 300 s at most.
    const int again = heldSeconds(limited + "?page=2");
    // The server's 3600 s are cut to 300 s. Up to five seconds may have passed since the first
    // call, so 295 to 300 is accepted.
    EXPECT_GE(again, 295);
    EXPECT_LE(again, 300);
    // The hold belongs to the path without its query: "page=2" was stopped by the answer to
    // "page=1" and never reached the stand.
    EXPECT_EQ(stand.requests("/limited").size(), 1u);

    // The sign-in page says how long to wait, also when the body is no JSON.
    stand.script({.method = "POST",
                  .path = kTokenPath,
                  .status = 429,
                  .headers = {{"Retry-After", "30"}},
                  .body = "busy"});
    // With no JSON there is no error code to quote, so the wait follows the failure text directly.
    EXPECT_EQ(runSync(auth().login(kStandLogin, kStandPassword)).error,
              "Не удалось авторизоваться\nСлишком много запросов, повторите попытку через 30 с");
}

// A 307 or 308 would have the body sent again, which a POST never is: the server is set up wrong,
// and the user reads so, not "no connection".
TEST_F(NetworkStand, ARedirectOfAPostIsAServerError) {
    signIn();
    const QString elsewhere = api().backendUrl() + "/elsewhere";
    for (const int status : {307, 308}) {
        // The new address is on the same server, so the rule about foreign origins is not what
        // stops the request. The method is.
        stand.script(
            {.method = "POST", .path = kSearchPath, .status = status, .headers = {{"Location", elsewhere}}});
        const auto settingsResult = runSync(userSettings().loadSettings());
        EXPECT_EQ(settingsResult.error, kSettingsFailure + "\n" + kInternalError) << status;
        EXPECT_FALSE(settingsResult.noConnection) << status;

        stand.script(
            {.method = "POST", .path = kTokenPath, .status = status, .headers = {{"Location", elsewhere}}});
        const auto login = runSync(auth().login(kStandLogin, kStandPassword));
        EXPECT_EQ(login.error, "Не удалось авторизоваться\n" + kInternalError) << status;
        EXPECT_FALSE(login.noConnection) << status;
    }
    EXPECT_TRUE(stand.requests("/elsewhere").empty());
}

// A chunked reply that ends without its last chunk is no download, however many bytes came: not
// once in fifty, through the client or the attachment helper, and nothing of it stays on disk.
TEST_F(NetworkStand, AChunkedDownloadCutShortNeverCountsAsDone) {
    signIn();
    // Should Qt miss the close, the pause limit ends the download.
    useTimeoutMs(3000);
    // 10 bytes repeated 10,000 times make 100,000, of which 40,000 are sent. With times at 0 the
    // same script serves all hundred attempts below.
    const auto cut =
        stand.script({.method = "GET",
                      .path = "/files/report",
                      .headers = {{"Content-Type", "application/pdf"},
                                  {"Content-Disposition", R"(attachment; filename="report.pdf")"}},
                      .body = "0123456789",
                      .fault = StandFault::Partial,
                      .times = 0,
                      .sendBytes = 40000,
                      .chunked = true,
                      .repeat = 10000});
    const QString url = api().backendUrl() + "/files/report";
    const QString path = dir.filePath("report.pdf");
    int successes = 0;
    for (int i = 0; i < 50; ++i) {
        try {
            runSync(api().download(url, path), std::chrono::seconds(30));
            ++successes;
        } catch (const HttpClientException& e) {
            // Two endings are allowed: Qt notices the lost connection, or the pause limit runs
            // out. Any other cause would mean that the cut was misread.
            EXPECT_TRUE(e.failure().isSocketFailure() || e.failure().cause == FailureCause::Timeout)
                << e.failure().toString().toStdString();
        }
        EXPECT_FALSE(QFileInfo::exists(path)) << i;
        // Clears the path even after a failed check, so that one leftover is reported for its own
        // round and not for all the rounds after it.
        QFile::remove(path);
    }
    EXPECT_EQ(successes, 0);

    // The attachments folder may already hold files from elsewhere, so the test compares the
    // number before and after instead of expecting none.
    const int before = QDir(attachmentsFolder()).entryList(QDir::Files).size();
    int attachmentSuccesses = 0;
    for (int i = 0; i < 50; ++i) {
        const auto result = runSync(downloadAttachment(api(), url), std::chrono::seconds(30));
        if (result.isSuccess()) {
            ++attachmentSuccesses;
            QFile::remove(*result.data);
        }
    }
    EXPECT_EQ(attachmentSuccesses, 0);
    EXPECT_EQ(QDir(attachmentsFolder()).entryList(QDir::Files).size(), before);

    // The whole reply, chunked all the same, still arrives.
    stand.removeScript(cut);
    stand.script({.method = "GET",
                  .path = "/files/whole",
                  .headers = {{"Content-Disposition", R"(attachment; filename="whole.pdf")"}},
                  .body = "0123456789",
                  .chunked = true,
                  .repeat = 10000});
    const auto whole = runSync(downloadAttachment(api(), api().backendUrl() + "/files/whole"));
    ASSERT_TRUE(whole.isSuccess()) << whole.errorMessage().toStdString();
    EXPECT_EQ(QFileInfo(*whole.data).size(), 100000);
    QFile::remove(*whole.data);
}

// A password sign-in that worked says the token endpoint answers again: the refresh's pause after
// the endpoint was down ends with it, and the next stale token is refreshed at once.
TEST_F(NetworkStand, ASuccessfulSignInEndsTheRefreshPause) {
    signIn();
    qint64 nowMs = 1'000'000;
    auth().setClock([&nowMs] { return nowMs; });
    const auto down = stand.script({.method = "POST",
                                    .path = kTokenPath,
                                    .status = 503,
                                    .json = R"({"error": "unavailable"})",
                                    .times = 0});
    expireSoon();
    runSync(userSettings().loadSettings());
    // Makes sure the pause has really begun. Without it the check after the sign-in would pass
    // even if the sign-in ended nothing.
    ASSERT_TRUE(auth().isRefreshUnavailable());
    stand.removeScript(down);

    // The clock is not moved anywhere in this test, so the pause cannot have run out by itself:
    // the sign-in alone can have ended it.
    ASSERT_TRUE(runSync(auth().login(kStandLogin, kStandPassword)).isSuccess());
    EXPECT_FALSE(auth().isRefreshUnavailable());
    const QString stale = expireSoon();
    EXPECT_TRUE(runSync(userSettings().loadSettings()).isSuccess());
    // The three token requests are the refresh that failed, the sign-in, and the refresh of the
    // stale token. With the pause still on, the last would be missing.
    EXPECT_EQ(stand.requests(kTokenPath).size(), 3u);
    EXPECT_NE(settings->accessToken(), stale);
    auth().setClock([] { return qint64(1) << 40; });
}

// Replies the token endpoint should never give, and redirects the client does not follow, read in
// the user's words: the failure text, and after it the server's trouble when there is one.
TEST_F(NetworkStand, OddSignInRepliesAndUnfollowedRedirectsReadInRussian) {
    signIn();
    TestStand foreign;
    const QString there = foreign.baseUrl().toString(QUrl::StripTrailingSlash);
    const QString here = api().backendUrl();
    const QString internal = "Произошла внутренняя ошибка сервера, пожалуйста, попробуйте еще раз позднее.";
    const QString failed = "Не удалось авторизоваться";
    struct Case {
        const char* what;
        StandScript script;
        QString error; // empty: any Russian text after the failure text
    };
    // The first three replies are valid JSON but not an object with tokens, so the failure text
    // stands alone. The redirects add the server-trouble line. The one without an address has no
    // fixed text and is held only to the general checks in the loop.
    const std::vector<Case> cases = {
        {"an array", {.method = "POST", .path = kTokenPath, .json = R"([{"access_token": 1}])"}, failed},
        {"a number", {.method = "POST", .path = kTokenPath, .json = "42"}, failed},
        {"a text", {.method = "POST", .path = kTokenPath, .json = R"("ok")"}, failed},
        {"another origin",
         {.method = "POST", .path = kTokenPath, .status = 302, .headers = {{"Location", there + kTokenPath}}},
         failed + "\n" + internal},
        // Qt would ask there with a GET and no body: a request nobody made.
        {"elsewhere on the server",
         {.method = "POST",
          .path = kTokenPath,
          .status = 303,
          .headers = {{"Location", here + "/stand/sample.json"}}},
         failed + "\n" + internal},
        {"no address", {.method = "POST", .path = kTokenPath, .status = 302}, {}},
    };
    for (const Case& c : cases) {
        StandScript script = c.script;
        // Each stays until removed, however many requests it answered.
        script.times = 0;
        const auto id = stand.script(script);
        const auto result = runSync(auth().login(kStandLogin, kStandPassword));
        // The script would go on answering for ever, so it has to be removed before the next case
        // sets its own for the same path.
        stand.removeScript(id);
        const QString error = result.errorMessage();
        EXPECT_FALSE(result.isSuccess()) << c.what;
        if (!c.error.isEmpty()) {
            EXPECT_EQ(error, c.error) << c.what;
        }
        EXPECT_TRUE(error.startsWith(failed)) << c.what;
        // Three Latin letters in a row would mean that an English message from Qt or the server
        // had reached the user.
        EXPECT_FALSE(error.contains(QRegularExpression("[A-Za-z]{3,}"))) << c.what << ": "
                                                                                 << error.toStdString();
    }
    // The same kinds of redirect for an ordinary call. Here the test fixes only how the text
    // begins and that it holds no English.
    for (const auto& [what, status, location] :
         {std::tuple<const char*, int, QString>{"another origin", 302, there + kSearchPath},
          {"elsewhere on the server", 302, here + "/stand/sample.json"},
          {"no address", 302, QString()}}) {
        StandScript script{.method = "POST", .path = kSearchPath, .status = status, .times = 0};
        if (!location.isEmpty())
            script.headers = {{"Location", location}};
        const auto id = stand.script(script);
        const auto result = runSync(userSettings().loadSettings());
        stand.removeScript(id);
        const QString error = result.errorMessage();
        EXPECT_TRUE(error.startsWith(kSettingsFailure)) << what;
        EXPECT_FALSE(error.contains(QRegularExpression("[A-Za-z]{3,}"))) << what << ": "
                                                                                << error.toStdString();
    }
    EXPECT_TRUE(foreign.requests().empty());
    // The second address lies on this stand, so its own log shows that the redirected POST was not
    // turned into a GET there.
    EXPECT_TRUE(stand.requests("/stand/sample.json").empty());
}

// A reply long enough to be parsed off the UI thread is judged as a short one: its JSON comes with
// it, a broken one is a bad reply, and a refusal keeps its body.
TEST_F(NetworkStand, ALongReplyIsParsedAsAShortOne) {
    signIn();
    std::string items;
    for (int i = 0; i < 20000; ++i)
        items += (i ? "," : "") + std::string(R"({"id":)") + std::to_string(i) + R"(,"title":"История"})";
    const std::string whole = R"({"success":true,"data":[)" + items + "]}";
    // Makes sure the body is really long enough for the worker. If the threshold were raised above
    // this size, the test would quietly check the short path instead.
    ASSERT_GE(qint64(whole.size()), http_limits::kReadOnWorkerBytes);
    stand.script({.method = "GET", .path = "/api/long", .json = whole});
    const HttpReply reply = runSync(api().get(api().backendUrl() + "/api/long"));
    ASSERT_TRUE(reply.json.has_value());
    ASSERT_TRUE(reply.json->at("data").is_array());
    EXPECT_EQ(reply.json->at("data").as_array().size(), 20000u);
    // The ids run from 0, so the last of 20,000 items is 19999; with the size above it shows that
    // the end of the body arrived and was parsed.
    EXPECT_EQ(reply.json->at("data").as_array().back().at("id").as_int64(), 19999);

    // Only the closing "]}" is missing, so the error shows at the very end of the text, and the
    // parser has to read all of it before the reply can be refused.
    stand.script({.method = "GET",
                  .path = "/api/long",
                  .headers = {{QStringLiteral("Content-Type"), QStringLiteral("application/json")}},
                  .body = QString::fromStdString(whole.substr(0, whole.size() - 2))});
    try {
        runSync(api().get(api().backendUrl() + "/api/long"));
        ADD_FAILURE() << "a broken long reply passed as success";
    } catch (const HttpClientException& e) {
        EXPECT_EQ(e.failure().cause, FailureCause::BadReply);
        EXPECT_EQ(e.failure().description, "the reply is not valid JSON");
    }

    stand.script({.method = "GET", .path = "/api/long", .status = 400, .json = whole});
    try {
        runSync(api().get(api().backendUrl() + "/api/long"));
        ADD_FAILURE() << "a 400 passed as success";
    } catch (const HttpClientException& e) {
        ASSERT_TRUE(e.failure().reply.has_value());
        EXPECT_EQ(e.failure().status(), 400);
        // A refusal needs its body parsed too, since callers read the server's error from it. The
        // long body must give the failure its JSON just as a short one would.
        ASSERT_TRUE(e.failure().reply->json.has_value());
        EXPECT_EQ(e.failure().reply->json->at("data").as_array().size(), 20000u);
    }
}
