// The planted fault of this layer (tests/layers/CMakeLists.txt).
#include "screens/shots.h"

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
