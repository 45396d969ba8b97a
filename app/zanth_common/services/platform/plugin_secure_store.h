#pragma once

#include "zanth_common/services/settings/secure_store.h"

#include <memory>

namespace engine {
class Engine;
}

namespace plugins {
class SecureStorageService;
}

namespace zanth {

// The secure store over the host's secure-storage plug-in (the platform keychain). The first
// failure of any kind marks the store unavailable for the rest of the run (no Secret Service,
// a locked keyring): it is logged once, and later operations fail at once without a job.
class PluginSecureStore final : public SecureStore {
public:
    explicit PluginSecureStore(plugins::SecureStorageService* service);

    QCoro::Task<SecureStoreContents> readAll() override;
    QCoro::Task<SecureStoreStatus> write(QString key, QString value) override;
    QCoro::Task<SecureStoreStatus> remove(QString key) override;
    QCoro::Task<SecureStoreStatus> removeAll() override;

    bool isAvailable() const { return m_unavailableReason.isEmpty(); }

private:
    SecureStoreStatus markUnavailable(const QString& operation, const QString& key, const QString& error);
    SecureStoreStatus unavailable() const;

    plugins::SecureStorageService* m_service;
    QString m_unavailableReason;
};

// The plug-in's store when the engine publishes it; otherwise, with a log line, an in-memory one.
std::shared_ptr<SecureStore> makePlatformSecureStore(engine::Engine* engine);

} // namespace zanth
