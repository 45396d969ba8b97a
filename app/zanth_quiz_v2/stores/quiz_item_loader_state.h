#pragma once

#include "zanth_common/stores/base/network_state.h"
#include "zanth_common/utils/async/lifetime.h"
#include "zanth_quiz_v2/models/quiz_item.h"

#include <QCoroTask>
#include <QObject>
#include <QProperty>

#include <chrono>
#include <functional>
#include <optional>

namespace zanth::quiz {

class QuizV2Repository;

// The repository of the session; null: none, and a load fails.
using QuizRepositoryLookup = std::function<QuizV2Repository*()>;

// Every quiz load shows its placeholder at least this long, so that it does not flicker.
inline constexpr std::chrono::milliseconds kQuizMinLoad{600};

// One assigned quiz of one screen: the list entry it was opened with, if any, and the attempt once
// it has loaded. The entry wins for the type, the outdated and expired marks; the attempt for the
// trial mark, the name and the end date.
class QuizItemLoaderState : public QObject {
    Q_OBJECT
public:
    explicit QuizItemLoaderState(QuizRepositoryLookup repository,
                                 std::optional<QuizV2ItemShort> quizItemShort = std::nullopt,
                                 QObject* parent = nullptr);
    ~QuizItemLoaderState() override;

    NetworkState& networkState() { return m_network; }
    const NetworkState& networkState() const { return m_network; }
    const std::optional<QuizV2ItemShort>& quizItemShort() const { return m_short; }
    const std::optional<QuizV2Item>& quizItem() const { return m_item.value(); }
    QBindable<std::optional<QuizV2Item>> bindableQuizItem() { return &m_item; }
    void changeQuizItem(QuizV2Item item) { m_item = std::move(item); }

    bool isLoading() const { return m_network.isLoading(); }
    std::optional<QuizV2Type> itemType() const;
    bool isShortLoaded() const { return m_short.has_value(); }
    bool isOutdated() const;
    bool isExpired() const;
    QString imagePathByQuizType() const;
    bool hasRewardPoints() const;
    bool hasBadgeReward() const;
    bool hasReward() const { return hasRewardPoints() || hasBadgeReward(); }
    bool isPassed() const;
    bool isTest() const;
    QString name() const;
    std::optional<QDateTime> endDate() const;

    QCoro::Task<void> loadQuizItemById(std::int64_t id, bool byQuiz);
    QCoro::Task<void> loadQuizItemByUuid(QString uuid);

private:
    using Loader = std::function<QCoro::Task<LoadResult<QuizV2Item>>(QuizV2Repository&)>;
    QCoro::Task<void> load(Loader loader);

    QuizRepositoryLookup m_repository;
    std::optional<QuizV2ItemShort> m_short;
    QProperty<std::optional<QuizV2Item>> m_item;
    NetworkState m_network;
    Lifetime m_lifetime;
};

} // namespace zanth::quiz
