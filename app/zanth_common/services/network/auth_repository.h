#pragma once

#include "token_refresher.h"
#include "zanth_common/models/base_response.h"
#include "zanth_common/models/load_result.h"
#include "zanth_common/utils/completer.h"

#include <QCoroTask>

#include <functional>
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
    AuthClient& client() { return m_client; }

    AuthClient& m_client;
    Settings& m_settings;
    const UserErrors& m_userErrors;
    std::optional<Completer> m_refresh;
};

} // namespace zanth
