#pragma once

#include "zanth_tasks/models/task_filter.h"

#include <QCoroTask>
#include <QMetaType>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <optional>

namespace zanth {
class ZanthRouter;
}

namespace zanth::tasks {

// The result page's filter as the route's extra.
QVariant taskFilterExtra(TaskFilterPtr filter);
// None for an extra of another type.
TaskFilterPtr taskFilterOfExtra(const QVariant& extra);

// Completes with the edit page's result when it closes.
QCoro::Task<QVariant> goToTaskEditing(ZanthRouter& router, std::int64_t id);
// A standard filter by its name, a smart filter by its id, an ad-hoc filter by itself.
void goToTasksFilterResult(ZanthRouter& router, TaskFilterPtr filter, const std::optional<QString>& id = std::nullopt,
                           const std::optional<QString>& name = std::nullopt);
void goToSmartFilterPage(ZanthRouter& router, const std::optional<QString>& smartFilterId = std::nullopt);

} // namespace zanth::tasks

Q_DECLARE_METATYPE(zanth::tasks::TaskFilterPtr)
