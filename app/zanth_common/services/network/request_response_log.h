#pragma once

#include "http_types.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>

#include <memory>
#include <optional>

namespace zanth {

// One exchange of the request log. What it holds is masked: no token,
// password, secret or code in the clear.
struct RequestResponseLog {
    HttpRequest request;
    QDateTime time;
    std::optional<HttpReply> response;
    std::optional<HttpFailure> error;
    std::optional<qint64> delay;

    // Of the unmasked request: matching compares real values without keeping them. The hash is
    // kept only without a serial: a numbered request is matched by its number alone.
    quint64 serial = 0;
    QByteArray signatureHash;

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
