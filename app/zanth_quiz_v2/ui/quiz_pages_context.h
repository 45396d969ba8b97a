#pragma once

#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_quiz_v2/models/quiz_item.h"
#include "zanth_quiz_v2/stores/quiz_item_loader_state.h"

#include <QCoroTask>
#include <QVariant>

#include <functional>
#include <optional>

namespace zanth::quiz {

// What the quiz screens reach outside themselves: the client, the routes they open and the dialogs.
struct QuizPagesContext {
    KitContext* kit = nullptr;
    QuizRepositoryLookup repository;
    // The routing page of an attempt; its result is what the page it showed closed with.
    std::function<QCoro::Task<QVariant>(std::int64_t id)> openRouting;
    // "Опрос завершен" over the current screen.
    std::function<QCoro::Task<void>()> showCompletedDialog;
    // The question flow of an attempt by its own id; its result is true once the attempt was saved.
    std::function<QCoro::Task<QVariant>(std::int64_t id, std::optional<QString> motivationCampaignId)> openQuestions;
    std::function<QCoro::Task<QVariant>(std::int64_t id)> openResults;
    // Closes the page on top, the routing page holding the shown one included, with the result.
    std::function<void(QVariant result)> close;
    // The question flow and the results made in place, for the routing page to hold; null while
    // the program has none.
    std::function<QWidget*(std::int64_t id, std::optional<QString> motivationCampaignId)> makeQuestions;
    std::function<QWidget*(std::int64_t id, QuizV2Item item, std::optional<QString> motivationCampaignId)> makeResults;
    // In place of the question flow, the results of an attempt found finished.
    std::function<void(std::int64_t id)> replaceWithResults;
    // The closing dialogs of the flow; the two of a test give true when "Результаты" closed them.
    std::function<QCoro::Task<void>(QString text)> showThankYou;
    std::function<QCoro::Task<bool>(QString text, std::function<void()> onResults)> showPassed;
    std::function<QCoro::Task<bool>(std::function<void()> onResults)> showNotPassed;
    // The standard failure dialog of a call, with its request id.
    std::function<QCoro::Task<void>(QString error, QString requestId)> showFailure;
    // The motivation campaign's page, in place of the stack.
    std::function<void(QString campaignId)> goToCampaign;
    // The file storage's address, for the badges' pictures.
    QString storageBase;
};

} // namespace zanth::quiz
