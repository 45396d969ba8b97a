#pragma once

#include "http_types.h"

#include <QObject>
#include <QPointer>

#include <memory>

namespace zanth {

// Where the HTTP clients report their exchanges (the request log of the developer pages); the
// composition root attaches one, and without one nothing is recorded.
class RequestLog {
public:
    virtual ~RequestLog() = default;
    virtual void addLogRequest(const HttpRequest& request) = 0;
    virtual void addLogResponse(const HttpReply& reply) = 0;
    // The same, shown with loggedRequest in place of the reply's own request (the messenger's
    // address with its query): the reply is not copied for it.
    virtual void addLogResponse(const HttpReply& reply, const HttpRequest& loggedRequest) = 0;
    virtual void addLogError(const HttpFailure& failure) = 0;
    // A failed reply of the REST client, for the crash reports' transactions.
    virtual void logToSentryUnsuccess(const HttpReply& reply) = 0;
};

// The request log a client reports to, shared with its interceptors. A log that is a QObject is
// followed by a guard, so a log destroyed before the client is simply no longer reported to.
class RequestLogLink {
public:
    void attach(RequestLog* log) {
        m_log = log;
        m_guard = dynamic_cast<QObject*>(log);
        m_guarded = m_guard != nullptr;
    }
    RequestLog* get() const { return m_guarded && !m_guard ? nullptr : m_log; }

private:
    RequestLog* m_log = nullptr;
    QPointer<QObject> m_guard;
    bool m_guarded = false;
};

using RequestLogLinkPtr = std::shared_ptr<RequestLogLink>;

} // namespace zanth
