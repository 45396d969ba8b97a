#pragma once

#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_quiz_v2/stores/quiz_item_loader_state.h"

#include <QCoroTask>
#include <QVariant>

#include <functional>

namespace zanth::quiz {

// What the quiz screens reach outside themselves: the client, the routes they open and the dialogs.
struct QuizPagesContext {
    KitContext* kit = nullptr;
    QuizRepositoryLookup repository;
    // The routing page of an attempt; its result is what the page it showed closed with.
    std::function<QCoro::Task<QVariant>(std::int64_t id)> openRouting;
    // "Опрос завершен" over the current screen.
    std::function<QCoro::Task<void>()> showCompletedDialog;
};

} // namespace zanth::quiz
