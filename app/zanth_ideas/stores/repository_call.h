#pragma once

#include "zanth_ideas/services/ideas_repository.h"
#include "zanth_ideas/stores/your_ideas_lists_states.h"

#include <QCoroTask>
#include <QString>

namespace zanth::ideas {

// The call on the ideas repository the lookup finds, or the failure text when there is none (the
// module is not set up, as in a store's own test).
template <typename T, typename Call>
QCoro::Task<LoadResult<T>> callRepository(RepositoryLookup lookup, QString failure, Call call) {
    IdeasRepository* repository = lookup ? lookup() : nullptr;
    if (!repository)
        co_return LoadResult<T>::failure(failure);
    auto calling = call(*repository);
    co_return co_await std::move(calling);
}

} // namespace zanth::ideas
