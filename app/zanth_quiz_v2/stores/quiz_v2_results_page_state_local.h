#pragma once

#include "zanth_common/utils/async/lifetime.h"
#include "zanth_quiz_v2/stores/quiz_item_loader_state.h"

#include <QObject>
#include <QProperty>

namespace zanth::quiz {

// The results' store: the attempt handed over or loaded, and how each option is marked.
class QuizV2ResultsPageStateLocal : public QObject {
    Q_OBJECT
public:
    enum class Mark { chosen, unchosen, right, rightMissed, wrong, neutral };

    QuizV2ResultsPageStateLocal(QuizRepositoryLookup repository, std::int64_t id, bool byQuiz, QObject* parent = nullptr);

    void initialize(std::optional<QuizV2Item> item);
    QuizItemLoaderState& loader() { return m_loader; }
    bool isInitialized() const { return m_isInitialized.value(); }
    QBindable<bool> bindableIsInitialized() { return &m_isInitialized; }
    bool isLoading() const { return m_loader.isLoading() || !m_isInitialized.value(); }
    QString titleByType() const;
    QString title() const;
    std::int64_t correctAnswers() const;
    std::int64_t totalAnswers() const;
    // Correct over counted, kept within 0 and 1; a count of none gives a full bar.
    double progress() const;
    // How an option of a question is marked; a free text without a written answer is not listed.
    std::optional<Mark> markOf(const Question& question, const AnswerOption& option) const;
    // The text a free-text option lists: the last written answer.
    QString writtenText(const Question& question, const AnswerOption& option) const;

private:
    std::int64_t m_id;
    bool m_byQuiz;
    QuizItemLoaderState m_loader;
    // Ends with the store: a page left while its results load is gone when the load returns.
    Lifetime m_lifetime;
    QProperty<bool> m_isInitialized{false};
};

} // namespace zanth::quiz
