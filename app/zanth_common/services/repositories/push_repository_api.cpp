#include "push_repository_api.h"

#include "zanth_common/models/dynamic_config.h"
#include "zanth_common/services/network/api_client.h"
#include "zanth_common/services/network/load_result_mixin.h"
#include "zanth_common/services/service_registry.h"

#include <QSysInfo>
#include <QUuid>

namespace zanth {

namespace {

ApiClient& pushApi() {
    return ServiceRegistry::instance().get<ApiClient>();
}

} // namespace

PushRepositoryApi::PushRepositoryApi(ConfigSource configs) : m_configs(std::move(configs)) {}

QString PushRepositoryApi::url() const {
    return pushApi().backendUrl() + QStringLiteral("/notifier-service/rest/notification/send/synchronized");
}

QCoro::Task<LoadResult<bool>> PushRepositoryApi::send(QString upn, boost::json::object content) {
    return sendByNordwell(std::move(upn), std::move(content));
}

QCoro::Task<LoadResult<bool>> PushRepositoryApi::sendByNordwell(QString upn, boost::json::object content) {
    boost::json::object meta;
    meta["uuid"] = json::fromQString(QUuid::createUuid().toString(QUuid::WithoutBraces));
    meta["content"] = json::fromQString(json::serialize(content));
    boost::json::object body;
    body["receivers"] = boost::json::array{
        boost::json::object{{"receiverIdentifier", json::fromQString(upn)}, {"receiverType", "USER"}}};
    body["provider"] = "PUSH";
    body["silentPush"] = true;
    body["meta"] = std::move(meta);

    QString appId = QStringLiteral("appId");
    QString systemId = QStringLiteral("systemId");
    const DynamicConfig* config = m_configs ? m_configs() : nullptr;
    if (config && config->mobile().apps.notificationService) {
        const BaseMobileApp& app = *config->mobile().apps.notificationService;
        if (!app.appId.isEmpty())
            appId = app.appId;
        if (!app.systemId.isEmpty())
            systemId = app.systemId;
    }
    RequestOptions options;
    options.headers.append({QStringLiteral("App-Id"), appId});
    options.headers.append({QStringLiteral("System-Id"), systemId});

    const QString target = url();
    return loadResult<bool, BaseResponse>(
        QStringLiteral("Не удалось отправить уведомление"),
        [](const boost::json::value* json) { return BaseResponse::fromJson(json); },
        [target, body = std::move(body), options = std::move(options)]() {
            return pushApi().post(target, body, options);
        },
        [](const BaseResponse&) { return LoadResult<bool>::success(true); },
        QStringLiteral("Отправка уведомления"));
}

std::optional<QString> PushRepositoryApi::getDeviceId() {
    const QString name = QSysInfo::machineHostName();
    if (name.isEmpty())
        return std::nullopt;
    return name;
}

} // namespace zanth
