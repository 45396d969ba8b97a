#include "dynamic_configs_repository.h"

#include "zanth_common/services/network/api_client.h"
#include "zanth_common/services/network/load_result_mixin.h"
#include "zanth_common/services/service_registry.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcConfig, "lumo.config")

namespace zanth {

namespace {

ApiClient& configsApi() {
    return ServiceRegistry::instance().get<ApiClient>();
}

// The shape both loads share: what a failure of the request, the reader or
// anything else becomes.
template <typename Result>
Result loadFailure(const QString& prefix, const std::exception_ptr& thrown, bool analyseError,
                   bool logHttpFailure) {
    try {
        std::rethrow_exception(thrown);
    } catch (const HttpClientException& e) {
        const HttpFailure& failure = e.failure();
        if (logHttpFailure)
            qCDebug(lcConfig).noquote() << failure.toString();
        const auto requestId = headers::find(failure.request.headers, QStringLiteral("x-request-id"));
        if (analyseError)
            return Result::failure(prefix + QLatin1Char('\n') + fetchExceptionDetails(failure), requestId,
                                   failure.isSocketFailure());
        return Result::failure(prefix + QLatin1Char('\n') + failure.toString(), requestId, false);
    } catch (const std::exception& e) {
        const QString text = QString::fromUtf8(e.what());
        CrashReporter::instance().captureException(text);
        return Result::failure(prefix + QLatin1Char('\n') + text);
    }
}

} // namespace

DynamicConfigsRepository::DynamicConfigsRepository() : m_api(configsApi()) {}

QString DynamicConfigsRepository::url() const {
    return m_api.backendUrl() + QStringLiteral("/lumo-user-params/api/v1/common");
}

QString DynamicConfigsRepository::baseUrl() const {
    return m_api.backendUrl() + QStringLiteral("/portal-config/rest");
}

QString DynamicConfigsRepository::userErrorsUrl() const {
    return baseUrl() + QStringLiteral("/errors/getErrorFile/MOBILE");
}

QCoro::Task<LoadResult<DynamicConfig>> DynamicConfigsRepository::loadDynamicConfigs(bool analyseError) {
    static const QString prefix = QStringLiteral("Ошибка загрузки динамических настроек сервера:");
    qCDebug(lcConfig).noquote() << "<<< Загружаем конфиг текущего стенда" << m_api.backendUrl();
    std::exception_ptr thrown;
    try {
        auto request = m_api.get(url(), {}, {}, false);
        const HttpReply reply = co_await std::move(request);
        if (!reply.json || !reply.json->is_object())
            throw json::ReadError("the configuration is not a JSON object");
        co_return LoadResult<DynamicConfig>::success(DynamicConfig::fromJson(reply.json->get_object()));
    } catch (...) {
        thrown = std::current_exception();
    }
    co_return loadFailure<LoadResult<DynamicConfig>>(prefix, thrown, analyseError, true);
}

QCoro::Task<ListLoadResult<ErrorMessage>> DynamicConfigsRepository::loadErrorsList(bool analyseError) {
    static const QString prefix = QStringLiteral("Ошибка загрузки списка ошибок");
    qCDebug(lcConfig).noquote() << "<<< Загружаем список ошибок текущего стенда" << m_api.backendUrl();
    std::exception_ptr thrown;
    try {
        auto request = m_api.get(userErrorsUrl(), {}, {}, false);
        const HttpReply reply = co_await std::move(request);
        if (!reply.json || !reply.json->is_array())
            throw json::ReadError("the error file is not a JSON array");
        co_return ListLoadResult<ErrorMessage>::success(
            ErrorMessages::encodeJsonErrorsString(reply.json->get_array()));
    } catch (...) {
        thrown = std::current_exception();
    }
    co_return loadFailure<ListLoadResult<ErrorMessage>>(prefix, thrown, analyseError, false);
}

QString UserSettingsRepository::baseUrl() const {
    return configsApi().backendUrl() + QStringLiteral("/lumo-user-params/api/v1");
}

QString UserSettingsRepository::searchUrl() const {
    return baseUrl() + QStringLiteral("/search");
}

QString UserSettingsRepository::saveUrl() const {
    return baseUrl() + QStringLiteral("/save");
}

// Both return the runner's task instead of awaiting it here: lambdas inside a
// co_await operand are destroyed twice by g++ 12.
QCoro::Task<LoadResult<UsersSettingsGroups>> UserSettingsRepository::loadSettings() {
    const QString url = searchUrl();
    return loadResult<UsersSettingsGroups, UsersSettingsGroupsResponse>(
        QStringLiteral("Не удалось загрузить ваши настройки с сервера"),
        [](const boost::json::value* json) { return UsersSettingsGroupsResponse::fromJson(json); },
        [url]() { return configsApi().post(url, boost::json::object()); },
        [](const UsersSettingsGroupsResponse& response) {
            LoadResult<UsersSettingsGroups> result;
            result.data = response.data;
            return result;
        },
        QStringLiteral("Загрузка пользовательских настроек сервера"));
}

QCoro::Task<LoadResult<bool>> UserSettingsRepository::changeUserSetting(QString group, QString key,
                                                                        boost::json::value value) {
    boost::json::object params;
    params[json::fromQString(key)] = std::move(value);
    boost::json::object body{{"serviceName", "mobile-app"},
                             {"paramGroup", json::fromQString(group)},
                             {"params", std::move(params)}};
    const QString url = saveUrl();
    return loadResult<bool, BaseResponse>(
        QStringLiteral("Не удалось сохранить ваши настройки"),
        [](const boost::json::value* json) { return BaseResponse::fromJson(json); },
        [url, body = std::move(body)]() { return configsApi().patch(url, body); },
        [](const BaseResponse&) { return LoadResult<bool>::success(true); },
        QStringLiteral("Обновление одного параметра в группе"));
}

} // namespace zanth
