/*
 * Keeps secrets in a plain hash behind the coroutine interface of a secure store. Each operation
 * first checks the availability switch and, when it is off, reports an unavailable store without
 * touching the hash, so the values are there again once it is switched back on. Nothing here
 * suspends, so a call has done its work by the time it returns its task.
 */
#include "in_memory_secure_store.h"

namespace zanth {

SecureStoreStatus InMemorySecureStore::unavailable() const {
    return SecureStoreStatus::failure(QStringLiteral("the in-memory secure store is switched off"), true);
}

QCoro::Task<SecureStoreContents> InMemorySecureStore::readAll() {
    if (!m_available)
        co_return SecureStoreContents{{}, unavailable()};
    SecureStoreContents contents;
    // Only listed keys are read: a value written under another name shows in values() but not
    // here, and removeAll() leaves it too.
    for (const QString& key : secureStorageKeys()) {
        const auto it = m_values.constFind(key);
        if (it != m_values.constEnd())
            contents.values.insert(key, *it);
    }
    co_return contents;
}

QCoro::Task<SecureStoreStatus> InMemorySecureStore::write(QString key, QString value) {
    if (!m_available)
        co_return unavailable();
    m_values.insert(key, value);
    co_return SecureStoreStatus::success();
}

QCoro::Task<SecureStoreStatus> InMemorySecureStore::remove(QString key) {
    if (!m_available)
        co_return unavailable();
    m_values.remove(key);
    co_return SecureStoreStatus::success();
}

QCoro::Task<SecureStoreStatus> InMemorySecureStore::removeAll() {
    if (!m_available)
        co_return unavailable();
    for (const QString& key : secureStorageKeys())
        m_values.remove(key);
    co_return SecureStoreStatus::success();
}

} // namespace zanth
