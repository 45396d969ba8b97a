#pragma once

#include "zanth_tasks/models/task_filter.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace zanth::tasks {

// One row of the tasks page's menu: a standard or smart filter with its count, or a placeholder
// while the smart filters load.
struct TaskFilterListItem {
    QString title;
    TaskFilterCountPtr taskFilterCount;
    std::optional<QString> icon;
    bool isLoading = false;
    std::int64_t count = 0;
    bool isSkeleton = false;
};

} // namespace zanth::tasks
