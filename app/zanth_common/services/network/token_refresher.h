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
};

} // namespace zanth
