#pragma once

#include "zanth_common/models/load_result.h"
#include "zanth_common/models/user/zanth_user.h"
#include "zanth_common/stores/base/network_state.h"
#include "zanth_common/utils/async/spawn.h"

#include <QCoroTask>
#include <QPointer>

#include <functional>
#include <optional>

namespace zanth {
class FilePicker;
class StorageRepository;
} // namespace zanth

namespace zanth::motivation {

class MotivationRepository;

// What the module's stores reach outside themselves; each a lookup read when it is used.
struct MotivationServices {
    std::function<MotivationRepository*()> repository;
    // The signed-in user the settings keep; absent when nobody is stored.
    std::function<std::optional<ZanthUser>()> storedUser;
    std::function<QCoro::Task<LoadResult<ZanthUser>>()> loadCurrentUser;
    std::function<void(const ZanthUser&)> storeUser;
    // The file storage of the reports' files and the file dialog of their form; null without them.
    std::function<StorageRepository*()> storage;
    std::function<FilePicker*()> picker;

    MotivationRepository* repo() const { return repository ? repository() : nullptr; }
};

// The text of a call that could not be made: no repository in this session.
inline const QString& noServiceText() {
    static const QString text = QStringLiteral("Сервис нематериальной мотивации недоступен");
    return text;
}

// Repeats a store's action from the no-connection page while the store lives.
template <typename Store, typename Action> ConnectionRetry retryOf(Store* store, Action action, const char* what) {
    QPointer<Store> owner(store);
    return ConnectionRetry(owner, [self = owner, action, what] {
        if (self)
            spawn(self, [self, action]() { return action(*self); }, what);
    });
}

} // namespace zanth::motivation
