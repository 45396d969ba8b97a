#pragma once

// Small steps the directory stores share.

#include "zanth_common/models/app_exceptions.h"
#include "zanth_common/models/load_result.h"
#include "zanth_common/models/user/zanth_user.h"
#include "zanth_common/services/event_bus.h"
#include "zanth_common/stores/base/network_state.h"
#include "zanth_common/utils/async/lifetime.h"
#include "zanth_common/utils/async/spawn.h"

#include <QList>

#include <algorithm>
#include <functional>

namespace zanth::people {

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
        EventBus::instance().post(NoInternetConnectionException::make(&state, std::move(retry)));
        return;
    }
    state.setError(result.errorMessage());
    state.setRequestId(result.requestId.value_or(QString()));
}

// The retry a no-connection report carries: it starts the action again only while the run of the
// store that failed lives, so a retry kept over a logout leaves the signed-out store alone.
template <typename Start>
std::function<void()> retryWhileAlive(Lifetime::Guard guard, QObject* owner, Start start, const char* what) {
    return [guard = std::move(guard), owner, start = std::move(start), what] {
        if (guard.alive())
            spawn(owner, start(), what);
    };
}

} // namespace zanth::people
