#include "app_start.h"

#include "composition_root.h"
#include "zanth_common/services/service_registry.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcStart, "lumo.start")

namespace zanth {

QCoro::Task<bool> openAndCompose(SettingsStores stores) {
    try {
        Settings::setStores(std::move(stores));
        auto opening = Settings::getOrRegister(ServiceRegistry::instance());
        co_await std::move(opening);
        CompositionRoot().compose(ServiceRegistry::instance());
        co_return true;
    } catch (const std::exception& e) {
        qCWarning(lcStart) << "the settings cannot be opened:" << e.what();
        co_return false;
    }
}

} // namespace zanth
