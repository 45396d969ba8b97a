#pragma once

#include "crash_reporter.h"

#include <boost/json/object.hpp>

#include <QCoroTask>
#include <QUrl>

#include <memory>

namespace zanth {

class HttpTransport;

// Posts the crash reporter's reports as JSON to the crash-report service over a plain HTTP
// transport: no bearer token and no request log, so a failing send never reports itself.
class CrashReportSender {
public:
    // A DSN "https://KEY@host/path": the key travels in a header, never in the address.
    explicit CrashReportSender(const QUrl& dsn, std::shared_ptr<HttpTransport> transport = {});

    static constexpr const char* kKeyHeader = "X-Crash-Report-Key";
    // The deployment's "crashReports.dsn"; an empty one means reports are only logged.
    static QUrl configuredDsn();

    bool isConfigured() const { return m_endpoint.isValid() && !m_endpoint.isEmpty(); }
    const QUrl& endpoint() const { return m_endpoint; }

    static boost::json::object toJson(const CrashReport& report);
    // True when the service took the report; failures are logged, never thrown.
    QCoro::Task<bool> send(CrashReport report);
    // Makes this sender the reporter's sink; each report is sent without waiting for it.
    static void install(std::shared_ptr<CrashReportSender> sender,
                        CrashReporter& reporter = CrashReporter::instance());

    // Makes the folder the reporter's fatal sink: a report of an error that ends the program is
    // written there at once, one file each, to be sent at the next start.
    static void installOutbox(const QString& folder, CrashReporter& reporter = CrashReporter::instance());
    static bool writeToOutbox(const QString& folder, const CrashReport& report);
    // Sends the reports the folder keeps, oldest first; each one the service took is removed, the
    // rest stay for the next start. A file that is no report is removed with a warning. The count
    // of reports sent.
    QCoro::Task<int> sendOutbox(QString folder);

private:
    QCoro::Task<bool> sendJson(boost::json::object report);

    QUrl m_endpoint;
    QString m_key;
    std::shared_ptr<HttpTransport> m_transport;
};

} // namespace zanth
