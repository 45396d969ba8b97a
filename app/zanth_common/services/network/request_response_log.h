#pragma once

#include "http_types.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>

#include <memory>
#include <optional>

namespace zanth {

// An optional value kept on the heap, read and assigned like std::optional. An entry seldom holds
// a failure, which inline would double the entry's size; past about a kilobyte, every entry's
// allocation and release take malloc's slow path.
template <typename T> class HeapOptional {
public:
    HeapOptional() = default;
    HeapOptional(const T& value) : m_value(std::make_unique<T>(value)) {}
    HeapOptional(T&& value) : m_value(std::make_unique<T>(std::move(value))) {}
    HeapOptional(const HeapOptional& other) : m_value(other ? std::make_unique<T>(*other) : nullptr) {}
    HeapOptional(HeapOptional&&) noexcept = default;
    HeapOptional& operator=(const HeapOptional& other) {
        if (this != &other)
            m_value = other ? std::make_unique<T>(*other) : nullptr;
        return *this;
    }
    HeapOptional& operator=(HeapOptional&&) noexcept = default;
    HeapOptional& operator=(const T& value) {
        m_value = std::make_unique<T>(value);
        return *this;
    }
    HeapOptional& operator=(T&& value) {
        m_value = std::make_unique<T>(std::move(value));
        return *this;
    }
    HeapOptional& operator=(std::nullopt_t) {
        m_value.reset();
        return *this;
    }

    bool has_value() const { return m_value != nullptr; }
    explicit operator bool() const { return has_value(); }
    const T& operator*() const { return *m_value; }
    T& operator*() { return *m_value; }
    const T* operator->() const { return m_value.get(); }
    T* operator->() { return m_value.get(); }
    void reset() { m_value.reset(); }

private:
    std::unique_ptr<T> m_value;
};

// One exchange of the request log. What it holds is masked: no token,
// password, secret or code in the clear.
struct RequestResponseLog {
    HttpRequest request;
    QDateTime time;
    std::optional<HttpReply> response;
    HeapOptional<HttpFailure> error;
    std::optional<qint64> delay;

    // Of the unmasked request: matching compares real values without keeping them. The hash is
    // kept only without a serial: a numbered request is matched by its number alone.
    quint64 serial = 0;
    QByteArray signatureHash;
    // Whether the request went to the token endpoint, read from its real address.
    bool tokenEndpoint = false;

    bool isPending() const { return !response && !error; }
    // The same request: by serial, or without one by value (URL, method, query parameters, body).
    bool isEqual(const RequestResponseLog& other) const {
        if (serial != 0 || other.serial != 0)
            return serial == other.serial;
        return signatureHash == other.signatureHash;
    }
};

// The log shares its entries with whoever shows them; a reply or a failure is recorded into the
// entry itself.
using LogEntry = std::shared_ptr<RequestResponseLog>;
using LogEntries = QList<LogEntry>;

} // namespace zanth
