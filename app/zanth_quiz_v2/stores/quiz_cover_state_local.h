#pragma once

#include "zanth_quiz_v2/stores/quiz_item_loader_state.h"

#include <QObject>

namespace zanth::quiz {

// The cover's store: one attempt, handed over or loaded, and what the cover shows of it. The
// points and the badge are the quiz definition's.
class QuizCoverStateLocal : public QObject {
    Q_OBJECT
public:
    QuizCoverStateLocal(QuizRepositoryLookup repository, std::int64_t id, bool byQuiz, QObject* parent = nullptr);

    // The handed-over attempt, or the load of the page's id.
    void initialize(std::optional<QuizV2Item> item);

    QuizItemLoaderState& loader() { return m_loader; }
    std::int64_t id() const { return m_id; }
    bool byQuiz() const { return m_byQuiz; }
    bool isLoading() const { return m_loader.isLoading(); }
    bool hasNetworkError() const { return !m_loader.networkState().error().isEmpty(); }
    QString error() const { return m_loader.networkState().error(); }
    const std::optional<QuizV2Item>& quizItem() const { return m_loader.quizItem(); }
    const QuizV2* quiz() const;
    std::optional<QuizV2Type> type() const;
    bool isComplited() const;
    std::optional<QDateTime> endDate() const;
    bool hasDescription() const;
    bool hasNote() const;
    bool hasDuration() const;
    bool hasMinPoints() const;
    bool hasRewardPoints() const;
    bool hasBadgeReward() const;
    bool hasReward() const { return hasRewardPoints() || hasBadgeReward(); }
    bool isQuestionaire() const { return type() == QuizV2Type::questionaire; }
    bool isOutdated() const;
    // A minute or more past the end itself; a quiz without an end is open.
    bool isExpired() const;

    // The bottom button's text; none when it offers none.
    std::optional<QString> buttonText() const;
    // The deadline line, or the notice that the quiz closed.
    QString deadlineText() const;
    bool showsDeadline() const { return endDate() && !isComplited(); }

private:
    std::int64_t m_id;
    bool m_byQuiz;
    QuizItemLoaderState m_loader;
};

} // namespace zanth::quiz
