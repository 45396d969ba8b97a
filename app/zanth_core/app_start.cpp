/*
 * Carries the program from opening the settings to the root screen, and takes it down again at
 * quit. Both start functions set the stores before they ask for the Settings, then fill the
 * registry through CompositionRoot and tie a flush of the secure-store writes to aboutToQuit. In
 * appRunner the order of the steps matters, and a failed step is reported without stopping the
 * later ones. At quit a nested event loop gives the asynchronous writes the chance to finish.
 */
#include "app_start.h"

#include "notifications/notification_manager.h"
#include "notifications/notification_registrations.h"

#include "composition_root.h"
#include "debug_print.h"
#include "zanth_common/services/common_registrations.h"
#include "zanth_common/services/crash_reports/crash_reporter.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/services/settings/backends.h"
#include "zanth_common/services/version/upgrade_actions.h"
#include "zanth_common/stores/desktop/desktop_update_state.h"
#include "zanth_common/stores/dynamic_configs_state.h"
#include "zanth_common/utils/async/spawn.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QLoggingCategory>
#include <QPointer>
#include <QTimer>

#include <memory>

Q_LOGGING_CATEGORY(lcStart, "lumo.start")

namespace zanth {

namespace {

// Shared by the waiting function and the flushing coroutine, whichever ends last. The loop pointer
// is set only while the nested loop can be quit.
struct FlushWait {
    bool done = false;
    QEventLoop* loop = nullptr;
};

// Holds only what outlives the wait: it may end after the wait gave up.
QCoro::Task<void> flushInto(Settings* settings, std::shared_ptr<FlushWait> wait) {
    auto flushing = settings->flushSecureWrites();
    co_await std::move(flushing);
    // Set before quit, because the waiter reads it after the loop returns to tell a finished flush
    // from a timeout.
    wait->done = true;
    if (wait->loop)
        wait->loop->quit();
}

// Once per settings object; the connection ends with it.
void flushAtExit(Settings& settings) {
    // A QPointer becomes null when its settings object dies, so a new object is connected even if
    // it gets the same address.
    static QPointer<Settings> connected;
    if (connected == &settings || !QCoreApplication::instance())
        return;
    connected = &settings;
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, &settings,
                     [&settings] { flushSecureWritesBeforeExit(settings); });
}

} // namespace

bool flushSecureWritesBeforeExit(Settings& settings, int timeoutMs) {
    const auto wait = std::make_shared<FlushWait>();
    auto flushing = flushInto(&settings, wait);
    // With nothing to wait for, the flush can finish within the call above, and then no loop is
    // started.
    if (!wait->done) {
        QEventLoop loop;
        wait->loop = &loop;
        // The loop is the timer's receiver, so a flush that ends early takes the timeout away
        // together with the loop.
        QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
        loop.exec();
        // The loop is about to be destroyed, while a flush that timed out may still finish later
        // and must not call quit on it.
        wait->loop = nullptr;
    }
    if (!wait->done)
        qCWarning(lcStart) << "the program ends with secure-store writes still pending after" << timeoutMs
                           << "ms";
    return wait->done;
}

void tearDownAtQuit(ServiceRegistry& registry, QPointer<QWidget> root) {
    if (auto* settings = registry.find<Settings>())
        flushSecureWritesBeforeExit(*settings);
    // Deleted directly and not through deleteLater, so the pages are gone before the registry is
    // emptied. If the root has already gone, the pointer is null and delete does nothing.
    delete root.data();
    registry.reset();
    // What the stores handed to deleteLater goes now, while the application still exists.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void installQuitTeardown(ServiceRegistry& registry, QPointer<QWidget> root) {
    static bool installed = false;
    auto* app = QCoreApplication::instance();
    // The flag is set only once an application object exists, so a call made too early can be
    // repeated. The registry is captured by reference and has to live until aboutToQuit.
    if (installed || !app)
        return;
    installed = true;
    QObject::connect(app, &QCoreApplication::aboutToQuit, app,
                     [&registry, root] { tearDownAtQuit(registry, root); });
}

bool clearUnknownBackend(Settings& settings) {
    const std::optional<QUrl> stored = settings.backendUri();
    if (!stored)
        return false;
    // Both sides are compared in normalized form, so a mere difference in spelling that
    // normalizing removes does not clear the address. One that cannot be normalized is cleared
    // like an unknown one.
    const std::optional<QUrl> normalized = normalizeBackendUri(*stored);
    if (normalized) {
        const QString text = normalized->toString();
        for (const Backends backend : BackendsName::values()) {
            const std::optional<QUrl> known = normalizeBackendUri(BackendsName::fullUrl(backend));
            if (known && known->toString() == text)
                return false;
        }
    }
    qCInfo(lcStart) << "the stored back-end address is none of the known back ends: cleared";
    settings.setBackendUri(std::nullopt);
    return true;
}

namespace {

// Must be called from inside a catch block: the bare throw rethrows the exception being handled to
// get at its text, and with none in flight it would end the program.
void reportStep(const char* step) {
    QString text;
    try {
        throw;
    } catch (const std::exception& e) {
        text = QString::fromUtf8(e.what());
    } catch (...) {
        text = QStringLiteral("an exception of a type other than std::exception");
    }
    qCWarning(lcStart).noquote() << "the start-up step" << step << "failed:" << text;
    CrashReporter::instance().captureException(QStringLiteral("start-up: ") + QLatin1String(step) +
                                               QStringLiteral(": ") + text);
}

// For synchronous steps only. An exception of an awaited task comes out at co_await, so those
// steps in appRunner have their own try blocks.
template <typename Step> void runStep(const char* name, Step step) {
    try {
        step();
    } catch (...) {
        reportStep(name);
    }
}

} // namespace

QCoro::Task<void> appRunner(ServiceRegistry& registry, SettingsStores stores, std::function<void()> showRoot,
                            engine::Engine* engine) {
    installThrottledDebugOutput();
    CompositionRoot root;
    root.engine = engine;
    Settings* settings = nullptr;
    try {
        Settings::setStores(std::move(stores));
        auto opening = Settings::getOrRegister(registry);
        settings = co_await std::move(opening);
    } catch (...) {
        // The pointer stays null after this, so everything that needs settings is skipped and only
        // the root screen step runs.
        reportStep("settings");
    }
    if (settings) {
        // Done before the services are composed, so they cannot pick up an address that is about
        // to be cleared.
        runStep("back-end address", [settings] { clearUnknownBackend(*settings); });
        runStep("services", [&] { root.composeServices(registry); });
        flushAtExit(*settings);
        if (settings->app() == App::zanth && registry.isRegistered<DynamicConfigsState>()) {
            // The first page never waits for the back end: the configuration applies when it
            // arrives (the availability notice, the switches, the sync interval follow it). Only
            // upgrade actions that read it wait for it.
            const auto* upgrades = registry.find<UpgradeActionSteps>();
            if (upgrades && upgradeActionsReadRemoteConfiguration(*settings, *upgrades)) {
                try {
                    auto loading = registry.get<DynamicConfigsState>().initialize();
                    co_await std::move(loading);
                } catch (...) {
                    reportStep("remote configuration");
                }
            } else {
                auto* configs = &registry.get<DynamicConfigsState>();
                // The start goes on at once, so the steps below must not count on a loaded
                // configuration.
                spawn(configs, [configs] { return configs->initialize(); }, "DynamicConfigsState::initialize");
            }
        }
        // Upgrade actions finish before the feature stores are composed, so a store that reads a
        // setting when it is built finds the upgraded value.
        if (auto* upgrades = registry.find<UpgradeActionSteps>()) {
            try {
                auto upgrading = executeUpgradeActions(*settings, *upgrades);
                co_await std::move(upgrading);
            } catch (...) {
                reportStep("upgrade actions");
            }
        }
        runStep("feature stores", [&] { root.composeFeatureStores(registry); });
        runStep("entry statistic", [&] { initializeCommonStores(registry); });
        if (registry.isRegistered<NotificationManager>()) {
            try {
                auto notifying = initializeNotifications(registry);
                co_await std::move(notifying);
            } catch (...) {
                reportStep("notifications");
            }
        }
        if (registry.isRegistered<WindowsUpdateState>()) {
            try {
                auto cleaning = registry.get<WindowsUpdateState>().initialize();
                co_await std::move(cleaning);
            } catch (...) {
                reportStep("update folder");
            }
        }
    }
    // Outside the settings block, so it is reached on each path, including a failed opening.
    runStep("root screen", [&] {
        if (showRoot)
            showRoot();
    });
}

QCoro::Task<bool> openAndCompose(SettingsStores stores, engine::Engine* engine) {
    // The try covers composing too, so a std::exception thrown there also gives false.
    try {
        Settings::setStores(std::move(stores));
        auto opening = Settings::getOrRegister(ServiceRegistry::instance());
        Settings* settings = co_await std::move(opening);
        CompositionRoot root;
        root.engine = engine;
        root.compose(ServiceRegistry::instance());
        flushAtExit(*settings);
        co_return true;
    } catch (const std::exception& e) {
        qCWarning(lcStart) << "the settings cannot be opened:" << e.what();
        co_return false;
    }
}

} // namespace zanth
