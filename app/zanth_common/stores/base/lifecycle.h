#pragma once

#include "zanth_common/utils/async/lifetime.h"

#include <QCoroTask>

namespace zanth {

// Stores that need preparation before use.
class Initializable {
public:
    virtual ~Initializable() = default;
    virtual QCoro::Task<void> initialize() = 0;
};

// Stores that hold timers, subscriptions or a user's data until logout.
class Disposable {
public:
    virtual ~Disposable() = default;
    virtual QCoro::Task<void> dispose() = 0;
};

// The guard of an action that starts now. Some actions run on a disposed store without an
// initialize in between (after logout the sign-in form loads the configuration): such an action
// opens a new run, so it works while whatever was in flight before the dispose stays dead.
inline Lifetime::Guard beginAction(Lifetime& lifetime) {
    if (lifetime.isEnded())
        lifetime.restart();
    return lifetime.guard();
}

} // namespace zanth
