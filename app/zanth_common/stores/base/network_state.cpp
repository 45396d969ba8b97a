#include "network_state.h"

#include "property_batch.h"
#include "binding_storage.h"

namespace zanth {

NetworkState::NetworkState(QObject* parent) : QObject(parent) {
    reserveBindingStorage(this, m_payload, m_requestId, m_isLoading, m_error, m_hasNetworkError);
    m_hasNetworkError.setBinding([this] { return !m_error.value().isNull(); });
}

void NetworkState::clearError() {
    m_error = QString();
}

void NetworkState::clearState() {
    PropertyBatch batch;
    clearError();
    m_isLoading = false;
    m_payload = QVariant();
    m_requestId = QString();
}

void NetworkState::begin() {
    PropertyBatch batch;
    m_isLoading = true;
    clearError();
}

bool NetworkState::finish(const BaseLoadResult& result, std::function<void()> retry, bool keepRequestId) {
    PropertyBatch batch;
    // Qt 6.4 fires a NOTIFY signal at the write, batch or not: the error is in place before loading
    // ends, so that an observer of isLoading never reads a failed call as "done, no error".
    if (!result.isSuccess() && !result.noConnection) {
        m_error = result.errorMessage();
        if (keepRequestId)
            m_requestId = result.requestId.value_or(QString());
    }
    m_isLoading = false;
    if (result.isSuccess())
        return true;
    if (result.noConnection)
        EventBus::instance().post(NoInternetConnectionException::make(this, std::move(retry)));
    return false;
}

} // namespace zanth
