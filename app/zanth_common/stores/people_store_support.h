#pragma once

// Small steps the directory stores share.

#include "zanth_common/models/app_exceptions.h"
#include "zanth_common/models/load_result.h"
#include "zanth_common/models/user/zanth_user.h"
#include "zanth_common/services/event_bus.h"
#include "zanth_common/services/repositories/users_repository.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/stores/base/network_state.h"

#include <QList>

#include <algorithm>
#include <functional>

namespace zanth::people {

// The given repository, else the registered one.
inline UsersRepository& usersRepository(UsersRepository* given) {
    return given ? *given : ServiceRegistry::instance().get<UsersRepository>();
}

// Employees are the same employee when their logins are equal.
inline QList<ZanthUser> withNewUsers(QList<ZanthUser> listed, const QList<ZanthUser>& received) {
    for (const ZanthUser& user : received) {
        const bool known = std::any_of(listed.cbegin(), listed.cend(),
                                       [&](const ZanthUser& other) { return other.upn == user.upn; });
        if (!known)
            listed.append(user);
    }
    return listed;
}

// A failure outside the loading flag: a lost connection goes to the event bus with the
// retry, anything else becomes the state's error and request id.
inline void reportFailure(NetworkState& state, const BaseLoadResult& result, std::function<void()> retry) {
    if (result.noConnection) {
        EventBus::instance().post(NoInternetConnectionException::make(std::move(retry)));
        return;
    }
    state.setError(result.errorMessage());
    state.setRequestId(result.requestId.value_or(QString()));
}

} // namespace zanth::people
