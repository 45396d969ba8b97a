/*
 * Turns request outcomes into what the user and the rest of the app get to see, in two layers.
 * fetchExceptionDetails maps a failed request to a text and to events on the bus; loadResult reads
 * a reply's envelope and folds every failure, thrown or reported, into a result. The helpers build
 * replies and failures in memory and hand them over as coroutines, so no server takes part. The
 * event bus and the crash reporter are shared by the whole process, so each check subscribes its
 * own counters and each test sets and removes its own report sink. Events are counted only after
 * the event loop has been run.
 */
#include "app/zanth_common/services/settings/settings_fixture.h"
#include "common/qt_printers.h"
#include "common/run_sync.h"
#include "zanth_common/services/event_bus.h"
#include "zanth_common/services/network/api_client.h"
#include "zanth_common/services/network/load_result_mixin.h"
#include "zanth_common/services/network/user_errors.h"
#include "zanth_common/services/repositories/dynamic_configs_repository.h"

#include <QCoreApplication>
#include <QThread>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>

using namespace zanth;
using testing_support::runSync;

namespace {

// A status of 0 means no answer came: reply stays empty, as with a lost connection, a timeout or a
// TLS error. Otherwise the body passes through json::parse whatever it holds, HTML and nothing
// included, so that call has to cope with text that is no JSON.
HttpFailure failureWith(int status, FailureCause cause = FailureCause::BadStatus, QByteArray body = {}) {
    HttpFailure failure;
    failure.request.method = "GET";
    failure.request.url = "https://backend.example/lumo-requests/api/v1/request";
    failure.cause = cause;
    failure.description = QStringLiteral("transport says no");
    if (status > 0) {
        HttpReply reply;
        reply.statusCode = status;
        reply.rawBody = body;
        reply.json = json::parse(body);
        failure.reply = reply;
    }
    return failure;
}

// Counts what the bus delivers of each kind during one check.
struct BusProbe {
    // Declared first, so it is destroyed last and outlives the three subscriptions tied to it. The
    // handlers hold this, so a probe has to stay where it was built.
    QObject context;
    int unauthorized = 0, incorrectVersion = 0, maintenance = 0;
    Subscription a = EventBus::instance().subscribe<UnauthorizedException>(
        &context, [this](const auto&) { ++unauthorized; });
    Subscription b = EventBus::instance().subscribe<IncorrectApiVersionException>(
        &context, [this](const auto&) { ++incorrectVersion; });
    Subscription c = EventBus::instance().subscribe<ServerUpdateInProgressException>(
        &context, [this](const auto&) { ++maintenance; });
    // Runs the loop several times, so that events posted while others are being handled are
    // delivered before the counters are read.
    void drain() {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
};

} // namespace

TEST(FetchExceptionDetails, FollowsTheStatusTable) {
    const QString internal = "Произошла внутренняя ошибка сервера, пожалуйста, попробуйте еще раз позднее.";
    struct Case {
        // Inputs first, then the expected text, then how many events of each of the three kinds
        // the bus must deliver.
        HttpFailure failure;
        bool doLogoutOn401;
        bool fromKeyCloak;
        QString text;
        int unauthorized, incorrectVersion, maintenance;
    };
    // An empty text goes with an event where the app itself reacts: a 401 with logout allowed
    // gives "" and one unauthorized event, without it a text and no event. The flag matters beyond
    // 401: a 409 gives "" with it and the failure's description plus the status without it. With
    // fromKeyCloak the error fields of the body shape the text, and a body that is no JSON falls
    // back to a text chosen by status.
    const std::vector<Case> cases = {
        {failureWith(401), true, false, "", 1, 0, 0},
        {failureWith(401), false, false, "Ошибка авторизации", 0, 0, 0},
        {failureWith(403), true, false, "Доступ к ресурсу ограничен", 0, 0, 0},
        {failureWith(404), true, false, "Не найден ресурс", 0, 0, 0},
        {failureWith(412), true, false, "", 0, 1, 0},
        {failureWith(417), true, false, internal, 0, 0, 0},
        {failureWith(434), true, false, "Регламентные работы", 0, 0, 1},
        // The client's English words reach only the log, and the request log's own text.
        {failureWith(409), true, false, "", 0, 0, 0},
        {failureWith(409), false, false, "transport says no (HTTP 409)", 0, 0, 0},
        {failureWith(400, FailureCause::BadStatus, R"({"error":"invalid_grant","error_description":"Bad"})"),
         true, true, "Ошибка авторизации: Bad", 0, 0, 0},
        // A missing value leaves no "null" in a user's text.
        {failureWith(400, FailureCause::BadStatus, R"({"error":"Account disabled"})"), true, true,
         "Учетная запись заблокирована", 0, 0, 0},
        {failureWith(400, FailureCause::BadStatus, R"({"error":null,"error_description":"Bad"})"), true, true,
         "Bad", 0, 0, 0},
        {failureWith(403, FailureCause::BadStatus, "<html>no</html>"), true, true,
         "Доступ к ресурсу ограничен", 0, 0, 0},
        {failureWith(409, FailureCause::BadStatus, "<html>no</html>"), true, true,
         "Возможно ваш аккаунт заблокирован", 0, 0, 0},
        {failureWith(503), true, false, internal, 0, 0, 0},
        {failureWith(0, FailureCause::Connection), true, false,
         "Нет соединения с интернетом. Проверьте подключение к сети и нажмите «Обновить»", 0, 0, 0},
        {failureWith(0, FailureCause::Timeout), true, false, internal, 0, 0, 0},
        {failureWith(0, FailureCause::Tls), true, false, internal, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // A new probe for each case starts all counters at zero, so an event is charged to the
        // case that raised it.
        BusProbe probe;
        EXPECT_EQ(fetchExceptionDetails(c.failure, c.doLogoutOn401, c.fromKeyCloak), c.text)
            << "status " << c.failure.status();
        probe.drain();
        // All three counters are checked for each case, so an event of the wrong kind fails it as
        // well as a missing one.
        EXPECT_EQ(probe.unauthorized, c.unauthorized) << "status " << c.failure.status();
        EXPECT_EQ(probe.incorrectVersion, c.incorrectVersion);
        EXPECT_EQ(probe.maintenance, c.maintenance);
    }
}

namespace {

// The reply is taken by value: the copy lives in the coroutine's frame and stays valid after the
// caller's temporary is gone.
QCoro::Task<HttpReply> answer(HttpReply reply) {
    co_return reply;
}

// The unreachable co_return makes this a coroutine. The exception is therefore kept in the task
// and rethrown where it is awaited, as with a real request, and does not escape from the call
// itself.
QCoro::Task<HttpReply> fail(HttpFailure failure) {
    throw HttpClientException(std::move(failure));
    co_return HttpReply{};
}

// The request id is set on the headers of the request inside the reply, not on the reply's own
// headers; that is where a result's requestId is taken from.
HttpReply replyWith(QByteArray body, QString requestId = {}) {
    HttpReply reply;
    reply.statusCode = 200;
    reply.rawBody = body;
    reply.json = json::parse(body);
    if (!requestId.isEmpty())
        headers::set(reply.request.headers, "x-request-id", requestId);
    return reply;
}

struct Data {
    QString value;
};

class LoadResultRunner : public ::testing::Test {
protected:
    // The sink collects reports into this fixture, so a test can tell failures that are reported
    // from those that only reach the user.
    void SetUp() override {
        CrashReporter::instance().setTracesSampleRate(1.0);
        CrashReporter::instance().setSink([this](const CrashReport& r) { reports.push_back(r); });
    }
    // The sink holds a pointer to this fixture and the reporter outlives it, so it has to be
    // replaced before the fixture is destroyed.
    void TearDown() override { CrashReporter::instance().setSink({}); }

    // With the built-in error texts; nothing here goes to the network.
    QCoro::Task<LoadResult<Data>>
    runWith(std::function<QCoro::Task<HttpReply>()> request,
            std::function<std::optional<bool>(const JsonDataResponse&)> condition = {}) {
        // Control runs from the request to the reader, which makes an envelope of the JSON, then
        // to the mapper, which makes Data of the envelope. The first text is what the user reads
        // on failure. The optional condition can overrule the envelope's own verdict.
        return loadResult<Data, JsonDataResponse>(
            userErrors, "Не удалось получить заявки",
            [](const boost::json::value* json) { return JsonDataResponse::fromJson(json); },
            std::move(request),
            [](const JsonDataResponse& r) {
                // "none" marks an envelope without data, so a test can tell an empty success from
                // one that carried a value.
                return LoadResult<Data>::success(Data{r.data ? json::textForm(*r.data) : QString("none")});
            },
            "получение заявок", std::move(condition));
    }

    QTemporaryDir dir;
    // Each of the members from here to userErrors is built on the one before it. Their order of
    // declaration is the order of construction, so moving one up would hand out a reference to an
    // object not yet built.
    std::shared_ptr<Settings> settings =
        testing_support::makeSettings(dir.filePath("prefs.ini"), std::make_shared<InMemorySecureStore>());
    ApiClient api{*settings, {}};
    DynamicConfigsRepository configs{api};
    UserErrors userErrors{configs};
    std::vector<CrashReport> reports;
};

} // namespace

TEST_F(LoadResultRunner, DecidesSuccessAndFailureTexts) {
    auto ok = runSync(runWith([] { return answer(replyWith(R"({"data":"x"})", "rid-1")); }));
    ASSERT_TRUE(ok.isSuccess());
    EXPECT_EQ(ok.data->value, "x");
    EXPECT_EQ(ok.requestId, "rid-1");

    // "No content" is an empty envelope, a success without data; an empty object is one too.
    HttpReply noContent = replyWith({});
    // The status alone makes the difference: the same empty body with a status of 200 is a failure
    // in the loop below.
    noContent.statusCode = 204;
    auto empty = runSync(runWith([noContent] { return answer(noContent); }));
    ASSERT_TRUE(empty.isSuccess());
    EXPECT_EQ(empty.data->value, "none");
    EXPECT_TRUE(runSync(runWith([] { return answer(replyWith("{}")); })).isSuccess());

    // What is no envelope at all fails with the operation's own text, never the reader's English.
    for (const QByteArray& body : {QByteArray(), QByteArray("[]"), QByteArray(R"([{"success":true}])"),
                                  QByteArray(R"("ok")"), QByteArray("42"), QByteArray("null")}) {
        // Each body is either empty or valid JSON that is not an object. The JSON content type
        // does not save it, and the request id still reaches the failed result.
        HttpReply reply = replyWith(body, "rid-9");
        headers::set(reply.headers, "content-type", "application/json");
        const auto result = runSync(runWith([reply] { return answer(reply); }));
        EXPECT_EQ(result.error, "Не удалось получить заявки") << body.toStdString();
        EXPECT_EQ(result.requestId, "rid-9") << body.toStdString();
        EXPECT_FALSE(result.noConnection);
    }

    auto coded = runSync(runWith([] {
        return answer(replyWith(R"({"success":false,"errors":[{"code":"TFA-E0004"},{"code":"TFA-E0005"}]})"));
    }));
    // The texts of the codes are joined in the order received. Each ends with a space, which
    // explains the one at the end.
    EXPECT_EQ(coded.error, "Неверный код. Превышено количество попыток ввода кода. ");
    EXPECT_FALSE(coded.noConnection);

    auto unknownCodes = runSync(runWith([] {
        return answer(replyWith(R"({"success":false,"errors":[{"code":"tfa-e0004"},{"code":"NOPE"}]})"));
    }));
    // Codes are matched with their letter case, so "tfa-e0004" is as unknown as "NOPE"; with no
    // known code left, the operation's own text is used.
    EXPECT_EQ(unknownCodes.error, "Не удалось получить заявки");

    // The condition has three answers: false fails a reply that claims success, while an empty
    // optional, as in the next call, leaves the decision to the envelope.
    auto vetoed = runSync(runWith([] { return answer(replyWith(R"({"success":true})")); },
                                  [](const JsonDataResponse&) { return std::optional<bool>(false); }));
    EXPECT_EQ(vetoed.error, "Не удалось получить заявки");
    auto abstained = runSync(runWith([] { return answer(replyWith(R"({"success":true})")); },
                                     [](const JsonDataResponse&) { return std::optional<bool>(); }));
    EXPECT_TRUE(abstained.isSuccess());
    // Neither a refusal by the server nor a body of the wrong shape counts as a crash. A field of
    // the wrong type does, as the next test shows.
    EXPECT_TRUE(reports.empty());
}

TEST_F(LoadResultRunner, TurnsEveryThrowIntoAFailedResult) {
    auto malformed = runSync(runWith([] { return answer(replyWith(R"({"success":"yes"})", "rid-2")); }));
    // The reader's English goes to the crash report (and the log); the user reads the Russian alone.
    EXPECT_EQ(malformed.error, "Не удалось получить заявки");
    EXPECT_EQ(malformed.requestId, "rid-2");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].message, "\"success\" is not a bool");

    // An exception that is not derived from std::exception must end in a failed result too. The
    // return type is spelled out because a coroutine lambda cannot deduce it.
    auto odd = runSync(runWith([]() -> QCoro::Task<HttpReply> {
        throw 42;
        co_return HttpReply{};
    }));
    EXPECT_EQ(odd.error, "Не удалось получить заявки");
    // One report for the malformed envelope and one for the thrown int.
    EXPECT_EQ(reports.size(), 2u);

    HttpFailure unauthorized = failureWith(401);
    // A thrown failure has no successful reply to read the id from; it is found in the failure's
    // own request.
    headers::set(unauthorized.request.headers, "x-request-id", "rid-3");
    // Subscribed before the run, since the event is raised while the failure is being turned into
    // a result.
    BusProbe probe;
    auto denied = runSync(runWith([unauthorized] { return fail(unauthorized); }));
    probe.drain();
    // The text is the operation's, a newline and the details. For a 401 the details are empty
    // because the bus event speaks for them, which leaves the bare newline at the end.
    EXPECT_EQ(denied.error, "Не удалось получить заявки\n");
    EXPECT_EQ(denied.requestId, "rid-3");
    EXPECT_FALSE(denied.noConnection);
    EXPECT_EQ(probe.unauthorized, 1);

    auto refused = runSync(runWith([] { return fail(failureWith(0, FailureCause::Connection)); }));
    // This flag separates a lost connection from other failures, so callers need not compare
    // texts.
    EXPECT_TRUE(refused.noConnection);
    EXPECT_EQ(refused.error,
              "Не удалось получить заявки\nНет соединения с интернетом. Проверьте подключение к сети "
              "и нажмите «Обновить»");

    auto expired = runSync(runWith([]() -> QCoro::Task<HttpReply> {
        throw TokenInvalidException();
        co_return HttpReply{};
    }));
    EXPECT_EQ(expired.error, "Не удалось получить заявки\nАвторизационный токен устарел");
    EXPECT_FALSE(expired.noConnection);

    // The reader throws whatever the JSON is, so "{}" never becomes a page. The list form must
    // catch this as the single form does, leaving items unset and the paging numbers at zero.
    ListLoadResult<int> list = runSync(loadListResult<int, BaseListResponse>(
        userErrors, "Не удалось",
        [](const boost::json::value*) -> BaseListResponse { throw json::ReadError("bad page"); },
        [] { return answer(replyWith("{}")); },
        [](const BaseListResponse& r) { return ListLoadResult<int>::success({}, r.total, r.page, r.limit); },
        "список"));
    EXPECT_FALSE(list.items);
    EXPECT_EQ(list.total + list.page + list.limit, 0);
}

// A long reply (a list of thousands) is read off the UI thread, and comes to what a short one with
// the same envelope comes to.
TEST_F(LoadResultRunner, ALongReplyIsReadOnAWorkerAndComesToWhatAShortOneDoes) {
    // The filler alone is as long as the limit for reading on a worker, so a body that contains it
    // goes over the limit whatever its envelope.
    const std::string pad(std::size_t(http_limits::kReadOnWorkerBytes), 'x');
    struct Case {
        std::string body; // "PAD" stands for the long filler
        bool success;
        QString value; // the data read, or the failure's text
    };
    // These cover a success, an array, a field of the wrong type, an error code, and an object
    // without its closing brace, which is no JSON at all.
    const std::vector<Case> cases = {
        {R"({"data":"x","pad":"PAD"})", true, "x"},
        {R"([{"success":true,"pad":"PAD"}])", false, "Не удалось получить заявки"},
        // The reader's English goes to the log, long or short.
        {R"({"success":"yes","pad":"PAD"})", false, "Не удалось получить заявки"},
        {R"({"success":false,"errors":[{"code":"TFA-E0004"}],"pad":"PAD"})", false, "Неверный код. "},
        {R"({"data":"x","pad":"PAD")", false, "Не удалось получить заявки"},
    };
    // The tests run on the main thread, which stands for the UI thread here.
    const QThread* ui = QThread::currentThread();
    for (const bool longBody : {false, true}) {
        for (const Case& c : cases) {
            std::string body = c.body;
            // Every body must contain PAD: if find() came back with npos, replace() would throw.
            // The short form puts in a single letter, so both forms keep the same envelope.
            body.replace(body.find("PAD"), 3, longBody ? pad : std::string("p"));
            const QByteArray bytes = QByteArray::fromStdString(body);
            // As the transport hands it over: a long body's JSON already parsed (or not JSON).
            HttpReply reply = replyWith(bytes, "rid-7");
            // Atomic because a worker may write it while it is read on this thread. It stays null
            // if the reader is never called.
            std::atomic<const QThread*> readOn = nullptr;
            const auto result = runSync(loadResult<Data, JsonDataResponse>(
                userErrors, "Не удалось получить заявки",
                [&readOn](const boost::json::value* json) {
                    readOn = QThread::currentThread();
                    return JsonDataResponse::fromJson(json);
                },
                [reply] { return answer(reply); },
                [](const JsonDataResponse& r) {
                    return LoadResult<Data>::success(Data{r.data ? json::textForm(*r.data) : QString("none")});
                },
                "получение заявок"));
            const std::string what = (longBody ? "long " : "short ") + c.body;
            EXPECT_EQ(result.isSuccess(), c.success) << what;
            // The value column holds the data on success and the error text on failure, so the
            // outcome picks the side to compare.
            EXPECT_EQ(c.success ? result.data->value : result.error, c.value) << what;
            EXPECT_EQ(result.requestId, "rid-7") << what;
            // An array or broken JSON may be turned down without calling the reader; then there is
            // no thread to compare.
            if (longBody && readOn.load()) {
                EXPECT_NE(readOn.load(), ui) << "a long reply was read on the UI thread: " << what;
            }
            // A whole object has to reach the reader. Without this check, a reader that was never
            // called would slip past the comparison above.
            if (longBody && c.body.front() == '{' && c.body.back() == '}') {
                EXPECT_TRUE(readOn.load()) << what;
            }
        }
    }
}
