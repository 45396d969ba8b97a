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

private:
    QUrl m_endpoint;
    QString m_key;
    std::shared_ptr<HttpTransport> m_transport;
};

} // namespace zanth
