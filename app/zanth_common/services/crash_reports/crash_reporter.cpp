#include "crash_reporter.h"

#include <QLoggingCategory>
#include <QRandomGenerator>

Q_LOGGING_CATEGORY(lcCrash, "lumo.crash")

namespace zanth {

CrashTransaction::CrashTransaction(CrashReporter* reporter, QString name, QString operation, bool sampled)
    : m_reporter(reporter), m_name(name), m_sampled(sampled) {
    m_report.kind = CrashReport::Kind::Transaction;
    m_report.message = std::move(name);
    m_report.operation = std::move(operation);
    m_report.time = QDateTime::currentDateTimeUtc();
}

void CrashTransaction::setData(const QString& key, const QString& value) {
    m_report.extra.append({key, value});
}

void CrashTransaction::finish() {
    finish(QString());
}

void CrashTransaction::finish(const QString& status) {
    if (m_finished)
        return;
    m_report.status = status;
    m_finished = true;
    if (m_sampled)
        m_reporter->send(m_report);
}

CrashReporter& CrashReporter::instance() {
    static CrashReporter reporter;
    return reporter;
}

void CrashReporter::captureMessage(const QString& message, QList<QPair<QString, QString>> extra,
                                   const QString& stackTrace) {
    CrashReport report;
    report.kind = CrashReport::Kind::Message;
    report.message = message;
    report.extra = std::move(extra);
    report.stackTrace = stackTrace;
    send(std::move(report));
}

void CrashReporter::captureException(const QString& error, const QString& stackTrace) {
    captureException(error, stackTrace, QString());
}

void CrashReporter::captureException(const QString& error, const QString& stackTrace,
                                     const QString& exceptionType) {
    CrashReport report;
    report.kind = CrashReport::Kind::Exception;
    report.message = error;
    report.stackTrace = stackTrace;
    report.exceptionType = exceptionType;
    send(std::move(report));
}

bool CrashReporter::takesSample() const {
    if (m_sampleRate >= 1.0)
        return true;
    if (m_sampleRate <= 0.0)
        return false;
    // Asked for every request: a generator of the thread's own, seeded once, takes no lock.
    thread_local QRandomGenerator generator(QRandomGenerator::global()->generate());
    return generator.generateDouble() < m_sampleRate;
}

std::shared_ptr<CrashTransaction> CrashReporter::startTransaction(const QString& name,
                                                                  const QString& operation) {
    return std::make_shared<CrashTransaction>(this, name, operation, takesSample());
}

void CrashReporter::addBreadcrumb(const QString& text) {
    m_breadcrumbs.append(text);
    while (m_breadcrumbs.size() > kMaxBreadcrumbs)
        m_breadcrumbs.removeFirst();
}

void CrashReporter::setTag(const QString& key, const QString& value) {
    for (auto& tag : m_tags) {
        if (tag.first == key) {
            tag.second = value;
            return;
        }
    }
    m_tags.append({key, value});
}

std::optional<CrashReport> CrashReporter::prepared(CrashReport report) const {
    if (!report.time.isValid())
        report.time = QDateTime::currentDateTimeUtc();
    report.tags = m_tags;
    report.breadcrumbs = m_breadcrumbs;
    if (m_beforeSend)
        return m_beforeSend(std::move(report));
    return report;
}

void CrashReporter::send(CrashReport report) {
    const std::optional<CrashReport> kept = prepared(std::move(report));
    if (!kept)
        return;
    if (m_sink)
        m_sink(*kept);
    else
        qCDebug(lcCrash) << "crash report (no sender configured):" << kept->message;
}

void CrashReporter::captureFatalException(const QString& error, const QString& stackTrace,
                                          const QString& exceptionType) {
    CrashReport report;
    report.kind = CrashReport::Kind::Exception;
    report.message = error;
    report.stackTrace = stackTrace;
    report.exceptionType = exceptionType;
    if (!m_fatalSink) {
        send(std::move(report));
        return;
    }
    if (const std::optional<CrashReport> kept = prepared(std::move(report)))
        m_fatalSink(*kept);
}

} // namespace zanth
