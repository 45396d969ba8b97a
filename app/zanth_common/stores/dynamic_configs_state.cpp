/*
 * Fetches the configuration through an injected loader, stores the reply in m_configs and lets
 * property bindings derive the other values from it. initialize() awaits a quiet load and then
 * starts the timer, whose ticks spawn the reporting reload. Both loads store the reply, pass the
 * crypto switch on and recompute the alert; the reload also posts failure events and closes the
 * no-connection page. Each load takes a lifetime guard before it suspends and checks it
 * afterwards, so a reply that arrives after dispose() changes nothing.
 */
#include "dynamic_configs_state.h"

#include "zanth_common/models/app_exceptions.h"
#include "zanth_common/services/event_bus.h"
#include "zanth_common/services/navigation/global_dispatching_observer.h"
#include "zanth_common/services/repositories/dynamic_configs_repository.h"
#include "zanth_common/services/settings/settings.h"
#include "zanth_common/stores/base/property_batch.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_common/stores/base/binding_storage.h"

#include <stdexcept>

namespace zanth {

namespace {

// Must equal the name the no-connection page is pushed under, or popNoConnectPage() leaves that
// page open.
const QString kNoConnectRoute = QStringLiteral("no_connect");

// Event for a reload that failed without being flagged as a lost connection, or that succeeded
// without data.
NoConfigsLoadedException noConfigsLoaded(ConnectionRetry retry) {
    NoConfigsLoadedException event;
    event.callback = std::move(retry);
    event.title = QStringLiteral("Не удалось загрузить конфигурацию сервисов");
    event.message = QStringLiteral("Проверьте подключение к сети и нажмите «Повторить»\n"
                                   "Если проблема сохраняется - попробуйте повторить позднее");
    event.buttonText = QStringLiteral("Повторить");
    return event;
}

// Null when the configuration, its desktop section or the messenger part is absent, so the
// bindings test one pointer. The result points into the configuration passed in and must not be
// kept after m_configs changes.
const MessengerOnly* messengerOnly(const std::optional<DynamicConfig>& configs) {
    if (!configs || !configs->desktop() || !configs->desktop()->messengerOnly)
        return nullptr;
    return &*configs->desktop()->messengerOnly;
}

} // namespace

// The lambdas hold repository and settings by reference, so both must outlive this object.
DynamicConfigsState::DynamicConfigsState(DynamicConfigsRepository& repository, Settings& settings,
                                         GlobalDispatchingObserver& navigator, QObject* parent)
    : DynamicConfigsState(
          [&repository](bool analyseError) { return repository.loadDynamicConfigs(analyseError); },
          [&settings] { return settings.version(); },
          [&settings](std::optional<bool> enabled) { settings.setCryptoProDynamicConfigsEnabled(enabled); },
          navigator, parent) {}

DynamicConfigsState::DynamicConfigsState(Loader loader, VersionSource version, CryptoSink crypto,
                                         GlobalDispatchingObserver& navigator, QObject* parent)
    : NetworkState(parent), m_loader(std::move(loader)), m_version(std::move(version)),
      m_crypto(std::move(crypto)), m_navigator(navigator) {
    reserveBindingStorage(this, m_configs, m_showAlert, m_isAlertOnScreen, m_isConfigsLoaded,
                          m_avalabilityConfig, m_newUserUrl, m_isCachingAvailable,
                          m_desktopMatrixSyncInterval, m_desktopLastUpdateVersion, m_desktopLastUpdateLink);
    // Tests the members, because the parameters were moved from in the initializer list.
    if (!m_loader || !m_version || !m_crypto)
        throw std::invalid_argument("DynamicConfigsState: a loader, a version source and a crypto sink "
                                    "are required");
    // Reading m_configs.value() inside a binding registers the dependency, so these values follow
    // each change of the configuration. Assigning to one of these properties directly would remove
    // its binding.
    m_isConfigsLoaded.setBinding([this] { return m_configs.value().has_value(); });
    m_avalabilityConfig.setBinding([this]() -> std::optional<AvalabilityConfig> {
        const auto& configs = m_configs.value();
        return configs ? configs->mobile().alert : std::nullopt;
    });
    m_newUserUrl.setBinding([this] {
        const auto& configs = m_configs.value();
        return configs ? configs->mobile().newUserUrl.value_or(QString()) : QString();
    });
    // Without a configuration caching counts as available, the same as the property's initial
    // value.
    m_isCachingAvailable.setBinding([this] {
        const auto& configs = m_configs.value();
        return configs ? configs->mobile().messengerCacheAvailable : true;
    });
    m_desktopMatrixSyncInterval.setBinding([this] {
        const MessengerOnly* section = messengerOnly(m_configs.value());
        const std::chrono::seconds interval = section ? section->syncInterval : std::chrono::seconds(1);
        // A configured 0 s becomes 1 s, 30 s stays 30 s, and a missing section gives 1 s.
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
    // Not a restart: a second initialize in the same run keeps its timer and its loads.
    (void)beginAction(m_lifetime);
    return startDynamicConfigsUpdateObserver();
}

QCoro::Task<void> DynamicConfigsState::dispose() {
    m_lifetime.end();
    // A reload still out never comes back to end its loading: the next one must not wait for it.
    setLoading(false);
    co_return;
}

QCoro::Task<void> DynamicConfigsState::startDynamicConfigsUpdateObserver() {
    // Taken after initialize() has begun the run, so a dispose during the load below is noticed
    // and no timer is left behind.
    const auto guard = m_lifetime.guard();
    auto loading = loadDynamicConfigs();
    co_await std::move(loading);
    // Two initialize calls may both wait for their loads here; the first to return starts the
    // timer and the other leaves it alone.
    if (!guard.alive() || m_updateTimer.isActive())
        co_return;
    m_updateTimer = m_lifetime.repeat(kUpdatePeriod, [this] { onTick(); });
}

// A tick that meets a reload in progress is dropped, not queued; the next one comes a full period
// later.
void DynamicConfigsState::onTick() {
    if (isLoading())
        return;
    spawn(this, reloadDynamicConfigs(), "DynamicConfigsState::reloadDynamicConfigs");
}

QCoro::Task<void> DynamicConfigsState::loadDynamicConfigs() {
    const auto guard = beginAction(m_lifetime);
    setShowAlert(false);
    auto loading = m_loader(false);
    LoadResult<DynamicConfig> result = co_await std::move(loading);
    if (!guard.alive())
        co_return;
    PropertyBatch batch;
    // A failure empties the configuration too, so the bindings return to their fallbacks and the
    // crypto sink receives nullopt.
    m_configs = result.isSuccess() ? result.data : std::nullopt;
    copyCryptoSwitch();
    setShowAlert();
}

QCoro::Task<void> DynamicConfigsState::reloadDynamicConfigs() {
    if (isLoading())
        co_return;
    const auto guard = beginAction(m_lifetime);
    {
        // The inner scope closes the batch before the co_await, so notifications are not held back
        // while the request is out.
        PropertyBatch batch;
        setShowAlert(false);
        // Readers see no configuration until the reply is in, and isConfigsLoaded is false
        // meanwhile.
        m_configs = std::nullopt;
        // This flag is what turns away a second reload and the timer's tick.
        setLoading(true);
    }
    auto loading = m_loader(true);
    LoadResult<DynamicConfig> result = co_await std::move(loading);
    if (!guard.alive())
        co_return;
    PropertyBatch batch;
    // Collected by the no-connection page: after a logout it must not reload into the next run.
    auto retry = [this, guard] {
        if (guard.alive())
            spawn(this, reloadDynamicConfigs(), "DynamicConfigsState::reloadDynamicConfigs");
    };
    // A success without data is treated as a failure. Either way m_configs stays empty from the
    // step above and the crypto sink is not called, so it keeps what it was last given.
    if (!result.isSuccess() || !result.data) {
        if (result.noConnection)
            EventBus::instance().post(NoInternetConnectionException::make(guard, retry));
        else
            EventBus::instance().post(noConfigsLoaded(ConnectionRetry(guard, retry)));
    } else {
        m_configs = result.data;
        copyCryptoSwitch();
        popNoConnectPage();
        setShowAlert();
    }
    setLoading(false);
}

// Three outcomes: true or false as configured, and nullopt when there is no configuration.
void DynamicConfigsState::copyCryptoSwitch() {
    const auto& configs = m_configs.value();
    m_crypto(configs ? std::optional<bool>(configs->mobile().isCryptoAvailable) : std::nullopt);
}

void DynamicConfigsState::popNoConnectPage() {
    // The name is compared first, so a reload that succeeds while another page is on top does not
    // close that page.
    if (m_navigator.lastRouteName() == kNoConnectRoute)
        m_navigator.pop();
}

// With an argument the value is stored as given; without one it is worked out from the alert's
// version range and the stored app version.
void DynamicConfigsState::setShowAlert(std::optional<bool> forseToValue) {
    if (forseToValue) {
        m_showAlert = *forseToValue;
        return;
    }
    // Read from the configuration itself: inside a batch the computed value may lag.
    const auto& configs = m_configs.value();
    const auto alert = configs ? configs->mobile().alert : std::nullopt;
    // An alert with neither bound is not shown at all, rather than shown for every version.
    if (!alert || (!alert->fromVersion && !alert->toVersion)) {
        m_showAlert = false;
        return;
    }
    // An unreadable stored version counts as the lowest one.
    const Version current = Version::parse(m_version()).value_or(Version());
    // Both bounds are inclusive and a missing one does not limit: with from 2.0 and to 3.0,
    // versions 2.0 and 3.0 show the alert and 3.1 does not; with only from 2.0, 3.1 shows it.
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
