#include "app_start.h"

#include "composition_root.h"
#include "zanth_common/services/service_registry.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QLoggingCategory>
#include <QPointer>
#include <QTimer>

#include <memory>

Q_LOGGING_CATEGORY(lcStart, "lumo.start")

namespace zanth {

namespace {

struct FlushWait {
    bool done = false;
    QEventLoop* loop = nullptr;
};

// Holds only what outlives the wait: it may end after the wait gave up.
QCoro::Task<void> flushInto(Settings* settings, std::shared_ptr<FlushWait> wait) {
    auto flushing = settings->flushSecureWrites();
    co_await std::move(flushing);
    wait->done = true;
    if (wait->loop)
        wait->loop->quit();
}

// Once per settings object; the connection ends with it.
void flushAtExit(Settings& settings) {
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
    if (!wait->done) {
        QEventLoop loop;
        wait->loop = &loop;
        QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
        loop.exec();
        wait->loop = nullptr;
    }
    if (!wait->done)
        qCWarning(lcStart) << "the program ends with secure-store writes still pending after" << timeoutMs
                           << "ms";
    return wait->done;
}

QCoro::Task<bool> openAndCompose(SettingsStores stores, engine::Engine* engine) {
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
