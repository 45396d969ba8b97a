/*
 * Feeds the network log with scripted requests, replies and failures and checks what stays in it
 * and what goes out as crash reports. An exchange starts with addLogRequest() and ends with
 * addLogResponse() or addLogError(), which find their entry through the request they carry. The
 * crash reporter is one object for the whole process, so the fixture points its sink at a list of
 * its own. Several masking tests plant a value, join what was kept and what was sent into two
 * strings and search both for it.
 */
#include "common/qt_printers.h"
#include "zanth_common/services/crash_reports/crash_report_sender.h"
#include "zanth_common/services/crash_reports/crash_reporter.h"
#include "zanth_common/services/network/secret_masking.h"
#include "zanth_common/stores/logs_state.h"

#include <gtest/gtest.h>

using namespace zanth;

namespace {

// Takes a new serial on every call, so two requests to one address stay distinct while copies of a
// request share its identity. The Authorization header gives each request built here something
// that must be masked.
HttpRequest request(QString url, QByteArray method = "GET") {
    HttpRequest r;
    r.serial = newRequestSerial();
    r.method = std::move(method);
    r.url = std::move(url);
    r.headers = {{"Authorization", "Bearer secret-access-token"}};
    return r;
}

// Carries a copy of the request, serial included, by which the log finds the entry to complete.
HttpReply replyTo(const HttpRequest& r, int status = 200) {
    HttpReply reply;
    reply.statusCode = status;
    reply.request = r;
    return reply;
}

// Fills both the bytes and the parsed tree, as for a reply that the transport has decoded itself.
// Tests of undecoded replies leave json empty and set rawBody alone.
HttpReply jsonReplyTo(const HttpRequest& r, const char* json) {
    HttpReply reply = replyTo(r);
    reply.rawBody = json;
    reply.json = boost::json::parse(json);
    return reply;
}

class Logs : public ::testing::Test {
protected:
    // Resets what an earlier test may have left in the shared reporter. A sample rate of 1.0 lets
    // every transaction through; with a lower one the counts below would depend on chance.
    void SetUp() override {
        CrashReporter::instance().setBeforeSend({});
        CrashReporter::instance().setTracesSampleRate(1.0);
        CrashReporter::instance().setSink([this](const CrashReport& r) { reports.push_back(r); });
    }
    // The sink captures this fixture and the reporter outlives it, so it must be taken out before
    // the fixture goes.
    void TearDown() override { CrashReporter::instance().setSink({}); }

    // Every field a report would send, as the report service would receive it.
    QString sentReports() const {
        QString all;
        for (const CrashReport& r : reports)
            all += QString::fromStdString(boost::json::serialize(CrashReportSender::toJson(r))) + '\n';
        return all;
    }
    std::vector<CrashReport> transactions() const {
        std::vector<CrashReport> found;
        for (const CrashReport& r : reports) {
            if (r.kind == CrashReport::Kind::Transaction)
                found.push_back(r);
        }
        return found;
    }

    std::vector<CrashReport> reports;
    LogsState logs;
};

} // namespace

TEST_F(Logs, KeepsTheLastFiftyAndFindsRepliesByRequest) {
    std::vector<HttpRequest> sent;
    for (int i = 0; i < 51; ++i) {
        sent.push_back(request(QString("https://h/item/%1").arg(i)));
        logs.addLogRequest(sent.back());
    }
    // 51 requests and room for 50: the oldest, item 0, is dropped and item n moves to index n - 1,
    // which is why item 10 is looked up at index 9 below.
    ASSERT_EQ(logs.allLogs().size(), 50);
    EXPECT_EQ(logs.allLogs().first()->request.url, "https://h/item/1");

    // A copy of the request still finds its entry; an unknown one changes nothing.
    logs.addLogResponse(replyTo(sent[10]));
    EXPECT_TRUE(logs.allLogs()[9]->response.has_value());
    logs.addLogResponse(replyTo(request("https://h/never-sent")));
    ASSERT_EQ(reports.size(), 1u); // the finished transaction of item 10
    EXPECT_EQ(reports[0].message, "GET: https://h/item/10");
}

TEST_F(Logs, ReportsCarryNoBodyAndNameTransactionsByMethodAndPath) {
    // The three requests cover JSON sent and received, a multipart upload that fails and an
    // envelope with success false. Each holds Russian text or a file name that the search below
    // can recognise.
    HttpRequest message = request("https://h/rooms/42/send?txn=7&since=s1", "POST");
    message.json = boost::json::parse(R"({"body": "текст личного сообщения"})");
    HttpRequest upload = request("https://h/storage/api/v1/uploadFile", "POST");
    upload.multipart = MultipartBody{{MultipartPart::text("filePath", "/home/ivan/Документы/отчёт.pdf"),
                                      MultipartPart::file("file", "/tmp/x.pdf", "отчёт.pdf")},
                                     "b"};
    HttpRequest refused = request("https://h/lumo-user-params/api/v1/search", "POST");
    refused.json = boost::json::parse(R"({"query": "поиск сотрудника"})");
    for (const HttpRequest* r : {&message, &upload, &refused})
        logs.addLogRequest(*r);

    logs.addLogResponse(jsonReplyTo(message, R"({"event_id": "$ответ-сервера"})"));
    HttpFailure failure;
    failure.request = upload;
    failure.cause = FailureCause::BadStatus;
    failure.reply = jsonReplyTo(upload, R"({"success": false, "message": "файл отчёт.pdf отклонён"})");
    failure.reply->statusCode = 500;
    failure.description = "HTTP status 500";
    logs.addLogError(failure);
    const HttpReply unsuccessful = jsonReplyTo(
        refused, R"({"success": false, "errors": [{"code": "X", "message": "ответ с ошибкой"}]})");
    // The unsuccessful envelope is reported first as an event; the ordinary response then ends the
    // request's transaction, since HTTP itself succeeded.
    logs.logToSentryUnsuccess(unsuccessful);
    logs.addLogResponse(unsuccessful);

    const QString sent = sentReports();
    // Boost.JSON writes UTF-8 text without escaping it, so a body that slipped into a report would
    // be found by these words.
    for (const QString body : {"текст личного сообщения", "Документы", "отчёт", "поиск сотрудника",
                               "ответ-сервера", "отклонён", "ответ с ошибкой"})
        EXPECT_FALSE(sent.contains(body)) << body.toStdString();
    QStringList names;
    for (const CrashReport& t : transactions()) {
        names << t.message;
        EXPECT_EQ(t.operation, "http.client");
    }
    // In the order the exchanges ended. The first address has lost its query, so no parameter
    // value reaches a transaction's name.
    EXPECT_EQ(names,
              QStringList({"POST: https://h/rooms/42/send", "POST: https://h/storage/api/v1/uploadFile",
                           "POST: https://h/lumo-user-params/api/v1/search"}));
}

TEST_F(Logs, MasksSecretsByNameInEveryClientsEntries) {
    struct Exchange {
        const char* name;
        HttpRequest request;
        const char* replyJson; // null: no reply
    };
    const QString tokenUrl = "https://h/auth/realms/r/protocol/openid-connect/token";
    std::vector<Exchange> exchanges;

    HttpRequest password = request(tokenUrl, "POST");
    // Form fields are masked by name, one by one: the username has to survive beside the password
    // and the codes.
    password.form =
        QList<FormField>{{"client_secret", "cs-value"}, {"password", "pa+ss"}, {"username", "ivan"},
                         {"auth_code", "123456"},       {"code", "c-val"},     {"refresh_token", "rt-value"}};
    exchanges.push_back(
        {"token endpoint", password,
         R"({"access_token": "at-value", "refresh_token": "rt-new", "id_token": "it-value"})"});

    HttpRequest matrixLogin = request("https://m/_matrix/client/v3/login", "POST");
    matrixLogin.json = boost::json::parse(
        R"({"type": "m.login.password", "identifier": {"user": "ivan"}, "password": "mx-pass"})");
    exchanges.push_back({"matrix login", matrixLogin, R"({"user_id": "@ivan:m", "access_token": "mx-at"})"});

    // The names to mask sit inside an array and a nested object, and are compound words:
    // pushToken, newPassword. The type value m.login.password must stay, because names decide and
    // not values.
    HttpRequest nested = request("https://h/api/v1/devices", "PUT");
    nested.json = boost::json::parse(R"({"devices": [{"pushToken": "push-value", "name": "ноутбук"}],
                                         "auth": {"type": "m.login.password", "newPassword": "np-value"}})");
    exchanges.push_back({"nested body", nested, nullptr});

    HttpRequest query = request("https://h/api/v1/files");
    // The same name reaches the log in two ways: as a separate parameter here, and inside the
    // address text in the messenger request below.
    query.queryParameters = {{"access_token", "qp-value"}, {"page", "2"}};
    exchanges.push_back({"query parameter", query, R"({"success": true})"});

    HttpRequest messengerQuery =
        request("https://m/_matrix/media/v3/download/m/x?access_token=mq-value&allow_redirect=true");
    exchanges.push_back({"query text", messengerQuery, nullptr});

    HttpRequest rawForm = request("https://h/legacy", "POST");
    // A body handed over as bytes has no fields to walk, so the form text itself must be masked.
    rawForm.raw = QByteArray("user=ivan&client_secret=raw-secret");
    exchanges.push_back({"raw form", rawForm, nullptr});

    for (const Exchange& e : exchanges) {
        logs.addLogRequest(e.request);
        if (e.replyJson) {
            logs.addLogResponse(jsonReplyTo(e.request, e.replyJson));
        } else {
            HttpFailure failure;
            failure.request = e.request;
            failure.cause = FailureCause::Connection;
            // The description quotes the full address, as a transport's error text does, so a
            // token in the query would come back through the error even if the request were
            // masked.
            failure.description = "Error transferring " + e.request.fullUrl() + " - server replied: Closed";
            logs.addLogError(failure);
        }
    }

    QString kept;
    for (const LogEntry& entry : logs.allLogs()) {
        kept += entry->request.url + entry->request.bodyText() + entry->request.fullUrl();
        for (const auto& [k, v] : entry->request.headers)
            kept += v;
        if (entry->response)
            kept += entry->response->bodyText();
        if (entry->error)
            kept += entry->error->toString();
    }
    const QString sent = sentReports();
    for (const QString secret :
         {"cs-value", "pa+ss", "123456", "c-val", "rt-value", "at-value", "rt-new", "it-value", "mx-pass",
          "mx-at", "push-value", "np-value", "qp-value", "mq-value", "raw-secret", "secret-access-token"}) {
        EXPECT_FALSE(kept.contains(secret)) << secret.toStdString();
        EXPECT_FALSE(sent.contains(secret)) << secret.toStdString();
    }
    // What is no secret stays readable, and the callers' own copies stay real.
    for (const QString plain : {"ivan", "ноутбук", "allow_redirect=true", "Bearer ...", "m.login.password"})
        EXPECT_TRUE(kept.contains(plain)) << plain.toStdString();
    // Masking works on the log's own copy: the caller still has to send the true password.
    EXPECT_EQ(matrixLogin.json->at("password"), "mx-pass");
}

// A PIN goes by its own short name, which other words only spell in passing.
TEST_F(Logs, APinIsMaskedByItsNameAndWordsThatOnlySpellItStayReadable) {
    HttpRequest body = request("https://h/api/v1/lock?pin=97531&pinned=true&spin=2", "POST");
    // A name counts when pin is a word of its own in it, set off by a capital letter or an
    // underscore: newPin, PIN, pin_hash. In typing and shipping the same three letters are just
    // part of a longer word.
    body.json = boost::json::parse(R"({"pin": "13579", "newPin": "24680", "user": {"PIN": "11223"},
                                       "pin_hash": "h-value", "pinned": "keep-1", "typing": "keep-2",
                                       "spin": "keep-3", "shipping": "keep-4"})");
    logs.addLogRequest(body);
    HttpFailure failure;
    failure.request = body;
    failure.cause = FailureCause::Connection;
    // As the failure repeats the address, the error text is one more place where the PIN must be
    // masked.
    failure.description = "Error transferring " + body.fullUrl() + " - server replied: Closed";
    logs.addLogError(failure);

    QString kept;
    for (const LogEntry& entry : logs.allLogs()) {
        kept += entry->request.bodyText() + entry->request.fullUrl();
        if (entry->error)
            kept += entry->error->toString();
    }
    const QString sent = sentReports();
    for (const QString secret : {"97531", "13579", "24680", "11223", "h-value"}) {
        EXPECT_FALSE(kept.contains(secret)) << secret.toStdString();
        EXPECT_FALSE(sent.contains(secret)) << secret.toStdString();
    }
    for (const QString plain : {"pinned=true", "spin=2", "keep-1", "keep-2", "keep-3", "keep-4"})
        EXPECT_TRUE(kept.contains(plain)) << plain.toStdString();
}

// A secret told by a pair's name: {"key": "PIN", "value": "…"}. The value goes wherever the body
// is written: the request's entry, the reply's (whole, and the part kept of a long one), the debug
// line of a failed request and the reports.
TEST_F(Logs, AValueBesideAKeyOrNameThatNamesASecretIsMasked) {
    struct Case {
        const char* json;
        const char* secret; // null: nothing masked
        const char* plain;  // stays readable
    };
    // The rows vary one thing at a time: letter case, the value standing before its name, a number
    // for a value, pairs deep in an array. The last three must mask nothing: pinned is no PIN, a
    // pair in a nested object says nothing about the outer value, and a null value has nothing to
    // hide.
    const Case cases[] = {
        {R"({"key": "PIN", "value": "v-pin"})", "v-pin", nullptr},
        {R"({"name": "password", "value": "v-pass"})", "v-pass", nullptr},
        {R"({"value": "v-before", "Key": "pin_hash"})", "v-before", nullptr},
        {R"({"Name": "clientSecret", "Value": 4711})", "4711", nullptr},
        {R"({"params": [{"key": "color", "value": "keep-a"}, {"key": "newPin", "value": "v-deep"}]})", "v-deep",
         "keep-a"},
        {R"({"name": "pinned", "value": "keep-b"})", nullptr, "keep-b"},
        {R"({"key": "color", "value": "keep-c", "other": {"key": "PIN"}})", nullptr, "keep-c"},
        {R"({"key": "PIN", "value": null, "title": "keep-d"})", nullptr, "keep-d"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        logs.clear();
        reports.clear();
        HttpRequest sent = request("https://h/api/v1/params", "POST");
        sent.json = boost::json::parse(c.json);
        logs.addLogRequest(sent);
        logs.addLogResponse(jsonReplyTo(sent, c.json));
        // A long reply its caller decodes itself is masked as text in the part kept.
        HttpRequest synced = request("https://h/_matrix/client/v3/sync");
        // keepReplyBytes leaves the decoding to the caller, so the reply comes without a tree and
        // has to be masked as text.
        synced.keepReplyBytes = true;
        logs.addLogRequest(synced);
        HttpReply longReply = replyTo(synced);
        // The row's JSON comes first and 100 KB of blanks follow, which takes the body past the 64
        // KB that are kept. The pair thus lies in the kept part, while the document is cut and can
        // no longer be parsed as a whole.
        longReply.rawBody = QByteArray(R"({"list": [)") + c.json + QByteArray(",") +
                            QByteArray(100 * 1024, ' ') + R"({"n": 1}]})";
        logs.addLogResponse(longReply);
        HttpFailure failure;
        failure.request = sent;
        failure.cause = FailureCause::Connection;
        failure.description = "Error transferring " + sent.fullUrl() + " - server replied: Closed";
        logs.addLogError(failure);

        QString kept;
        for (const LogEntry& entry : logs.allLogs()) {
            kept += entry->request.bodyText();
            if (entry->response)
                kept += QString::fromUtf8(entry->response->rawBody);
            if (entry->error)
                kept += entry->error->toString();
        }
        const QString debugLine = masking::requestDebugText(sent, true);
        const QString sentReports = this->sentReports();
        if (c.secret) {
            EXPECT_FALSE(kept.contains(c.secret)) << kept.left(400).toStdString();
            EXPECT_FALSE(debugLine.contains(c.secret)) << debugLine.toStdString();
            EXPECT_FALSE(sentReports.contains(c.secret));
        }
        if (c.plain) {
            // Once in the request's body, once in its reply and once in the long reply: three
            // places where a plain value must survive.
            EXPECT_GE(kept.count(c.plain), 3) << kept.left(400).toStdString();
            EXPECT_TRUE(debugLine.contains(c.plain)) << debugLine.toStdString();
        }
        // The caller's own request keeps its value.
        EXPECT_EQ(boost::json::serialize(*sent.json), boost::json::serialize(boost::json::parse(c.json)));
    }
}

TEST_F(Logs, MasksHeadersByNameInAnyCase) {
    // Matching ignores case and finds words inside longer names. The Bearer form is kept for
    // Authorization itself; Authorizations gets plain dots. X-Тoken-Кey is spelt with Cyrillic
    // letters and so matches no listed word, while X-Secret-Ключ is masked for its Latin part.
    const std::vector<std::pair<QString, QString>> cases = {
        {"Authorization", "Bearer ..."},
        {"AUTHORIZATION", "Bearer ..."},
        {"authorization", "Bearer ..."},
        {"Cookie", "..."},
        {"Set-Cookie", "..."},
        {"X-Auth-Token", "..."},
        {"x-client-SECRET", "..."},
        {"Authorizations", "..."},
        {"Content-Type", "kept"},
        {"X-Request-Id", "kept"},
        {"X-Тoken-Кey", "kept"},
        {"X-Secret-Ключ", "..."},
        // The same words as in bodies and queries: key, session, code, password too.
        {"X-Api-Key", "..."},
        {"X-Session-Id", "..."},
        {"X-Confirmation-Code", "..."},
        {"X-Password", "..."},
        {"Proxy-Authenticate", "..."},
        {"Keep-Alive", "kept"},
        {"Content-Encoding", "kept"},
        {"X-Key", "..."}, // the Kelvin sign folds to "k"
    };
    HttpRequest r = request("https://h/headers");
    // Every header gets the same value, so the expected text alone tells whether it was replaced.
    // Clearing first removes the Authorization header that request() adds.
    r.headers.clear();
    for (const auto& [name, expected] : cases)
        r.headers.append({name, "kept"});
    HttpReply reply = replyTo(r);
    reply.headers = r.headers;
    logs.addLogRequest(r);
    logs.addLogResponse(reply);

    const LogEntry entry = logs.allLogs().last();
    ASSERT_TRUE(entry->response.has_value());
    // The reply carries its own copy of the request, so the same headers are stored three times
    // and each copy must be masked.
    for (const HeaderList* masked :
         {&entry->request.headers, &entry->response->headers, &entry->response->request.headers}) {
        ASSERT_EQ(masked->size(), static_cast<qsizetype>(cases.size()));
        for (std::size_t i = 0; i < cases.size(); ++i)
            EXPECT_EQ(masked->at(i).second, cases[i].second) << cases[i].first.toStdString();
    }
}

// Requests mostly share one header list; one changed after it was logged (in place, or a list of
// the same size) is masked anew.
TEST_F(Logs, ASharedHeaderListChangedAfterLoggingIsMaskedAnew) {
    HttpRequest r = request("https://h/shared");
    r.headers = {{"Content-Type", "application/json"}, {"Authorization", "Bearer first"}};
    logs.addLogRequest(r);
    logs.addLogRequest(r); // the very same list
    // The first header changes in place and the list keeps its length of two. A masked list reused
    // by length would still show Content-Type here, with the old value.
    r.headers[0] = QPair<QString, QString>("X-Token", "second");
    logs.addLogRequest(r);
    r.headers.append(QPair<QString, QString>("X-Secret", "third"));
    logs.addLogRequest(r);

    const LogEntries entries = logs.allLogs();
    ASSERT_EQ(entries.size(), 4);
    const std::vector<HeaderList> expected = {
        {{"Content-Type", "application/json"}, {"Authorization", "Bearer ..."}},
        {{"Content-Type", "application/json"}, {"Authorization", "Bearer ..."}},
        {{"X-Token", "..."}, {"Authorization", "Bearer ..."}},
        {{"X-Token", "..."}, {"Authorization", "Bearer ..."}, {"X-Secret", "..."}},
    };
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(entries[static_cast<qsizetype>(i)]->request.headers, expected[i]) << i;
}

TEST_F(Logs, TransactionsNameTheAddressWithoutQueryFragmentOrUser) {
    // The name is cut at the first ? or #, whichever comes first, and a user and password before
    // the host go as well. An @ further on, after /users/, belongs to the path and stays.
    const std::vector<std::pair<QString, QString>> cases = {
        {"https://h/a/b?token=t#top", "GET: https://h/a/b"},
        {"https://h/a#part?x", "GET: https://h/a"},
        {"https://ivan:pw@h/a?x=1", "GET: https://h/a"},
        {"https://h/users/@ivan", "GET: https://h/users/@ivan"},
        {"https://h/a", "GET: https://h/a"},
    };
    for (const auto& [url, name] : cases) {
        const HttpRequest r = request(url);
        logs.addLogRequest(r);
        logs.addLogResponse(replyTo(r));
    }
    QStringList names;
    for (const CrashReport& t : transactions())
        names << t.message;
    QStringList expected;
    for (const auto& c : cases)
        expected << c.second;
    EXPECT_EQ(names, expected);
}

TEST_F(Logs, FailuresFinishTheirTransactionsAndIdenticalRequestsKeepTheirOwn) {
    // Two identical requests in flight: each reply finishes its own request's transaction.
    const HttpRequest first = request("https://h/same", "POST");
    const HttpRequest second = request("https://h/same", "POST");
    logs.addLogRequest(first);
    logs.addLogRequest(second);
    // The replies arrive in the opposite order to the requests, so matching by method and address
    // alone would swap them.
    HttpReply secondReply = replyTo(second, 201);
    logs.addLogResponse(secondReply);
    logs.addLogResponse(replyTo(first, 200));
    ASSERT_EQ(transactions().size(), 2u);
    // The last extra field holds the status. Transactions stand in the order they ended, 201
    // first, while the log below keeps the order of the requests, 200 first.
    EXPECT_EQ(transactions()[0].extra.last().second, "201");
    EXPECT_EQ(transactions()[1].extra.last().second, "200");
    EXPECT_EQ(logs.allLogs()[0]->response->statusCode, 200);
    EXPECT_EQ(logs.allLogs()[1]->response->statusCode, 201);

    // A failure ends its transaction too, with what went wrong.
    reports.clear();
    // With a reply the status is its code; without one the cause decides: a lost connection gives
    // unavailable, a timeout deadline_exceeded.
    const std::vector<std::pair<std::optional<int>, FailureCause>> failures = {
        {503, FailureCause::BadStatus},
        {std::nullopt, FailureCause::Connection},
        {std::nullopt, FailureCause::Timeout}};
    for (const auto& [status, cause] : failures) {
        HttpFailure failure;
        failure.request = request("https://h/failing");
        failure.cause = cause;
        if (status)
            failure.reply = replyTo(failure.request, *status);
        logs.addLogRequest(failure.request);
        logs.addLogError(failure);
    }
    QStringList statuses;
    for (const CrashReport& t : transactions())
        statuses << t.status;
    EXPECT_EQ(statuses, QStringList({"503", "unavailable", "deadline_exceeded"}));
}

// A failed reply is reported with its path, except "not found", which answers what was asked
// for; the log and the request's transaction keep both.
TEST_F(Logs, EveryFailedReplyButNotFoundIsReported) {
    for (const int status : {404, 500, 403}) {
        reports.clear();
        HttpFailure failure;
        failure.request = request(QStringLiteral("https://h/mobile/employeeByUpn?upn=%1").arg(status));
        failure.cause = FailureCause::BadStatus;
        failure.reply = replyTo(failure.request, status);
        logs.addLogRequest(failure.request);
        logs.addLogError(failure);
        std::size_t events = 0;
        // A BadStatus failure may yield two reports, an event and a finished transaction, so the
        // events are counted apart. For 404 that is 0 events and 1 transaction, for 500 and 403
        // one of both.
        for (const CrashReport& r : reports)
            events += r.kind == CrashReport::Kind::Transaction ? 0 : 1;
        EXPECT_EQ(events, status == 404 ? 0u : 1u) << status;
        EXPECT_EQ(transactions().size(), 1u) << status;
        bool logged = false;
        for (const auto& entry : logs.allLogs())
            logged = logged || (entry->error && entry->request.url == failure.request.url);
        EXPECT_TRUE(logged) << status;
    }
}

TEST_F(Logs, ObservableStateNotifiesThroughBindings) {
    int availableChanges = 0;
    // The notifier must be kept in a variable: it unregisters its callback when destroyed, and the
    // count would stay at 0.
    const auto counting = logs.bindableAvailableLogs().addNotifier([&] { ++availableChanges; });
    QProperty<int> newestFirst;
    // Takes the number at the end of the newest entry's address, or -1 for an empty view, so the
    // sorted list is watched through one integer.
    newestFirst.setBinding([&] {
        const LogEntries sorted = logs.bindableSortLogs().value();
        return sorted.isEmpty() ? -1 : sorted.first()->request.url.section('/', -1).toInt();
    });
    QProperty<bool> viewing;
    viewing.setBinding([&] { return logs.bindableIsViewLogs().value(); });

    for (int i = 0; i < 3; ++i)
        logs.addLogRequest(request(QString("https://h/item/%1").arg(i)));
    EXPECT_EQ(availableChanges, 3);
    EXPECT_EQ(newestFirst.value(), 2);

    // A recorded reply changes its entry in place: no observer hears of it.
    logs.addLogResponse(replyTo(logs.allLogs()[2]->request));
    EXPECT_EQ(availableChanges, 3);
    EXPECT_TRUE(logs.toggleHideSuccessLogs()); // the fast 200 now leaves the view
    EXPECT_EQ(availableChanges, 4);
    EXPECT_EQ(newestFirst.value(), 1);

    for (int i = 0; i < 5; ++i)
        logs.tapLabel();
    EXPECT_TRUE(viewing.value());
    logs.clear();
    EXPECT_FALSE(viewing.value());
    EXPECT_EQ(newestFirst.value(), -1);
}

// Only the filter that hides successes follows recorded replies: it must still see each one.
TEST_F(Logs, AReplyRecordedWhileSuccessesAreHiddenLeavesTheView) {
    EXPECT_TRUE(logs.toggleHideSuccessLogs());
    logs.addLogRequest(request("https://h/fast"));
    logs.addLogRequest(request("https://h/failing"));
    ASSERT_EQ(logs.availableLogs().size(), 2);
    logs.addLogResponse(replyTo(logs.allLogs()[0]->request));
    // The 500 stays: the filter hides quick successes, and it has to look again at both replies
    // although neither adds an entry.
    logs.addLogResponse(replyTo(logs.allLogs()[1]->request, 500));
    ASSERT_EQ(logs.availableLogs().size(), 1);
    EXPECT_EQ(logs.sortLogs().first()->request.url, "https://h/failing");
}

TEST_F(Logs, SortsNewestFirstAlsoAfterTheClockWentBack) {
    for (int i = 0; i < 4; ++i)
        logs.addLogRequest(request(QString("https://h/item/%1").arg(i)));
    const QDateTime base = QDateTime::currentDateTimeUtc();
    // Recorded in this order, but the clock was set back after the second one.
    const std::vector<qint64> offsetsMs = {5000, 6000, 1000, 2000};
    for (std::size_t i = 0; i < offsetsMs.size(); ++i)
        logs.allLogs()[static_cast<qsizetype>(i)]->time = base.addMSecs(offsetsMs[i]);
    logs.addLogRequest(request("https://h/item/4")); // recorded now, before all of them
    QStringList order;
    for (const LogEntry& e : logs.sortLogs())
        order << e->request.url.section('/', -1);
    // By time and not by place: offsets 6000, 5000, 2000 and 1000 ms belong to items 1, 0, 3 and
    // 2, and item 4 was stamped about now, before them.
    EXPECT_EQ(order, QStringList({"1", "0", "3", "2", "4"}));
}

TEST_F(Logs, FiltersTapsAndSearch) {
    // The hiding rule at its edges: a 200 of 3000 ms is hidden, one of 3001 ms counts as slow and
    // stays, and a 204 stays even at 10 ms.
    const std::vector<std::pair<int, qint64>> exchanges = {{200, 3000}, {200, 3001}, {204, 10}};
    for (const auto& [status, delayMs] : exchanges) {
        HttpRequest r = request(QString("https://h/Status/%1/%2").arg(status).arg(delayMs));
        logs.addLogRequest(r);
    }
    logs.addLogRequest(request("https://h/pending"));
    // Set the replies directly: waiting seconds for real delays has no place in a test.
    for (int i = 0; i < 3; ++i) {
        const LogEntry entry = logs.allLogs()[i];
        entry->response = replyTo(entry->request, exchanges[i].first);
        entry->delay = exchanges[i].second;
    }
    EXPECT_EQ(logs.availableLogs().size(), 4);
    EXPECT_TRUE(logs.toggleHideSuccessLogs());
    QStringList shown;
    for (const auto& e : logs.availableLogs())
        shown << e->request.url;
    EXPECT_EQ(shown,
              QStringList({"https://h/Status/200/3001", "https://h/Status/204/10", "https://h/pending"}));

    for (int i = 0; i < 4; ++i)
        logs.tapLabel();
    EXPECT_FALSE(logs.isViewLogs());
    logs.tapLabel();
    EXPECT_TRUE(logs.isViewLogs());

    // Spaces around the text and letter case are ignored. Both 200 requests match, but the one of
    // 3000 ms is still hidden, which leaves 1.
    logs.search("  STATUS/200 ");
    EXPECT_TRUE(logs.isSearchInProgress());
    EXPECT_EQ(logs.availableLogs().size(), 1); // the fast 200 is hidden
    logs.search("");
    EXPECT_FALSE(logs.isSearchInProgress());

    logs.clear();
    EXPECT_TRUE(logs.allLogs().isEmpty());
    EXPECT_FALSE(logs.isViewLogs());
}

TEST_F(Logs, NotLoggableCounterAndUnsuccessfulEnvelopes) {
    // A request to the notification counter stays out of the log when its data is filled but has
    // no entry. With an entry, with empty data or without a body the request is logged.
    const std::vector<std::pair<const char*, bool>> bodies = {{R"({"data": {"a": 1}})", false},
                                                              {R"({"data": {"entry": 1}})", true},
                                                              {nullptr, true},
                                                              {R"({"data": {}})", true}};
    for (const auto& [body, logged] : bodies) {
        LogsState fresh;
        HttpRequest r = request("https://h/rest/centernotification/history/count", "POST");
        if (body)
            r.json = boost::json::parse(body);
        fresh.addLogRequest(r);
        EXPECT_EQ(fresh.allLogs().size(), logged ? 1 : 0) << (body ? body : "none");
    }

    HttpRequest r = request("https://h/x");
    HttpReply reply = replyTo(r);
    // success false is enough, even with an empty list of errors; a body that lacks success is no
    // failure. Of the two calls one reports.
    reply.json = boost::json::parse(R"({"success": false, "errors": []})");
    logs.logToSentryUnsuccess(reply);
    reply.json = boost::json::parse(R"({"data": 1})");
    logs.logToSentryUnsuccess(reply);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].message, "Ошибочный ответ сервера: https://h/x");
}

TEST_F(Logs, KeepsAtMost64KBOfABodyAndMasksSecretsInThePartKept) {
    // A cold sync's reply: tens of megabytes, handed over as bytes for its caller to decode.
    std::string big = R"({"next_batch": "s1", "access_token": "leaked-secret", "rooms": {"join": {)";
    // Grows to 3 MB. The current size goes into each room's name, which keeps the names distinct.
    while (big.size() < 3 * 1024 * 1024)
        big += R"("!r)" + std::to_string(big.size()) + R"(:h": {"timeline": {"events": []}},)";
    big += R"("!last:h": {}}}})";
    struct Case {
        const char* name;
        bool keptAsBytes;
        QByteArray body;
        bool json;
    };
    // 200 KB of one letter put this password far beyond the kept part; the token in front of it,
    // added below, is the one that needs masking.
    const QByteArray plain = QByteArray(200 * 1024, 'a') + "password=hunter2";
    const Case cases[] = {
        {"a big JSON reply decoded by its caller", true, QByteArray::fromStdString(big), false},
        {"a big JSON reply decoded by the transport", false, QByteArray::fromStdString(big), true},
        {"a big text reply", false, "token=abc&" + plain, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HttpRequest sent = request("https://h/_matrix/client/v3/sync");
        sent.keepReplyBytes = c.keptAsBytes;
        logs.addLogRequest(sent);
        HttpReply reply = replyTo(sent);
        reply.rawBody = c.body;
        if (c.json)
            reply.json = boost::json::parse(std::string_view(c.body.constData(), std::size_t(c.body.size())));
        logs.addLogResponse(reply);
        const LogEntry entry = logs.allLogs().last();
        ASSERT_TRUE(entry->response);
        const QByteArray kept = entry->response->rawBody;
        // The extra 100 bytes leave room for the note on how much was not kept.
        EXPECT_LE(kept.size(), 64 * 1024 + 100);
        EXPECT_TRUE(kept.contains(c.body.startsWith("{") ? QByteArray("\"!r") : QByteArray("aaaaaaaa")))
            << "the start of the body is kept";
        EXPECT_TRUE(kept.contains(QStringLiteral("байт не сохранено").toUtf8())) << kept.right(80).toStdString();
        EXPECT_FALSE(kept.contains("leaked-secret"));
        EXPECT_FALSE(kept.contains("token=abc"));
    }
    // A big tree decoded by the transport is masked as a tree, a secret holding an object too,
    // and what is kept of it still reads as its start.
    {
        // The password is an object here. Its whole subtree must give way to the dots, and not
        // just strings inside it.
        std::string tree = R"({"password": {"inner": "leaked-inner"}, "rooms": [)";
        while (tree.size() < 512 * 1024)
            tree += R"({"name": "комната", "token": "leaked-deep"},)";
        tree += R"({}]})";
        HttpRequest sent = request("https://h/_matrix/client/v3/sync");
        logs.addLogRequest(sent);
        HttpReply reply = replyTo(sent);
        reply.rawBody = QByteArray::fromStdString(tree);
        reply.json = boost::json::parse(tree);
        logs.addLogResponse(reply);
        const QByteArray kept = logs.allLogs().last()->response->rawBody;
        // The text has no blanks after colons, unlike the bytes in rawBody: it was written anew
        // from the masked tree, then cut.
        EXPECT_TRUE(kept.startsWith(R"({"password":"...","rooms":[{"name":"комната","token":"..."})"))
            << kept.left(120).toStdString();
        EXPECT_FALSE(kept.contains("leaked"));
        EXPECT_LE(kept.size(), 64 * 1024 + 100);
        EXPECT_TRUE(kept.contains(QStringLiteral("байт не сохранено").toUtf8()));
    }
    // A short reply of a caller that decodes it itself is kept whole, and masked as JSON.
    HttpRequest small = request("https://h/_matrix/client/v3/sync");
    small.keepReplyBytes = true;
    logs.addLogRequest(small);
    HttpReply reply = replyTo(small);
    // Below the limit, so there is no cut and no note, yet the token still goes although the reply
    // came without a tree.
    reply.rawBody = R"({"next_batch": "s2", "access_token": "leaked-secret"})";
    logs.addLogResponse(reply);
    const QByteArray kept = logs.allLogs().last()->response->rawBody;
    EXPECT_TRUE(kept.contains("s2"));
    EXPECT_FALSE(kept.contains("leaked-secret"));
    EXPECT_FALSE(kept.contains("не сохранено"));
}
