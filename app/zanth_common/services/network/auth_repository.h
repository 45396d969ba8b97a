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
    bool isRefreshUnavailable() const override;

    // Milliseconds of a monotonic clock; the refresh's back-off reads it.
    using Clock = std::function<qint64()>;
    void setClock(Clock clock) { m_nowMs = std::move(clock); }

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
    // What a refresh comes to while the back-off lasts; none once a refresh may go out.
    std::optional<LoadResult<bool>> heldBack() const;
    void unavailable(const LoadResult<bool>& result);

    AuthClient& m_client;
    Settings& m_settings;
    const UserErrors& m_userErrors;
    std::shared_ptr<Flight> m_refresh;
    Clock m_nowMs;
    // Refreshes in a row that found the token endpoint unavailable, and when the next may go.
    int m_unavailableInARow = 0;
    qint64 m_retryAtMs = 0;
    std::optional<LoadResult<bool>> m_unavailableResult;
};

} // namespace zanth
