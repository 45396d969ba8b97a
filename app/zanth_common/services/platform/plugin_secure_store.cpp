/*
 * Keeps secrets in the host's secure storage and stops using it after the first failure. Reads,
 * writes and removals first look at the recorded reason: when one is set, they return a failure
 * without reaching the service. When a service call fails, markUnavailable records the reason and
 * the caller gets that failure back. Nothing here clears the reason, so one failed write also
 * turns off later reads and removals.
 */
#include "plugin_secure_store.h"

#include "zanth_common/services/settings/in_memory_secure_store.h"
#include "zanth_common/services/settings/settings_log.h"

#include "engine/engine.h"
#include "plugins/secure_storage/secure_storage_service.h"

#include <exception>

namespace zanth {

using plugins::SecureStorageReply;

PluginSecureStore::PluginSecureStore(plugins::SecureStorageService* service) : m_service(service) {
    // With a reason set from the start, isAvailable() is false and the other methods return before
    // they would use the null pointer.
    if (!m_service)
        m_unavailableReason = QStringLiteral("no secure-storage service");
}

SecureStoreStatus PluginSecureStore::unavailable() const {
    return SecureStoreStatus::failure(QStringLiteral("secure store unavailable: ") + m_unavailableReason,
                                      true);
}

SecureStoreStatus PluginSecureStore::markUnavailable(const QString& operation, const QString& key,
                                                     const QString& error) {
    // The first failure wins: an operation already waiting on the service when the reason was
    // recorded can fail later, and it neither overwrites the reason nor logs again.
    if (isAvailable()) {
        // A read of key "k" that fails with "locked" gives "read k: locked". The operation and the
        // colon keep the reason non-empty whatever the error says, and a non-empty reason is what
        // marks the store unavailable.
        m_unavailableReason = operation + QLatin1Char(' ') + key + QStringLiteral(": ") + error;
        qCWarning(lcSettings).noquote()
            << QStringLiteral("secure store unavailable (%1); secure values are kept in "
                              "memory for this run and the user signs in again")
                   .arg(m_unavailableReason);
    }
    return unavailable();
}

QCoro::Task<SecureStoreContents> PluginSecureStore::readAll() {
    SecureStoreContents contents;
    if (!isAvailable()) {
        contents.status = unavailable();
        co_return contents;
    }
    for (const QString& key : secureStorageKeys()) {
        SecureStorageReply reply;
        try {
            auto reading = m_service->read(key);
            reply = co_await std::move(reading);
        } catch (const std::exception& error) {
            reply.error = QString::fromUtf8(error.what());
        }
        // A status that is neither ok nor failed leaves the key out of the values, and the loop
        // goes on.
        if (reply.status == SecureStorageReply::Status::ok) {
            contents.values.insert(key, reply.value);
        } else if (reply.status == SecureStorageReply::Status::failed) {
            // Every further job would fail the same way, each after its own delay.
            contents.status = markUnavailable(QStringLiteral("read"), key, reply.error);
            // The values read before the failure go back together with the failed status.
            co_return contents;
        }
    }
    co_return contents;
}

QCoro::Task<SecureStoreStatus> PluginSecureStore::write(QString key, QString value) {
    if (!isAvailable())
        co_return unavailable();
    SecureStorageReply reply;
    try {
        auto writing = m_service->write(key, value);
        reply = co_await std::move(writing);
    } catch (const std::exception& error) {
        reply.error = QString::fromUtf8(error.what());
    }
    if (reply.status != SecureStorageReply::Status::ok)
        co_return markUnavailable(QStringLiteral("write"), key, reply.error);
    co_return SecureStoreStatus::success();
}

QCoro::Task<SecureStoreStatus> PluginSecureStore::remove(QString key) {
    if (!isAvailable())
        co_return unavailable();
    SecureStorageReply reply;
    try {
        auto removing = m_service->remove(key);
        reply = co_await std::move(removing);
    } catch (const std::exception& error) {
        reply.error = QString::fromUtf8(error.what());
    }
    // Unlike in write, a status that is neither ok nor failed counts as success.
    if (reply.status == SecureStorageReply::Status::failed)
        co_return markUnavailable(QStringLiteral("delete"), key, reply.error);
    co_return SecureStoreStatus::success();
}

QCoro::Task<SecureStoreStatus> PluginSecureStore::removeAll() {
    // Stops at the first failure: the keys before it have been removed, the later ones are not
    // tried.
    for (const QString& key : secureStorageKeys()) {
        auto removing = remove(key);
        const SecureStoreStatus status = co_await std::move(removing);
        if (!status.ok)
            co_return status;
    }
    co_return SecureStoreStatus::success();
}

std::shared_ptr<SecureStore> makePlatformSecureStore(engine::Engine* engine) {
    auto* service = engine ? engine->service<plugins::SecureStorageService>() : nullptr;
    if (service)
        return std::make_shared<PluginSecureStore>(service);
    qCWarning(lcSettings)
        << "the host publishes no secure-storage service: secrets are kept in memory for this run";
    return std::make_shared<InMemorySecureStore>();
}

} // namespace zanth
