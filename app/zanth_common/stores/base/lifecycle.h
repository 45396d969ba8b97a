#pragma once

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

} // namespace zanth
