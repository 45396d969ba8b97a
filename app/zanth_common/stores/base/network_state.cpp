#include "network_state.h"

#include "property_batch.h"

namespace zanth {

NetworkState::NetworkState(QObject* parent) : QObject(parent) {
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
    m_isLoading = false;
    if (result.isSuccess())
        return true;
    if (result.noConnection) {
        EventBus::instance().post(NoInternetConnectionException::make(std::move(retry)));
        return false;
    }
    m_error = result.errorMessage();
    if (keepRequestId)
        m_requestId = result.requestId.value_or(QString());
    return false;
}

} // namespace zanth
