#pragma once

#include "zanth_common/services/network/request_log.h"
#include "zanth_common/services/network/request_response_log.h"
#include "zanth_common/stores/base/search_actions.h"

#include <QCoroTask>

#include <QHash>
#include <QList>
#include <QObject>
#include <QProperty>

#include <memory>
#include <optional>

namespace zanth {

class CrashTransaction;

// The app-wide request log: the last 50 exchanges of every HTTP client, with
// their crash-report transactions and the reports of failures.
class LogsState : public QObject, public RequestLog, public SearchActions {
    Q_OBJECT
    Q_PROPERTY(LogEntries allLogs READ allLogs NOTIFY allLogsChanged BINDABLE bindableAllLogs)
    Q_PROPERTY(
        LogEntries filteredLogs READ filteredLogs NOTIFY filteredLogsChanged BINDABLE bindableFilteredLogs)
    Q_PROPERTY(
        int countTapLabel READ countTapLabel NOTIFY countTapLabelChanged BINDABLE bindableCountTapLabel)
    Q_PROPERTY(bool hideSuccessLogs READ hideSuccessLogs NOTIFY hideSuccessLogsChanged BINDABLE
                   bindableHideSuccessLogs)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged BINDABLE bindableIsLoading)
    Q_PROPERTY(bool isViewLogs READ isViewLogs NOTIFY isViewLogsChanged BINDABLE bindableIsViewLogs)
    Q_PROPERTY(bool isSearchInProgress READ isSearchInProgress NOTIFY isSearchInProgressChanged BINDABLE
                   bindableIsSearchInProgress)
    Q_PROPERTY(LogEntries availableLogs READ availableLogs NOTIFY availableLogsChanged BINDABLE
                   bindableAvailableLogs)
    Q_PROPERTY(LogEntries sortLogs READ sortLogs NOTIFY sortLogsChanged BINDABLE bindableSortLogs)
    Q_PROPERTY(int revision READ revision NOTIFY revisionChanged BINDABLE bindableRevision)
public:
    static constexpr int kMaxEntries = 50;
    static constexpr qint64 kSlowReplyMs = 3000;

    explicit LogsState(QObject* parent = nullptr);
    ~LogsState() override;

    void initialize();

    void addLogRequest(const HttpRequest& request) override;
    void addLogResponse(const HttpReply& reply) override;
    void addLogResponse(const HttpReply& reply, const HttpRequest& loggedRequest) override;
    void addLogError(const HttpFailure& failure) override;
    void logToSentryUnsuccess(const HttpReply& reply) override;
    void deleteLastLogs();

    int tapLabel();
    void hideLogs();
    bool toggleHideSuccessLogs();
    void clear();
    // The search field's text (searchController()), as the field's debounce or submit runs it.
    QCoro::Task<void> search() override;
    void search(const QString& text);
    QString currentTerm() const { return m_term.value(); }

    // Oldest first. Recording a reply or a failure changes its entry in place and notifies no
    // one: views see it at the next change of the log, the filter or the search.
    LogEntries allLogs() const { return m_allLogs; }
    QBindable<LogEntries> bindableAllLogs() { return &m_allLogs; }
    LogEntries filteredLogs() const { return m_filteredLogs; }
    QBindable<LogEntries> bindableFilteredLogs() { return &m_filteredLogs; }
    int countTapLabel() const { return m_countTapLabel; }
    QBindable<int> bindableCountTapLabel() { return &m_countTapLabel; }
    bool hideSuccessLogs() const { return m_hideSuccessLogs; }
    QBindable<bool> bindableHideSuccessLogs() { return &m_hideSuccessLogs; }
    bool isLoading() const { return m_isLoading; }
    QBindable<bool> bindableIsLoading() { return &m_isLoading; }
    bool isViewLogs() const { return m_isViewLogs; }
    QBindable<bool> bindableIsViewLogs() { return &m_isViewLogs; }
    bool isSearchInProgress() const { return m_isSearchInProgress; }
    QBindable<bool> bindableIsSearchInProgress() { return &m_isSearchInProgress; }
    LogEntries availableLogs() const { return m_availableLogs; }
    QBindable<LogEntries> bindableAvailableLogs() { return &m_availableLogs; }
    LogEntries sortLogs() const { return m_sortLogs; }
    QBindable<LogEntries> bindableSortLogs() { return &m_sortLogs; }
    // sortLogs from the stored values alone, for views that rebuild after a batch: inside one a
    // computed list may still give its old value.
    LogEntries shownLogs() const;
    static LogEntries availableOf(const LogEntries& all, const LogEntries& filtered, bool searching,
                                  bool hideSuccess);
    static LogEntries sortedOf(LogEntries available);
    // Counts the replies and failures recorded into entries already listed, searches and
    // clears, so an open list shows a new status at once and the filter judges the entry again.
    int revision() const { return m_revision; }
    QBindable<int> bindableRevision() { return &m_revision; }

    // The masked copies the log keeps and reports; public so that every report uses the same
    // rules. Secrets are found by their names, whichever client sent them: a password, any name
    // holding "token" or "secret", "auth_code", and "code" of the token endpoint, in bodies
    // (at any depth), forms, query parameters and query texts; "authorization" reads "Bearer ...".
    static HttpRequest maskRequest(const HttpRequest& request);
    static HttpReply maskReply(const HttpReply& reply);
    static HttpFailure maskFailure(const HttpFailure& failure);
    static QByteArray signatureHash(const HttpRequest& request);
    static bool isNotLoggable(const HttpRequest& request);

Q_SIGNALS:
    void allLogsChanged();
    void filteredLogsChanged();
    void countTapLabelChanged();
    void hideSuccessLogsChanged();
    void isLoadingChanged();
    void isViewLogsChanged();
    void isSearchInProgressChanged();
    void availableLogsChanged();
    void sortLogsChanged();
    void revisionChanged();

private:
    LogEntry findEntry(const HttpRequest& request) const;
    std::shared_ptr<CrashTransaction> takeTransaction(const HttpRequest& request);
    void dropStaleTransactions();

    Q_OBJECT_BINDABLE_PROPERTY(LogsState, LogEntries, m_allLogs, &LogsState::allLogsChanged)
    Q_OBJECT_BINDABLE_PROPERTY(LogsState, LogEntries, m_filteredLogs, &LogsState::filteredLogsChanged)
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(LogsState, int, m_countTapLabel, 0, &LogsState::countTapLabelChanged)
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(LogsState, bool, m_hideSuccessLogs, false,
                                         &LogsState::hideSuccessLogsChanged)
    Q_OBJECT_BINDABLE_PROPERTY(LogsState, QString, m_term)
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(LogsState, bool, m_isLoading, false, &LogsState::isLoadingChanged)
    Q_OBJECT_BINDABLE_PROPERTY(LogsState, bool, m_isViewLogs, &LogsState::isViewLogsChanged)
    Q_OBJECT_BINDABLE_PROPERTY(LogsState, bool, m_isSearchInProgress, &LogsState::isSearchInProgressChanged)
    // Worked out when read, not at every write of the log: nothing reads them while the log's
    // pages are closed.
    LogEntries computeAvailableLogs() const;
    LogEntries computeSortLogs() const;
    void dropListCaches();
    void listsChanged();
    void recorded();
    LogEntries takeAllLogs();
    Q_OBJECT_COMPUTED_PROPERTY(LogsState, LogEntries, m_availableLogs, &LogsState::computeAvailableLogs)
    Q_OBJECT_COMPUTED_PROPERTY(LogsState, LogEntries, m_sortLogs, &LogsState::computeSortLogs)
    mutable std::optional<LogEntries> m_availableCache;
    mutable std::optional<LogEntries> m_sortCache;
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(LogsState, int, m_revision, 0, &LogsState::revisionChanged)

    // By request: two identical requests in flight each keep their own.
    QHash<QByteArray, std::shared_ptr<CrashTransaction>> m_transactions;

    static HttpRequest maskRequest(const HttpRequest& request, const HeaderList* maskedHeaders,
                                   bool tokenEndpoint);
    const HeaderList& maskedHeadersOf(const HeaderList& headers);
    // The header list of the last request logged, shared with that request and never shown, and
    // its masked copy.
    HeaderList m_lastHeaders;
    HeaderList m_lastMaskedHeaders;
};

} // namespace zanth
