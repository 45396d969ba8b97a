// What a layer may do: include its own and lower layers, await its tasks.
#include "zanth_common/stores/logs_state.h"
#include "zanth_messenger/models/room.h"

#include <QCoroTask>

namespace planted {

QCoro::Task<int> answer() {
    co_return 42;
}

QCoro::Task<int> asked() {
    auto answering = answer();
    co_return co_await std::move(answering);
}

} // namespace planted
