#pragma once

#include "zanth_common/models/app_exceptions.h"
#include "zanth_common/models/load_result.h"
#include "zanth_common/services/event_bus.h"

#include <QObject>
#include <QProperty>
#include <QString>
#include <QVariant>

#include <functional>

namespace zanth {

// The state of one kind of back-end operation: its last payload, the request id
// of a failed call, a loading flag and the failure text. A null text is "none".
class NetworkState : public QObject {
    Q_OBJECT
    Q_PROPERTY(QVariant payload READ payload WRITE setPayload NOTIFY payloadChanged BINDABLE bindablePayload)
    Q_PROPERTY(QString requestId READ requestId WRITE setRequestId NOTIFY requestIdChanged BINDABLE
                   bindableRequestId)
    Q_PROPERTY(
        bool isLoading READ isLoading WRITE setLoading NOTIFY isLoadingChanged BINDABLE bindableIsLoading)
    Q_PROPERTY(QString error READ error WRITE setError NOTIFY errorChanged BINDABLE bindableError)
    Q_PROPERTY(bool hasNetworkError READ hasNetworkError NOTIFY hasNetworkErrorChanged BINDABLE
                   bindableHasNetworkError)
public:
    explicit NetworkState(QObject* parent = nullptr);

    QVariant payload() const { return m_payload; }
    void setPayload(const QVariant& v) { m_payload = v; }
    QBindable<QVariant> bindablePayload() { return &m_payload; }

    QString requestId() const { return m_requestId; }
    void setRequestId(const QString& v) { m_requestId = v; }
    QBindable<QString> bindableRequestId() { return &m_requestId; }

    bool isLoading() const { return m_isLoading; }
    void setLoading(bool v) { m_isLoading = v; }
    QBindable<bool> bindableIsLoading() { return &m_isLoading; }

    QString error() const { return m_error; }
    void setError(const QString& v) { m_error = v; }
    QBindable<QString> bindableError() { return &m_error; }

    bool hasNetworkError() const { return m_hasNetworkError; }
    QBindable<bool> bindableHasNetworkError() { return &m_hasNetworkError; }

    void clearError();
    // All four back to their initial values, seen by observers as one change.
    void clearState();

    // The standard steps around a back-end call: begin() before it, finish() after.
    void begin();
    // True on success. A lost connection goes to the event bus with the retry and
    // leaves the error empty; any other failure sets the error (and the request id
    // when keepRequestId). Loading ends on every path.
    bool finish(const BaseLoadResult& result, std::function<void()> retry, bool keepRequestId = true);

Q_SIGNALS:
    void payloadChanged();
    void requestIdChanged();
    void isLoadingChanged();
    void errorChanged();
    void hasNetworkErrorChanged();

private:
    Q_OBJECT_BINDABLE_PROPERTY(NetworkState, QVariant, m_payload, &NetworkState::payloadChanged)
    Q_OBJECT_BINDABLE_PROPERTY(NetworkState, QString, m_requestId, &NetworkState::requestIdChanged)
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(NetworkState, bool, m_isLoading, false,
                                         &NetworkState::isLoadingChanged)
    Q_OBJECT_BINDABLE_PROPERTY(NetworkState, QString, m_error, &NetworkState::errorChanged)
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(NetworkState, bool, m_hasNetworkError, false,
                                         &NetworkState::hasNetworkErrorChanged)
};

} // namespace zanth
