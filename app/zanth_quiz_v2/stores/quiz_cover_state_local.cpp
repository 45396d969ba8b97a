/*
 * Answers what a quiz's cover shows, computing each value on demand from the attempt that its
 * loader holds. Control starts in initialize, which either puts a ready attempt into the loader or
 * starts a load; until one is there the getters give null, false or no value. The button and
 * deadline texts are built on top of the simpler getters, so a change to one of those reaches
 * both.
 */
#include "quiz_cover_state_local.h"

#include "zanth_common/utils/async/spawn.h"
#include "zanth_common/utils/ext_date_time.h"

namespace zanth::quiz {

// The loader gets no list entry, so its own getters, too, can rely on nothing but the attempt
// here.
QuizCoverStateLocal::QuizCoverStateLocal(QuizRepositoryLookup repository, std::int64_t id, bool byQuiz, QObject* parent)
    : QObject(parent), m_id(id), m_byQuiz(byQuiz), m_loader(std::move(repository), std::nullopt) {}

// A handed-over attempt is shown without any request or loading phase. Otherwise the load is tied
// to this object through spawn.
void QuizCoverStateLocal::initialize(std::optional<QuizV2Item> item) {
    if (item)
        m_loader.changeQuizItem(std::move(*item));
    else
        spawn(this, m_loader.loadQuizItemById(m_id, m_byQuiz), "QuizCoverStateLocal::initialize");
}

// The pointer leads into the loader's attempt, so it must not be kept across a reload or
// changeQuizItem.
const QuizV2* QuizCoverStateLocal::quiz() const {
    const auto& item = m_loader.quizItem();
    return item && item->quiz ? &*item->quiz : nullptr;
}

std::optional<QuizV2Type> QuizCoverStateLocal::type() const {
    const QuizV2* q = quiz();
    return q ? std::optional<QuizV2Type>(q->type) : std::nullopt;
}

bool QuizCoverStateLocal::isComplited() const {
    const auto& item = m_loader.quizItem();
    return item && item->completed;
}

// The definition's end comes first and the attempt's is the fallback; the loader's endDate does
// not look at the definition at all.
std::optional<QDateTime> QuizCoverStateLocal::endDate() const {
    if (const QuizV2* q = quiz(); q && q->endDate)
        return q->endDate;
    const auto& item = m_loader.quizItem();
    return item ? item->endDate : std::nullopt;
}

bool QuizCoverStateLocal::hasDescription() const {
    const QuizV2* q = quiz();
    return q && !q->description.trimmed().isEmpty();
}

bool QuizCoverStateLocal::hasNote() const {
    const QuizV2* q = quiz();
    return q && !q->notes.trimmed().isEmpty();
}

bool QuizCoverStateLocal::hasDuration() const {
    const QuizV2* q = quiz();
    return q && q->durationMinutes > 0;
}

bool QuizCoverStateLocal::hasMinPoints() const {
    const QuizV2* q = quiz();
    return q && q->minPoints > 0;
}

// Reads the definition's points, unlike the loader's method of the same name, which reads the
// attempt's.
bool QuizCoverStateLocal::hasRewardPoints() const {
    const QuizV2* q = quiz();
    return q && q->rewardPoints > 0;
}

bool QuizCoverStateLocal::hasBadgeReward() const {
    const QuizV2* q = quiz();
    return q && q->badge;
}

bool QuizCoverStateLocal::isOutdated() const {
    const auto& item = m_loader.quizItem();
    return item && item->status == QuizV2ItemStatus::outdated;
}

bool QuizCoverStateLocal::isExpired() const { return quizMomentPassed(endDate()); }

// The closed checks run before the completed one, so a finished attempt of an expired or outdated
// quiz gets no button either.
std::optional<QString> QuizCoverStateLocal::buttonText() const {
    if (isLoading() || hasNetworkError() || !quizItem() || isExpired() || isOutdated())
        return std::nullopt;
    if (isComplited())
        return QStringLiteral("Посмотреть результаты");
    return QStringLiteral("Начать прохождение ") + (isQuestionaire() ? QStringLiteral("опроса") : QStringLiteral("тестирования"));
}

// Outdated is tested before expired, so a quiz that is both reads as finished. An unknown type
// takes the testing words, because isQuestionaire is false then.
QString QuizCoverStateLocal::deadlineText() const {
    const QString word = isQuestionaire() ? QStringLiteral("опроса") : QStringLiteral("тестирования");
    if (isOutdated())
        return isQuestionaire() ? QStringLiteral("Опрос завершен") : QStringLiteral("Тестирование завершено");
    if (isExpired())
        return QStringLiteral("Срок проведения ") + word + QStringLiteral(" истек");
    const std::optional<QDateTime> end = endDate();
    return QStringLiteral("Срок проведения ") + word + QStringLiteral(" до ") + (end ? ExtDateTime::ruGeneralDate(*end) : QString());
}

} // namespace zanth::quiz
