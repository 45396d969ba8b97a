#pragma once

#include "zanth_common/models/base_response.h"
#include "zanth_common/models/load_result.h"
#include "zanth_common/utils/completer.h"

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

namespace zanth {

class AuthClient;

// The two token requests: the password grant of sign-in (with an optional
// one-time code) and the single-flight refresh of the access token.
class AuthRepository {
public:
    AuthRepository();

    // The path of the token endpoint below the back-end address.
    static QString urlPath();
    static QString tokenUrl();
    static QString scope();

    QCoro::Task<LoadResult<Auth2Factor>> login(QString username, QString password,
                                               std::optional<QString> authCode = {});
    QCoro::Task<LoadResult<bool>> relogin(QString from = {});

    // The sign-in form's hint for the chosen login domain; set by the sign-in store.
    std::function<QString()> domainErrorDetails;

private:
    // One running refresh and, once it ended, what its waiters learn of it.
    struct Flight {
        Completer signal;
        std::optional<LoadResult<bool>> outcome;
        void finish(const LoadResult<bool>& result);
    };

    AuthClient& client();
    std::shared_ptr<Flight> m_refresh;
};

} // namespace zanth
