#pragma once

#include "zanth_common/services/network/request_log.h"
#include "zanth_common/services/network/request_response_log.h"

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QObject>

#include <memory>

namespace zanth {

class CrashTransaction;

// The app-wide request log: the last 50 exchanges of every HTTP client, with
// their crash-report transactions and the reports of failures.
class LogsState : public QObject, public RequestLog {
    Q_OBJECT
public:
    static constexpr int kMaxEntries = 50;
    static constexpr qint64 kSlowReplyMs = 3000;

    explicit LogsState(QObject* parent = nullptr);
    ~LogsState() override;

    void initialize();

    void addLogRequest(const HttpRequest& request) override;
    void addLogResponse(const HttpReply& reply) override;
    void addLogError(const HttpFailure& failure) override;
    void logToSentryUnsuccess(const HttpReply& reply) override;
    void deleteLastLogs();

    int tapLabel();
    void hideLogs();
    bool toggleHideSuccessLogs();
    void clear();
    void search(const QString& text);

    const QList<RequestResponseLog>& allLogs() const { return m_allLogs; }
    const QList<RequestResponseLog>& filteredLogs() const { return m_filteredLogs; }
    bool isViewLogs() const { return m_countTapLabel >= 5; }
    bool isSearchInProgress() const { return !m_term.isEmpty(); }
    bool hideSuccessLogs() const { return m_hideSuccessLogs; }
    QList<RequestResponseLog> availableLogs() const;
    QList<RequestResponseLog> sortLogs() const;

    // The masked copies the log keeps; public so that every report uses the same rules.
    static HttpRequest maskRequest(const HttpRequest& request);
    static HttpReply maskReply(const HttpReply& reply);
    static QByteArray signatureHash(const HttpRequest& request);
    static bool isNotLoggable(const HttpRequest& request);

Q_SIGNALS:
    // After every action that changed what the log shows.
    void changed();

private:
    RequestResponseLog* findEntry(const HttpRequest& request);

    QList<RequestResponseLog> m_allLogs;
    QList<RequestResponseLog> m_filteredLogs;
    int m_countTapLabel = 0;
    bool m_hideSuccessLogs = false;
    QString m_term;
    QHash<QByteArray, std::shared_ptr<CrashTransaction>> m_transactions;
};

} // namespace zanth
