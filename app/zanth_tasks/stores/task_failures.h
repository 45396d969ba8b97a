#pragma once

#include "zanth_common/models/app_exceptions.h"
#include "zanth_common/models/load_result.h"
#include "zanth_common/services/event_bus.h"
#include "zanth_common/utils/async/spawn.h"

#include <QCoroTask>
#include <QObject>

#include <functional>

namespace zanth::tasks {

// The task stores' failure reports. A lost connection opens the no-connection page, whose
// button starts the retry on the owner. A refused change the user asked for (a deadline step, a
// status change, a delegation) shows the service's text in a snack bar: the row keeps its old
// value, and without a word the user would take it for saved. Any other failure is posted
// unshown, so that nothing appears for it.
inline void postNoConnection(QObject* owner, std::function<QCoro::Task<void>()> retry, const char* what) {
    EventBus::instance().post(NoInternetConnectionException::make(
        owner, [owner, retry = std::move(retry), what] { spawn(owner, retry(), what); }));
}

inline void postSilentFailure(const BaseLoadResult& result) {
    AppException failure;
    failure.message = result.errorMessage();
    failure.show = false;
    EventBus::instance().post(failure);
}

inline void postShownFailure(const BaseLoadResult& result) {
    AppException failure;
    failure.message = result.errorMessage();
    failure.show = true;
    EventBus::instance().post(failure);
}

// A failed background load of a list the screens show as it was: the no-connection page with
// the retry, else the unshown failure.
inline void reportLoadFailure(QObject* owner, const BaseLoadResult& result,
                              std::function<QCoro::Task<void>()> retry, const char* what) {
    if (result.noConnection)
        postNoConnection(owner, std::move(retry), what);
    else
        postSilentFailure(result);
}

} // namespace zanth::tasks
