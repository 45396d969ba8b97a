/*
 * Runs store operations one at a time from a queue. Adding one starts the draining coroutine
 * unless it is already running, in which case that loop picks the new one up. A failure ends only
 * its own operation, and flush() waits on the signal sent when the queue runs empty. The object
 * must be owned by a shared_ptr, since its coroutines hold themselves alive through it.
 */
#include "secure_write_queue.h"

#include "settings_log.h"

#include <QCoroSignal>

#include <exception>

namespace zanth {

SecureWriteQueue::SecureWriteQueue(std::shared_ptr<SecureStore> store) : m_store(std::move(store)) {}

void SecureWriteQueue::write(const QString& key, const QString& value) {
    enqueue({key, value});
}

void SecureWriteQueue::remove(const QString& key) {
    enqueue({key, std::nullopt});
}

void SecureWriteQueue::enqueue(Operation operation) {
    m_operations.push_back(std::move(operation));
    if (!m_running)
        (void)drain(); // runs up to its first suspension; keeps itself alive through shared_from_this
}

QCoro::Task<void> SecureWriteQueue::drain() {
    const auto self = shared_from_this();
    // Set before the first suspension, so that an operation queued meanwhile is only appended and
    // no second loop overtakes this one.
    m_running = true;
    while (!m_operations.empty()) {
        // Taken out of the queue before the wait, during which the deque may grow.
        const Operation operation = std::move(m_operations.front());
        m_operations.pop_front();
        SecureStoreStatus status;
        try {
            // Not a conditional expression: g++ 12 runs the co_await of both of its branches.
            if (operation.value) {
                auto writing = m_store->write(operation.key, *operation.value);
                status = co_await std::move(writing);
            } else {
                auto removing = m_store->remove(operation.key);
                status = co_await std::move(removing);
            }
        } catch (const std::exception& error) {
            // An exception leaving the loop would keep m_running set: later operations would never
            // start and flush() would not finish.
            status = SecureStoreStatus::failure(QString::fromUtf8(error.what()), false);
        } catch (...) {
            status = SecureStoreStatus::failure(QStringLiteral("unknown exception"), false);
        }
        if (!status.ok)
            handleFailure(operation, status);
    }
    // Cleared before the signal, because a resumed flush() tests isIdle() and a slot may queue the
    // next operation.
    m_running = false;
    Q_EMIT drained();
}

void SecureWriteQueue::handleFailure(const Operation& operation, const SecureStoreStatus& status) {
    // An unavailable store has logged why itself; it is reported once.
    if (status.unavailable) {
        if (m_reportedUnavailable)
            return;
        m_reportedUnavailable = true;
    } else {
        qCWarning(lcSettings).noquote()
            << "secure store" << (operation.value ? "write" : "delete") << "of" << operation.key
            << "failed:" << status.error << "(the value is kept in memory for this run)";
    }
    // Reached for each ordinary failure, but only for the first one that finds the store
    // unavailable.
    if (m_onFailure)
        m_onFailure(operation.key, status.error);
}

QCoro::Task<void> SecureWriteQueue::flush() {
    const auto self = shared_from_this();
    // Checked again after each signal, as new operations may have been queued by then; an idle
    // queue returns without waiting for a signal that would not come.
    while (!isIdle()) {
        auto drainedOnce = qCoro(this, &SecureWriteQueue::drained);
        co_await std::move(drainedOnce);
    }
}

} // namespace zanth
