#pragma once

#include <QCoroTask>
#include <QString>

namespace zanth {

class ServiceRegistry;

// The crash-report client as the program starts it, before anything else: the trace sample rate
// from the preference "sentryCoverage" (1.0, else 0.1), the before-send hook reading the
// registry's Settings at each report (empty back-end tags before they exist), the deployment's
// report endpoint (a broken or missing one only logs), and what escapes detached tasks reported.
// The reports an earlier run wrote as it ended are sent, without waiting for them.
QCoro::Task<void> startCrashReporting(ServiceRegistry& registry, QString preferencesPath = {});
// Where the report of an error that ends the program is written: "crash-reports" beside the
// preferences file (the default one when the path is empty).
QString crashOutboxFolder(const QString& preferencesPath);

// The places where errors escape a library that does not own the event loop: std::terminate
// (an exception out of an event or timer handler ends there) and qFatal both write their report
// to the outbox first.
// Once per process.
void installEscapeCatchers();

// The text and type of the exception being handled, for a report.
struct EscapedError {
    QString text;
    QString type;
};
EscapedError describeCurrentException();

} // namespace zanth
