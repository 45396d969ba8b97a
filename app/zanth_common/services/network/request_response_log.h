#pragma once

#include "http_types.h"

#include <QByteArray>
#include <QDateTime>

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

    // Of the unmasked request: matching compares real values without keeping them.
    quint64 serial = 0;
    QByteArray signatureHash;

    bool isPending() const { return !response && !error; }
    bool operator==(const RequestResponseLog& other) const { return signatureHash == other.signatureHash; }
};

} // namespace zanth
