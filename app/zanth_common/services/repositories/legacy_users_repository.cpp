#include "legacy_users_repository.h"

#include "zanth_common/services/network/api_client.h"
#include "zanth_common/services/network/load_result_mixin.h"

namespace zanth {

LegacyUsersRepository::LegacyUsersRepository(ApiClient& api, const UserErrors& userErrors,
                                             ConfigSource configs)
    : m_api(&api), m_userErrors(&userErrors), m_configs(std::move(configs)) {}

QString LegacyUsersRepository::orgStructurePath() {
    static const QByteArray encoded = QByteArrayLiteral("dGFybnZpay1vcmctc3RydWN0dXJl");
    return QString::fromUtf8(QByteArray::fromBase64(encoded));
}

QString LegacyUsersRepository::orgStructureBaseUrl() const {
    return m_api->backendUrl() + QLatin1Char('/') + orgStructurePath() +
           QStringLiteral("/rest/org-structure");
}

HeaderList LegacyUsersRepository::appIdHeader() const {
    // Empty, not null: a null value would drop the header from the request.
    QString appId = QStringLiteral("");
    QString systemId = QStringLiteral("");
    if (m_configs) {
        if (const auto config = m_configs()) {
            if (const auto& app = config->mobile().apps.orgstructure) {
                appId += app->appId;
                systemId += app->systemId;
            }
        }
    }
    return {{QStringLiteral("App-Id"), appId}, {QStringLiteral("System-Id"), systemId}};
}

// Returns the runner's task instead of awaiting it: lambdas inside a co_await operand are
// destroyed twice by g++ 12.
QCoro::Task<LoadResult<ZanthUser>> LegacyUsersRepository::loadCurrentUser() {
    const QString url = orgStructureBaseUrl() + QStringLiteral("/employee");
    const LegacyUsersRepository copy = *this;
    return loadResult<ZanthUser, UserResponse>(
        *m_userErrors, QStringLiteral("Не удалось загрузить данные текущего пользователя"),
        [](const boost::json::value* json) { return UserResponse::fromJson(json); },
        [url, copy]() {
            RequestOptions options;
            options.headers = copy.appIdHeader();
            return copy.m_api->get(url, options, QueryParameters());
        },
        [](const UserResponse& response) {
            LoadResult<ZanthUser> result;
            result.data = response.data;
            return result;
        },
        QStringLiteral("Загрузка данных о текущем пользователе"));
}

} // namespace zanth
