/*
 * Keeps an optional configuration as the observable root value and publishes values derived from
 * it, with getters, bindables and change signals. The root changes through the two loads,
 * setConfigs() or its bindable, and the bindings made in the constructor follow by themselves. The
 * alert flag is no binding: setShowAlert() computes it, and the loads call that after storing a
 * reply. One lifetime ties the timer and the awaited loads to a run, which dispose() ends.
 */
#pragma once

#include "zanth_common/models/dynamic_config.h"
#include "zanth_common/models/load_result.h"
#include "zanth_common/models/version.h"
#include "zanth_common/stores/base/lifecycle.h"
#include "zanth_common/stores/base/network_state.h"
#include "zanth_common/utils/async/lifetime.h"

#include <QCoroTask>
#include <QProperty>

#include <chrono>
#include <functional>
#include <optional>

namespace zanth {

// Forward declarations are enough here, since the class takes and holds these types by reference.
class DynamicConfigsRepository;
class GlobalDispatchingObserver;
class Settings;

// The remote configuration of the current back end, loaded at start and every hour. A dispose
// (logout) stops the hourly reload and drops the reply of a load still out; a load started
// afterwards (the sign-in form's) works again.
class DynamicConfigsState : public NetworkState, public Initializable, public Disposable {
    Q_OBJECT
    Q_PROPERTY(bool showAlert READ showAlert NOTIFY showAlertChanged BINDABLE bindableShowAlert)
    Q_PROPERTY(bool isAlertOnScreen READ isAlertOnScreen NOTIFY isAlertOnScreenChanged BINDABLE
                   bindableIsAlertOnScreen)
    Q_PROPERTY(bool isConfigsLoaded READ isConfigsLoaded NOTIFY isConfigsLoadedChanged BINDABLE
                   bindableIsConfigsLoaded)
    Q_PROPERTY(QString newUserUrl READ newUserUrl NOTIFY newUserUrlChanged BINDABLE bindableNewUserUrl)
    Q_PROPERTY(bool isCachingAvailable READ isCachingAvailable NOTIFY isCachingAvailableChanged BINDABLE
                   bindableIsCachingAvailable)
public:
    // One hour, counted from the moment the timer starts, which is after the first load of the run
    // has returned.
    static constexpr std::chrono::seconds kUpdatePeriod{3600};

    // analyseError as the repository's loadDynamicConfigs takes it.
    using Loader = std::function<QCoro::Task<LoadResult<DynamicConfig>>(bool analyseError)>;
    // The stored app version, as the settings hold it.
    using VersionSource = std::function<QString()>;
    // Where the crypto switch of the configuration goes (the settings' switch by default).
    using CryptoSink = std::function<void(std::optional<bool>)>;

    // navigator: the root navigator's observer, whose no-connection page a successful reload closes.
    DynamicConfigsState(DynamicConfigsRepository& repository, Settings& settings,
                        GlobalDispatchingObserver& navigator, QObject* parent = nullptr);
    // The same over plain functions; each is required (std::invalid_argument otherwise).
    DynamicConfigsState(Loader loader, VersionSource version, CryptoSink crypto,
                        GlobalDispatchingObserver& navigator, QObject* parent = nullptr);
    ~DynamicConfigsState() override;

    // Finishes once the first load is answered, and finishes normally when that load failed too;
    // isConfigsLoaded() tells the two apart.
    QCoro::Task<void> initialize() override;
    // The configuration already stored stays readable after this; what stops is the timer and the
    // handling of replies still awaited.
    QCoro::Task<void> dispose() override;

    // The quiet load: no events, no loading flag.
    QCoro::Task<void> loadDynamicConfigs();
    // The reporting reload; one at a time.
    QCoro::Task<void> reloadDynamicConfigs();

    // setConfigs() does not call this, so after it the alert keeps its old value until a call
    // without an argument recomputes it.
    void setShowAlert(std::optional<bool> forseToValue = std::nullopt);
    bool setAlertOnScreen(bool value);

    // Refers to the property's own storage. A load replaces that value, so copy what is needed
    // before a co_await or a return to the event loop.
    const std::optional<DynamicConfig>& configs() const { return m_configs.value(); }
    // Gives write access to the root: a value set through it moves the derived properties just as
    // a load does.
    QBindable<std::optional<DynamicConfig>> bindableConfigs() { return &m_configs; }
    // For tests and the back-end settings page: a configuration already at hand.
    void setConfigs(std::optional<DynamicConfig> configs) { m_configs = std::move(configs); }

    // Tells whether the stored app version falls into the alert's range, as of the last
    // setShowAlert().
    bool showAlert() const { return m_showAlert; }
    QBindable<bool> bindableShowAlert() { return &m_showAlert; }
    // A plain flag set by setAlertOnScreen(); nothing in this class derives it from showAlert() or
    // clears it.
    bool isAlertOnScreen() const { return m_isAlertOnScreen; }
    QBindable<bool> bindableIsAlertOnScreen() { return &m_isAlertOnScreen; }

    // Also false while a reload is out, because the reload empties the configuration before it
    // asks.
    bool isConfigsLoaded() const { return m_isConfigsLoaded; }
    // For observing. Setting a value through the bindable of a derived property would replace the
    // binding that keeps it up to date.
    QBindable<bool> bindableIsConfigsLoaded() { return &m_isConfigsLoaded; }
    // The alert as configured, whatever the app version; showAlert() says whether it applies to
    // this one.
    std::optional<AvalabilityConfig> avalabilityConfig() const { return m_avalabilityConfig; }
    QBindable<std::optional<AvalabilityConfig>> bindableAvalabilityConfig() { return &m_avalabilityConfig; }
    // Empty both when there is no configuration and when the configuration has no such address.
    QString newUserUrl() const { return m_newUserUrl; }
    QBindable<QString> bindableNewUserUrl() { return &m_newUserUrl; }
    // True until a loaded configuration says otherwise, and true again whenever the configuration
    // is emptied.
    bool isCachingAvailable() const { return m_isCachingAvailable; }
    QBindable<bool> bindableIsCachingAvailable() { return &m_isCachingAvailable; }
    // At least one second, whatever the configuration holds.
    std::chrono::seconds desktopMatrixSyncInterval() const { return m_desktopMatrixSyncInterval; }
    QBindable<std::chrono::seconds> bindableDesktopMatrixSyncInterval() {
        return &m_desktopMatrixSyncInterval;
    }
    // Version and link are separate optionals: an update section may carry one without the other,
    // so test both.
    std::optional<Version> desktopLastUpdateVersion() const { return m_desktopLastUpdateVersion; }
    QBindable<std::optional<Version>> bindableDesktopLastUpdateVersion() {
        return &m_desktopLastUpdateVersion;
    }
    std::optional<QString> desktopLastUpdateLink() const { return m_desktopLastUpdateLink; }
    QBindable<std::optional<QString>> bindableDesktopLastUpdateLink() { return &m_desktopLastUpdateLink; }

    // False during the first load of a run, since the timer starts after it.
    bool hasUpdateTimer() const { return m_updateTimer.isActive(); }

Q_SIGNALS:
    // Emitted by the bindable properties below when their value changes; no method here emits them
    // by hand.
    void configsChanged();
    void showAlertChanged();
    void isAlertOnScreenChanged();
    void isConfigsLoadedChanged();
    void avalabilityConfigChanged();
    void newUserUrlChanged();
    void isCachingAvailableChanged();
    void desktopMatrixSyncIntervalChanged();
    void desktopLastUpdateVersionChanged();
    void desktopLastUpdateLinkChanged();

private:
    // Takes its guard straight from m_lifetime, so the run must have begun before the call, as
    // initialize() sees to.
    QCoro::Task<void> startDynamicConfigsUpdateObserver();
    void onTick();
    void copyCryptoSwitch();
    void popNoConnectPage();

    // The constructor rejects empty functions, so these three are called without a test.
    Loader m_loader;
    VersionSource m_version;
    CryptoSink m_crypto;
    // Not owned; it must outlive this object.
    GlobalDispatchingObserver& m_navigator;
    // Its isActive() is the check that keeps a run from getting a second timer.
    Lifetime::TimerHandle m_updateTimer;

    // The source the bindings read. m_showAlert and m_isAlertOnScreen do not follow it.
    Q_OBJECT_BINDABLE_PROPERTY(DynamicConfigsState, std::optional<DynamicConfig>, m_configs,
                               &DynamicConfigsState::configsChanged)
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(DynamicConfigsState, bool, m_showAlert, false,
                                         &DynamicConfigsState::showAlertChanged)
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(DynamicConfigsState, bool, m_isAlertOnScreen, false,
                                         &DynamicConfigsState::isAlertOnScreenChanged)
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(DynamicConfigsState, bool, m_isConfigsLoaded, false,
                                         &DynamicConfigsState::isConfigsLoadedChanged)
    Q_OBJECT_BINDABLE_PROPERTY(DynamicConfigsState, std::optional<AvalabilityConfig>, m_avalabilityConfig,
                               &DynamicConfigsState::avalabilityConfigChanged)
    Q_OBJECT_BINDABLE_PROPERTY(DynamicConfigsState, QString, m_newUserUrl,
                               &DynamicConfigsState::newUserUrlChanged)
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(DynamicConfigsState, bool, m_isCachingAvailable, true,
                                         &DynamicConfigsState::isCachingAvailableChanged)
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(DynamicConfigsState, std::chrono::seconds,
                                         m_desktopMatrixSyncInterval, std::chrono::seconds(1),
                                         &DynamicConfigsState::desktopMatrixSyncIntervalChanged)
    Q_OBJECT_BINDABLE_PROPERTY(DynamicConfigsState, std::optional<Version>, m_desktopLastUpdateVersion,
                               &DynamicConfigsState::desktopLastUpdateVersionChanged)
    Q_OBJECT_BINDABLE_PROPERTY(DynamicConfigsState, std::optional<QString>, m_desktopLastUpdateLink,
                               &DynamicConfigsState::desktopLastUpdateLinkChanged)

    Lifetime m_lifetime;
};

} // namespace zanth
