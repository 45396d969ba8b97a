#pragma once

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace zanth {

// One context of a report: its name ("trace") and values in order.
struct CrashContext {
    QString name;
    QList<QPair<QString, QString>> values;
};

struct CrashReport {
    enum class Kind { Message, Exception, Transaction };
    Kind kind = Kind::Message;
    QString message;       // the message, the error's text or the transaction's name
    QString exceptionType; // the error's type name when the caller gave it
    QList<CrashContext> contexts;
    QList<QPair<QString, QString>> extra; // parameters or transaction data, in order
    QString stackTrace;
    QString operation; // transactions only
    QString status;    // a finished transaction's outcome; empty when it ended normally
    QList<QPair<QString, QString>> tags;
    QList<QString> breadcrumbs;
    QDateTime time;
};

class CrashReporter;

// A traced operation; sent when finished, if the sample took it.
class CrashTransaction {
public:
    CrashTransaction(CrashReporter* reporter, QString name, QString operation, bool sampled);
    void setData(const QString& key, const QString& value);
    void finish();
    // Finished with an outcome, such as "unavailable" or an HTTP status.
    void finish(const QString& status);
    bool isFinished() const { return m_finished; }
    const QString& name() const { return m_name; }

private:
    CrashReporter* m_reporter;
    CrashReport m_report;
    QString m_name;
    bool m_sampled;
    bool m_finished = false;
};

// Our own crash-report client: breadcrumbs, a before-send hook, sampled
// transactions. Reports go to the sink: the report endpoint's sender, or a test.
class CrashReporter {
public:
    static CrashReporter& instance();

    static constexpr int kMaxBreadcrumbs = 50;

    void captureMessage(const QString& message, QList<QPair<QString, QString>> extra = {},
                        const QString& stackTrace = {});
    void captureException(const QString& error, const QString& stackTrace = {});
    // With the error's type name, which the before-send rules may look at.
    void captureException(const QString& error, const QString& stackTrace, const QString& exceptionType);
    // An error that ends the program: the report goes to the fatal sink, which keeps it before the
    // process is gone (the ordinary sink's send would never finish); without one, to the sink.
    void captureFatalException(const QString& error, const QString& stackTrace, const QString& exceptionType);
    std::shared_ptr<CrashTransaction> startTransaction(const QString& name, const QString& operation);
    // Null for a transaction the sample leaves out; the name is then never made.
    template <typename MakeName>
    std::shared_ptr<CrashTransaction> startSampledTransaction(MakeName&& makeName, const QString& operation) {
        if (!takesSample())
            return nullptr;
        return std::make_shared<CrashTransaction>(this, makeName(), operation, true);
    }
    void addBreadcrumb(const QString& text);

    void setTracesSampleRate(double rate) { m_sampleRate = rate; }
    double tracesSampleRate() const { return m_sampleRate; }
    // Runs before a report is sent; an empty result drops it.
    void setBeforeSend(std::function<std::optional<CrashReport>(CrashReport)> hook) {
        m_beforeSend = std::move(hook);
    }
    void setSink(std::function<void(const CrashReport&)> sink) { m_sink = std::move(sink); }
    void setFatalSink(std::function<void(const CrashReport&)> sink) { m_fatalSink = std::move(sink); }
    void setTag(const QString& key, const QString& value);

private:
    friend class CrashTransaction;
    bool takesSample() const;
    void send(CrashReport report);
    // The report with the time, the tags and the breadcrumbs, after the before-send hook.
    std::optional<CrashReport> prepared(CrashReport report) const;

    double m_sampleRate = 0.1;
    QList<QString> m_breadcrumbs;
    QList<QPair<QString, QString>> m_tags;
    std::function<std::optional<CrashReport>(CrashReport)> m_beforeSend;
    std::function<void(const CrashReport&)> m_sink;
    std::function<void(const CrashReport&)> m_fatalSink;
};

} // namespace zanth
