#pragma once

#include "secure_store.h"

namespace zanth {

// A secure store that lives in memory only: unit tests, and the fallback when the platform
// offers none. Can pretend to be unavailable.
class InMemorySecureStore final : public SecureStore {
public:
    InMemorySecureStore() = default;
    explicit InMemorySecureStore(QHash<QString, QString> values) : m_values(std::move(values)) {}

    QCoro::Task<SecureStoreContents> readAll() override;
    QCoro::Task<SecureStoreStatus> write(QString key, QString value) override;
    QCoro::Task<SecureStoreStatus> remove(QString key) override;
    QCoro::Task<SecureStoreStatus> removeAll() override;

    const QHash<QString, QString>& values() const { return m_values; }
    void setAvailable(bool available) { m_available = available; }

private:
    SecureStoreStatus unavailable() const;

    QHash<QString, QString> m_values;
    bool m_available = true;
};

} // namespace zanth
