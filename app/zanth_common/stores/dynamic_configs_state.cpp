#include "dynamic_configs_state.h"

#include "zanth_common/models/app_exceptions.h"
#include "zanth_common/services/event_bus.h"
#include "zanth_common/services/navigation/global_dispatching_observer.h"
#include "zanth_common/services/repositories/dynamic_configs_repository.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/services/settings/settings.h"
#include "zanth_common/stores/base/property_batch.h"

#include <QPointer>

namespace zanth {

namespace {

const QString kNoConnectRoute = QStringLiteral("no_connect");

NoConfigsLoadedException noConfigsLoaded(std::function<void()> retry) {
    NoConfigsLoadedException event;
    event.callback = std::move(retry);
    event.title = QStringLiteral("Не удалось загрузить конфигурацию сервисов");
    event.message = QStringLiteral("Проверьте подключение к сети и нажмите «Повторить»\n"
                                   "Если проблема сохраняется - попробуйте повторить позднее");
    event.buttonText = QStringLiteral("Повторить");
    return event;
}

QCoro::Task<LoadResult<DynamicConfig>> loadFromRegistry(bool analyseError) {
    auto* repository = ServiceRegistry::instance().find<DynamicConfigsRepository>();
    if (!repository) {
        LoadResult<DynamicConfig> missing;
        missing.error = QStringLiteral("the configuration repository is not registered");
        co_return missing;
    }
    auto loading = repository->loadDynamicConfigs(analyseError);
    co_return co_await std::move(loading);
}

QString versionFromSettings() {
    const auto* settings = ServiceRegistry::instance().find<Settings>();
    return settings ? settings->version() : QString();
}

void cryptoToSettings(std::optional<bool> enabled) {
    if (auto* settings = ServiceRegistry::instance().find<Settings>())
        settings->setCryptoProDynamicConfigsEnabled(enabled);
}

const MessengerOnly* messengerOnly(const std::optional<DynamicConfig>& configs) {
    if (!configs || !configs->desktop() || !configs->desktop()->messengerOnly)
        return nullptr;
    return &*configs->desktop()->messengerOnly;
}

} // namespace

DynamicConfigsState::DynamicConfigsState(Loader loader, VersionSource version, CryptoSink crypto,
                                         QObject* parent)
    : NetworkState(parent), m_loader(loader ? std::move(loader) : Loader(&loadFromRegistry)),
      m_version(version ? std::move(version) : VersionSource(&versionFromSettings)),
      m_crypto(crypto ? std::move(crypto) : CryptoSink(&cryptoToSettings)) {
    m_isConfigsLoaded.setBinding([this] { return m_configs.value().has_value(); });
    m_avalabilityConfig.setBinding([this]() -> std::optional<AvalabilityConfig> {
        const auto& configs = m_configs.value();
        return configs ? configs->mobile().alert : std::nullopt;
    });
    m_newUserUrl.setBinding([this] {
        const auto& configs = m_configs.value();
        return configs ? configs->mobile().newUserUrl.value_or(QString()) : QString();
    });
    m_isCachingAvailable.setBinding([this] {
        const auto& configs = m_configs.value();
        return configs ? configs->mobile().messengerCacheAvailable : true;
    });
    m_desktopMatrixSyncInterval.setBinding([this] {
        const MessengerOnly* section = messengerOnly(m_configs.value());
        const std::chrono::seconds interval = section ? section->syncInterval : std::chrono::seconds(1);
        return std::max(interval, std::chrono::seconds(1));
    });
    m_desktopLastUpdateVersion.setBinding([this]() -> std::optional<Version> {
        const MessengerOnly* section = messengerOnly(m_configs.value());
        return section && section->update ? section->update->version : std::nullopt;
    });
    m_desktopLastUpdateLink.setBinding([this]() -> std::optional<QString> {
        const MessengerOnly* section = messengerOnly(m_configs.value());
        return section && section->update ? section->update->link : std::nullopt;
    });
}

DynamicConfigsState::~DynamicConfigsState() = default;

QCoro::Task<void> DynamicConfigsState::initialize() {
    return startDynamicConfigsUpdateObserver();
}

QCoro::Task<void> DynamicConfigsState::dispose() {
    ++m_disposeCount;
    m_updateTimer.reset();
    co_return;
}

QCoro::Task<void> DynamicConfigsState::startDynamicConfigsUpdateObserver() {
    QPointer<DynamicConfigsState> self(this);
    const int disposeCount = m_disposeCount;
    auto loading = loadDynamicConfigs();
    co_await std::move(loading);
    // A dispose during the first load (logout) leaves no timer behind it.
    if (!self || m_updateTimer || m_disposeCount != disposeCount)
        co_return;
    m_updateTimer = timers::periodic(kUpdatePeriod, [this] { onTick(); });
}

void DynamicConfigsState::onTick() {
    if (isLoading())
        return;
    reloadDynamicConfigs();
}

QCoro::Task<void> DynamicConfigsState::loadDynamicConfigs() {
    QPointer<DynamicConfigsState> self(this);
    setShowAlert(false);
    auto loading = m_loader(false);
    LoadResult<DynamicConfig> result = co_await std::move(loading);
    if (!self)
        co_return;
    PropertyBatch batch;
    m_configs = result.isSuccess() ? result.data : std::nullopt;
    copyCryptoSwitch();
    setShowAlert();
}

QCoro::Task<void> DynamicConfigsState::reloadDynamicConfigs() {
    if (isLoading())
        co_return;
    QPointer<DynamicConfigsState> self(this);
    {
        PropertyBatch batch;
        setShowAlert(false);
        m_configs = std::nullopt;
        setLoading(true);
    }
    auto loading = m_loader(true);
    LoadResult<DynamicConfig> result = co_await std::move(loading);
    if (!self)
        co_return;
    PropertyBatch batch;
    auto retry = [self] {
        if (self)
            self->reloadDynamicConfigs();
    };
    if (!result.isSuccess() || !result.data) {
        if (result.noConnection)
            EventBus::instance().post(NoInternetConnectionException::make(retry));
        else
            EventBus::instance().post(noConfigsLoaded(retry));
    } else {
        m_configs = result.data;
        copyCryptoSwitch();
        popNoConnectPage();
        setShowAlert();
    }
    setLoading(false);
}

void DynamicConfigsState::copyCryptoSwitch() {
    const auto& configs = m_configs.value();
    m_crypto(configs ? std::optional<bool>(configs->mobile().isCryptoAvailable) : std::nullopt);
}

void DynamicConfigsState::popNoConnectPage() {
    auto* observer = ServiceRegistry::instance().find<GlobalDispatchingObserver>();
    if (observer && observer->lastRouteName() == kNoConnectRoute)
        observer->pop();
}

void DynamicConfigsState::setShowAlert(std::optional<bool> forseToValue) {
    if (forseToValue) {
        m_showAlert = *forseToValue;
        return;
    }
    // Read from the configuration itself: inside a batch the computed value may lag.
    const auto& configs = m_configs.value();
    const auto alert = configs ? configs->mobile().alert : std::nullopt;
    if (!alert || (!alert->fromVersion && !alert->toVersion)) {
        m_showAlert = false;
        return;
    }
    // An unreadable stored version counts as the lowest one.
    const Version current = Version::parse(m_version()).value_or(Version());
    bool show = true;
    if (alert->fromVersion)
        show = show && !(current < *alert->fromVersion);
    if (alert->toVersion)
        show = show && !(*alert->toVersion < current);
    m_showAlert = show;
}

bool DynamicConfigsState::setAlertOnScreen(bool value) {
    m_isAlertOnScreen = value;
    return value;
}

} // namespace zanth
