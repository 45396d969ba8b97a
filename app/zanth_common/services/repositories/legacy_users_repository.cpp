#include "legacy_users_repository.h"

#include "zanth_common/services/network/api_client.h"
#include "zanth_common/services/network/load_result_mixin.h"
#include "zanth_common/services/service_registry.h"

namespace zanth {

namespace {

ApiClient& legacyUsersApi() {
    return ServiceRegistry::instance().get<ApiClient>();
}

} // namespace

LegacyUsersRepository::LegacyUsersRepository(ConfigSource configs) : m_configs(std::move(configs)) {}

QString LegacyUsersRepository::orgStructurePath() {
    static const QByteArray encoded = QByteArrayLiteral("dGFybnZpay1vcmctc3RydWN0dXJl");
    return QString::fromUtf8(QByteArray::fromBase64(encoded));
}

QString LegacyUsersRepository::orgStructureBaseUrl() const {
    return legacyUsersApi().backendUrl() + QLatin1Char('/') + orgStructurePath() +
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
    ConfigSource configs = m_configs;
    return loadResult<ZanthUser, UserResponse>(
        QStringLiteral("Не удалось загрузить данные текущего пользователя"),
        [](const boost::json::value* json) { return UserResponse::fromJson(json); },
        [url, configs]() {
            RequestOptions options;
            options.headers = LegacyUsersRepository(configs).appIdHeader();
            return legacyUsersApi().get(url, options, QueryParameters());
        },
        [](const UserResponse& response) {
            LoadResult<ZanthUser> result;
            result.data = response.data;
            return result;
        },
        QStringLiteral("Загрузка данных о текущем пользователе"));
}

} // namespace zanth
