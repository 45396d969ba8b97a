#include "common/qt_printers.h"
#include "zanth_common/services/crash_reports/crash_reporter.h"
#include "zanth_common/stores/logs_state.h"

#include <gtest/gtest.h>

using namespace zanth;

namespace {

HttpRequest request(QString url, QByteArray method = "GET") {
    static quint64 serial = 1000;
    HttpRequest r;
    r.serial = ++serial;
    r.method = std::move(method);
    r.url = std::move(url);
    r.headers = {{"Authorization", "Bearer secret-access-token"}};
    return r;
}

HttpReply replyTo(const HttpRequest& r, int status = 200) {
    HttpReply reply;
    reply.statusCode = status;
    reply.request = r;
    return reply;
}

class Logs : public ::testing::Test {
protected:
    void SetUp() override {
        CrashReporter::instance().setTracesSampleRate(1.0);
        CrashReporter::instance().setSink([this](const CrashReport& r) { reports.push_back(r); });
    }
    void TearDown() override { CrashReporter::instance().setSink({}); }

    std::vector<CrashReport> reports;
    LogsState logs;
};

bool mentions(const std::vector<CrashReport>& reports, const QString& text) {
    for (const auto& r : reports) {
        if (r.message.contains(text))
            return true;
        for (const auto& [k, v] : r.extra)
            if (v.contains(text))
                return true;
    }
    return false;
}

} // namespace

TEST_F(Logs, KeepsTheLastFiftyAndFindsRepliesByRequest) {
    std::vector<HttpRequest> sent;
    for (int i = 0; i < 51; ++i) {
        sent.push_back(request(QString("https://h/item/%1").arg(i)));
        logs.addLogRequest(sent.back());
    }
    ASSERT_EQ(logs.allLogs().size(), 50);
    EXPECT_EQ(logs.allLogs().first().request.url, "https://h/item/1");

    // A copy of the request still finds its entry; an unknown one changes nothing.
    logs.addLogResponse(replyTo(sent[10]));
    EXPECT_TRUE(logs.allLogs()[9].response.has_value());
    logs.addLogResponse(replyTo(request("https://h/never-sent")));
    ASSERT_EQ(reports.size(), 1u); // the finished transaction of item 10
    EXPECT_EQ(reports[0].message, "GET: https://h/item/10");
}

TEST_F(Logs, MasksSecretsEverywhere) {
    HttpRequest token = request("https://h/auth/realms/r/protocol/openid-connect/token", "POST");
    token.form = QList<FormField>{{"client_secret", "cs-value"},
                                  {"password", "pa+ss"},
                                  {"auth_code", "123456"},
                                  {"refresh_token", "rt-value"},
                                  {"username", "ivan"}};
    logs.addLogRequest(token);
    HttpReply reply = replyTo(token);
    reply.json =
        boost::json::parse(R"({"access_token": "at-value", "refresh_token": "rt-new", "expires_in": 300})");
    logs.addLogResponse(reply);
    HttpFailure failure;
    failure.request = request("https://h/other", "POST");
    failure.description = "boom";
    logs.addLogRequest(failure.request);
    logs.addLogError(failure);

    const auto& entry = logs.allLogs().first();
    QString everything = entry.request.bodyText() + entry.response->bodyText();
    for (const auto& e : logs.allLogs())
        for (const auto& [k, v] : e.request.headers)
            everything += v;
    for (const QString secret :
         {"cs-value", "pa+ss", "123456", "rt-value", "at-value", "rt-new", "secret-access-token"}) {
        EXPECT_FALSE(everything.contains(secret)) << secret.toStdString();
        EXPECT_FALSE(mentions(reports, secret)) << secret.toStdString();
    }
    EXPECT_TRUE(everything.contains("ivan"));
    EXPECT_TRUE(everything.contains("Bearer ..."));
    // The caller's own copy stays real.
    EXPECT_EQ(reply.json->at("access_token"), "at-value");
}

TEST_F(Logs, FiltersTapsAndSearch) {
    const std::vector<std::pair<int, qint64>> exchanges = {{200, 3000}, {200, 3001}, {204, 10}};
    for (const auto& [status, delayMs] : exchanges) {
        HttpRequest r = request(QString("https://h/Status/%1/%2").arg(status).arg(delayMs));
        logs.addLogRequest(r);
    }
    logs.addLogRequest(request("https://h/pending"));
    // Set the replies directly: waiting seconds for real delays has no place in a test.
    auto entries = const_cast<QList<RequestResponseLog>*>(&logs.allLogs());
    for (int i = 0; i < 3; ++i) {
        (*entries)[i].response = replyTo((*entries)[i].request, exchanges[i].first);
        (*entries)[i].delay = exchanges[i].second;
    }
    EXPECT_EQ(logs.availableLogs().size(), 4);
    EXPECT_TRUE(logs.toggleHideSuccessLogs());
    QStringList shown;
    for (const auto& e : logs.availableLogs())
        shown << e.request.url;
    EXPECT_EQ(shown,
              QStringList({"https://h/Status/200/3001", "https://h/Status/204/10", "https://h/pending"}));

    for (int i = 0; i < 4; ++i)
        logs.tapLabel();
    EXPECT_FALSE(logs.isViewLogs());
    logs.tapLabel();
    EXPECT_TRUE(logs.isViewLogs());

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
    reply.json = boost::json::parse(R"({"success": false, "errors": []})");
    logs.logToSentryUnsuccess(reply);
    reply.json = boost::json::parse(R"({"data": 1})");
    logs.logToSentryUnsuccess(reply);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].message, "Ошибочный ответ сервера: https://h/x");
}
