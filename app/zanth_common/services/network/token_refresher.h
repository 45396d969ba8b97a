#pragma once

#include "zanth_common/models/load_result.h"

#include <QCoroTask>
#include <QString>

namespace zanth {

// Renews the access token for the HTTP clients; AuthRepository is the program's one. It is made
// after the clients (it reads the error texts, which load through the REST client), so the
// composition root attaches it to them afterwards.
class TokenRefresher {
public:
    virtual ~TokenRefresher() = default;
    virtual QCoro::Task<LoadResult<bool>> relogin(QString from = {}) = 0;
    // The last refresh got no answer about the token (a server error, no connection, a time-out)
    // and the next one waits: a call then fails as the server's trouble, not as a stale token.
    virtual bool isRefreshUnavailable() const { return false; }
};

} // namespace zanth
