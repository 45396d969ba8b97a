// Crash reports sent to the crash-report service of the local test back end.

#include "common/qt_printers.h"
#include "common/run_sync.h"
#include "support/teststand_process.h"
#include "zanth_common/services/crash_reports/crash_report_sender.h"

#include <boost/json.hpp>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

using namespace zanth;
using testing_support::runSync;
using testsupport::TestStand;

namespace {

// Serves as the path of the DSN, the path of the scripted refusal and the filter for the stand's
// request log, so the three must stay equal.
const QString kPath = "/crash-reports/api/v1/reports";

class CrashReportSending : public ::testing::Test {
protected:
    // The reporter is a process-wide singleton. Without this reset the sender and the hook of one
    // test would still be in place for the next one.
    void TearDown() override {
        CrashReporter::instance().setSink({});
        CrashReporter::instance().setBeforeSend({});
    }

    // Builds the address from the running stand's base URL, with the key as the URL's user name. A
    // null key leaves the user name out.
    QUrl dsn(const QString& key, const QString& path = kPath) const {
        QUrl url = stand.baseUrl().resolved(QUrl(path));
        url.setUserName(key);
        return url;
    }
    // Asks the stand anew on each call, so the result is a snapshot. An answer without "reports"
    // makes at() throw, which fails the test.
    boost::json::array received() {
        const auto answer = boost::json::parse(stand.control("GET", "/_stand/crash_reports").toStdString());
        return answer.as_object().at("reports").as_array();
    }
    // The reporter's sink does not wait for the send.
    boost::json::array waitForReports(std::size_t count) {
        // Polls for up to five seconds, running the event loop between polls so that the send can
        // progress on this thread. On a timeout it returns what has arrived so far, so callers
        // must assert the size before indexing.
        QElapsedTimer waited;
        waited.start();
        boost::json::array reports = received();
        while (reports.size() < count && waited.elapsed() < 5000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            reports = received();
        }
        return reports;
    }

    TestStand stand;
};

TEST_F(CrashReportSending, TheReporterSendsEachKeptReportWithTheKeyInAHeader) {
    const auto sender = std::make_shared<CrashReportSender>(dsn("secret-key"));
    ASSERT_TRUE(sender->isConfigured());
    // The key must not stay in the address that is requested; the stand reports it separately as
    // "key".
    EXPECT_TRUE(sender->endpoint().userInfo().isEmpty());
    CrashReporter& reporter = CrashReporter::instance();
    // The hook decides per report: nullopt drops it, a returned report is sent with the changes
    // made here.
    reporter.setBeforeSend([](CrashReport report) -> std::optional<CrashReport> {
        if (report.message == "dropped")
            return std::nullopt;
        report.tags = {{"platform", "desktop"}, {"backendName", "prod"}};
        // The empty "op" is there to show that an empty context value is sent and not left out.
        report.contexts = {CrashContext{"trace", {{"trace_id", "abc"}, {"op", ""}}}};
        return report;
    });
    CrashReportSender::install(sender);
    reporter.addBreadcrumb("opened the feed");
    reporter.captureMessage("dropped");
    reporter.captureMessage("---logout--- По инициативе пользователя", {{"path: ", "/x"}});
    reporter.captureException("boom", "#0 main", "StateError");

    // Three captures were made, but the hook drops one, so two are awaited.
    const auto reports = waitForReports(2);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].at("key"), "secret-key");
    const auto& message = reports[0].at("report").as_object();
    EXPECT_EQ(message.at("kind"), "message");
    EXPECT_EQ(message.at("message"), "---logout--- По инициативе пользователя");
    EXPECT_EQ(message.at("tags"), (boost::json::object{{"platform", "desktop"}, {"backendName", "prod"}}));
    EXPECT_EQ(message.at("contexts"), (boost::json::object{{"trace", {{"trace_id", "abc"}, {"op", ""}}}}));
    EXPECT_EQ(message.at("extra"), (boost::json::object{{"path: ", "/x"}}));
    // Only the newest breadcrumb is compared, so crumbs left in the singleton by earlier tests do
    // not matter.
    EXPECT_EQ(message.at("breadcrumbs").as_array().back(), "opened the feed");
    EXPECT_TRUE(QDateTime::fromString(QString::fromStdString(std::string(message.at("time").as_string())),
                                      Qt::ISODateWithMs)
                    .isValid());
    const auto& exception = reports[1].at("report").as_object();
    EXPECT_EQ(exception.at("kind"), "exception");
    EXPECT_EQ(exception.at("exceptionType"), "StateError");
    EXPECT_EQ(exception.at("stackTrace"), "#0 main");

    // Nothing but the reports went to the service: no token, no request log entry.
    for (const auto& request : stand.requests(kPath)) {
        // isNull() asks for an absent header; an empty one would not pass.
        EXPECT_TRUE(request.header(u"authorization").isNull());
        EXPECT_EQ(request.method, "POST");
    }
}

TEST_F(CrashReportSending, AFailedSendOrNoServiceGivesFalseAndThrowsNothing) {
    CrashReport report;
    report.message = "lost";
    report.time = QDateTime::currentDateTimeUtc();

    // This sender has a well-formed address, so the failure comes from the service's answer and
    // not from the configuration.
    CrashReportSender missing(dsn({}, "/crash-reports/api/v1/nowhere"));
    EXPECT_FALSE(runSync(missing.send(report)));

    testsupport::StandScript refuse;
    refuse.path = kPath;
    // Here the service does reply, but a 500 has to count as not sent.
    refuse.status = 500;
    refuse.json = R"({"error": "down"})";
    stand.script(refuse);
    CrashReportSender refused(dsn({}));
    EXPECT_FALSE(runSync(refused.send(report)));

    // In turn: no text, no scheme, a scheme other than http or https, no host, and plain http to a
    // remote host. Sending must still finish with false.
    for (const char* text : {"", "not a url", "ftp://host/reports", "https:///reports",
                             "http://key@crash.example.invalid/reports"}) {
        CrashReportSender unconfigured{QUrl(text)};
        EXPECT_FALSE(unconfigured.isConfigured()) << text;
        EXPECT_FALSE(runSync(unconfigured.send(report))) << text;
    }
    // Plain http only to this machine: the key and the reports would cross the network unencrypted.
    EXPECT_TRUE(CrashReportSender(QUrl("https://key@crash.example.invalid:8443/reports")).isConfigured());
    EXPECT_TRUE(received().empty());
}

} // namespace
