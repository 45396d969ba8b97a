#pragma once

#include "secure_store.h"

#include <QObject>

#include <deque>
#include <functional>
#include <memory>
#include <optional>

namespace zanth {

// Secure-store writes and deletions, started in call order, each awaited before the next, so
// that the store ends with the value written last. A failed write is logged and handed to the
// failure handler; a store that is unavailable (it logs why itself) is reported once per run.
class SecureWriteQueue final : public QObject, public std::enable_shared_from_this<SecureWriteQueue> {
    Q_OBJECT
public:
    using FailureHandler = std::function<void(const QString& key, const QString& error)>;

    explicit SecureWriteQueue(std::shared_ptr<SecureStore> store);

    void write(const QString& key, const QString& value);
    void remove(const QString& key);
    // Finishes when every operation queued so far has run.
    QCoro::Task<void> flush();
    bool isIdle() const { return !m_running && m_operations.empty(); }
    // A write or delete found the store unavailable (it stays so for the run).
    bool foundUnavailable() const { return m_reportedUnavailable; }

    void setFailureHandler(FailureHandler handler) { m_onFailure = std::move(handler); }

Q_SIGNALS:
    void drained();

private:
    struct Operation {
        QString key;
        std::optional<QString> value; // none: delete
    };

    void enqueue(Operation operation);
    QCoro::Task<void> drain();
    void handleFailure(const Operation& operation, const SecureStoreStatus& status);

    std::shared_ptr<SecureStore> m_store;
    std::deque<Operation> m_operations;
    FailureHandler m_onFailure;
    bool m_running = false;
    bool m_reportedUnavailable = false;
};

} // namespace zanth
