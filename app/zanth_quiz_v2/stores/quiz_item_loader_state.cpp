/*
 * Loads one quiz attempt and answers questions about it, falling back between the attempt and the
 * list entry. Both public loads wrap their repository call in a Loader and pass it to one private
 * coroutine, which tracks loading and errors in the network state and stores the attempt in a
 * bindable property. The entry is set only at construction; the attempt can also be put in
 * directly, without a load.
 */
#include "quiz_item_loader_state.h"

#include "zanth_common/utils/async/min_duration.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_quiz_v2/services/quiz_v2_repository.h"

namespace zanth::quiz {

QuizItemLoaderState::QuizItemLoaderState(QuizRepositoryLookup repository, std::optional<QuizV2ItemShort> quizItemShort,
                                         QObject* parent)
    : QObject(parent), m_repository(std::move(repository)), m_short(std::move(quizItemShort)) {}

// Marks the end before the members go, so a load that resumes later sees a dead guard and leaves
// them alone.
QuizItemLoaderState::~QuizItemLoaderState() { m_lifetime.end(); }

std::optional<QuizV2Type> QuizItemLoaderState::itemType() const {
    if (m_short)
        return m_short->quizType;
    const auto& item = m_item.value();
    if (item && item->quiz)
        return item->quiz->type;
    return std::nullopt;
}

bool QuizItemLoaderState::isOutdated() const {
    if (m_short)
        return m_short->status == QuizV2ItemStatus::outdated;
    const auto& item = m_item.value();
    return item && item->status == QuizV2ItemStatus::outdated;
}

// The entry decides alone even after the attempt has loaded, so this can rest on another date than
// the one endDate returns.
bool QuizItemLoaderState::isExpired() const {
    if (m_short)
        return m_short->isExpired();
    const auto& item = m_item.value();
    return item && item->isExpired();
}

// An unknown type gets the survey picture.
QString QuizItemLoaderState::imagePathByQuizType() const {
    return itemType() == QuizV2Type::test ? QStringLiteral("packages/zanth_common/assets/images/quiz/test_pl_img.png")
                                          : QStringLiteral("packages/zanth_common/assets/images/quiz/quiz_img.png");
}

bool QuizItemLoaderState::hasRewardPoints() const {
    const auto& item = m_item.value();
    return item && item->rewardPoints > 0;
}

bool QuizItemLoaderState::hasBadgeReward() const {
    const auto& item = m_item.value();
    return item && item->quiz && item->quiz->badge;
}

// An attempt without a summary counts as not passed.
bool QuizItemLoaderState::isPassed() const {
    const auto& item = m_item.value();
    return item && item->summary && item->summary->success;
}

// A loaded attempt wins even when it says false: entry true and attempt false give false.
bool QuizItemLoaderState::isTest() const {
    const auto& item = m_item.value();
    if (item)
        return item->test;
    return m_short && m_short->test;
}

QString QuizItemLoaderState::name() const {
    const auto& item = m_item.value();
    if (item && item->quiz)
        return item->quiz->name;
    return m_short ? m_short->name : QString();
}

// The fallback goes by the field, not by the object: a loaded attempt without an end still yields
// the entry's end.
std::optional<QDateTime> QuizItemLoaderState::endDate() const {
    const auto& item = m_item.value();
    if (item && item->endDate)
        return item->endDate;
    return m_short ? m_short->endDate : std::nullopt;
}

// The arguments are captured by value, since the Loader outlives this call and may run again on a
// retry.
QCoro::Task<void> QuizItemLoaderState::loadQuizItemById(std::int64_t id, bool byQuiz) {
    return load([id, byQuiz](QuizV2Repository& repository) { return repository.fetchQuizItem(byQuiz, id); });
}

QCoro::Task<void> QuizItemLoaderState::loadQuizItemByUuid(QString uuid) {
    return load([uuid](QuizV2Repository& repository) { return repository.fetchQuizItemByUuid(uuid); });
}

QCoro::Task<void> QuizItemLoaderState::load(Loader loader) {
    const auto guard = m_lifetime.guard();
    m_network.begin();
    QuizRepositoryLookup lookup = m_repository;
    auto running = withMinDuration<LoadResult<QuizV2Item>>(
        [lookup, loader]() -> QCoro::Task<LoadResult<QuizV2Item>> {
            // The lookup is called on each load, so a retry uses the session's repository of that
            // moment. An empty lookup and a null repository end in the same failure, without a
            // request.
            QuizV2Repository* repository = lookup ? lookup() : nullptr;
            if (!repository)
                co_return LoadResult<QuizV2Item>::failure(QStringLiteral("Произошла ошибка при получении опроса"));
            auto fetching = loader(*repository);
            co_return co_await std::move(fetching);
        },
        kQuizMinLoad);
    // The wait covers at least kQuizMinLoad: a reply after 200 ms is held for about 400 ms more.
    // This object may be destroyed meanwhile, hence the guard check before any member is touched.
    LoadResult<QuizV2Item> result = co_await std::move(running);
    if (!guard.alive())
        co_return;
    // The item is set before the loading ends, so no frame shows neither.
    if (result.isSuccess() && result.data)
        m_item = *result.data;
    // The retry carries the same loader, so it asks for the same id or uuid again. A failed load
    // leaves an earlier attempt in place.
    m_network.finish(result, [this, loader] { spawn(this, load(loader), "QuizItemLoaderState::load"); });
}

} // namespace zanth::quiz
