#pragma once

#include <QCoroTask>

#include <functional>
#include <vector>

namespace zanth::workspace {

// Starts every load at once and completes when all have ended. A load that throws is reported
// through spawn() and does not stop the others; an empty one is skipped.
QCoro::Task<void> allOf(std::vector<std::function<QCoro::Task<void>()>> loads);

} // namespace zanth::workspace
