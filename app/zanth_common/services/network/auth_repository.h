#pragma once

#include "token_refresher.h"
#include "zanth_common/models/base_response.h"
#include "zanth_common/models/load_result.h"
#include "zanth_common/utils/completer.h"

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

namespace zanth {

class AuthClient;
class Settings;
class UserErrors;

// The two token requests: the password grant of sign-in (with an optional
// one-time code) and the single-flight refresh of the access token.
class AuthRepository : public TokenRefresher {
public:
    AuthRepository(AuthClient& client, Settings& settings, const UserErrors& userErrors);

    // The path of the token endpoint below the back-end address.
    QString urlPath() const;
    QString tokenUrl() const;
    QString scope() const;

    QCoro::Task<LoadResult<Auth2Factor>> login(QString username, QString password,
                                               std::optional<QString> authCode = {});
    QCoro::Task<LoadResult<bool>> relogin(QString from = {}) override;

    // The sign-in form's hint for the chosen login domain; set by the sign-in store.
    std::function<QString()> domainErrorDetails;

private:
    // One running refresh and, once it ended, what its waiters learn of it.
    struct Flight {
        Completer signal;
        std::optional<LoadResult<bool>> outcome;
        void finish(const LoadResult<bool>& result);
    };

    AuthClient& client() { return m_client; }

    AuthClient& m_client;
    Settings& m_settings;
    const UserErrors& m_userErrors;
    std::shared_ptr<Flight> m_refresh;
};

} // namespace zanth
