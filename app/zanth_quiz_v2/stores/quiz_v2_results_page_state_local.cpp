/*
 * Serves the results of one attempt, either from an item handed in or from a load through the
 * loader, which also holds the item afterwards. Titles, counts and marks are computed from that
 * held item on each call, so nothing here has to be kept in step with it. With no item or no
 * summary the counts fall back to 0, and with no answers no option counts as picked.
 */
#include "quiz_v2_results_page_state_local.h"

#include "zanth_common/utils/async/spawn.h"

#include <algorithm>

namespace zanth::quiz {

QuizV2ResultsPageStateLocal::QuizV2ResultsPageStateLocal(QuizRepositoryLookup repository, std::int64_t id, bool byQuiz,
                                                         QObject* parent)
    : QObject(parent), m_id(id), m_byQuiz(byQuiz), m_loader(std::move(repository), std::nullopt) {}

void QuizV2ResultsPageStateLocal::initialize(std::optional<QuizV2Item> item) {
    if (item) {
        // An attempt already at hand goes straight into the loader, so this path makes no request
        // and is initialized before the call returns.
        m_loader.changeQuizItem(std::move(*item));
        m_isInitialized = true;
        return;
    }
    spawn(this, [this, guard = m_lifetime.guard()]() -> QCoro::Task<void> {
        auto loading = m_loader.loadQuizItemById(m_id, m_byQuiz);
        co_await std::move(loading);
        // The guard was taken before the wait; once it has ended, `this` may be gone and no member
        // may be touched.
        if (!guard.alive())
            co_return;
        m_isInitialized = true;
    }, "QuizV2ResultsPageStateLocal::initialize");
}

QString QuizV2ResultsPageStateLocal::titleByType() const {
    return m_loader.itemType() == QuizV2Type::test ? QStringLiteral("Результаты теста") : QStringLiteral("Результаты опроса");
}

QString QuizV2ResultsPageStateLocal::title() const {
    if (isLoading())
        return QStringLiteral("Загрузка...");
    // Initialized does not mean loaded: a load that ended without an item also gets here and shows
    // the error title.
    return m_loader.quizItem() ? titleByType() : QStringLiteral("Ошибка");
}

std::int64_t QuizV2ResultsPageStateLocal::correctAnswers() const {
    const auto& item = m_loader.quizItem();
    return item && item->summary ? item->summary->correctAnswers : 0;
}

std::int64_t QuizV2ResultsPageStateLocal::totalAnswers() const {
    const auto& item = m_loader.quizItem();
    return item && item->summary ? item->summary->totalAnswers : 0;
}

double QuizV2ResultsPageStateLocal::progress() const {
    const std::int64_t total = totalAnswers();
    if (total <= 0)
        return 1.0;
    // 3 correct of 4 gives 0.75; the clamp holds a count such as 5 of 4 at 1.0.
    return std::clamp(double(correctAnswers()) / double(total), 0.0, 1.0);
}

QString QuizV2ResultsPageStateLocal::writtenText(const Question& question, const AnswerOption& option) const {
    const auto& item = m_loader.quizItem();
    QString written;
    if (!item || !item->answerItems)
        return written;
    for (const AnswerItemShort& answer : *item->answerItems)
        if (answer.questionId == question.id)
            for (const AnswerOptionSelected& selected : answer.answerOptions)
                if (selected.id == option.id && !selected.text.trimmed().isEmpty())
                    written = selected.text;
    return written;
}

std::optional<QuizV2ResultsPageStateLocal::Mark> QuizV2ResultsPageStateLocal::markOf(const Question& question,
                                                                                  const AnswerOption& option) const {
    const auto& item = m_loader.quizItem();
    bool chosen = false;
    if (item && item->answerItems)
        for (const AnswerItemShort& answer : *item->answerItems)
            if (answer.questionId == question.id)
                for (const AnswerOptionSelected& selected : answer.answerOptions)
                    chosen = chosen || selected.id == option.id;
    const bool survey = m_loader.itemType() == QuizV2Type::questionaire;
    if (option.type == AnswerType::text) {
        if (writtenText(question, option).isEmpty())
            return std::nullopt;
        // A written text is never marked wrong: in a test it is chosen when the option is correct
        // and neutral otherwise.
        return survey || option.isCorrect ? Mark::chosen : Mark::neutral;
    }
    if (survey)
        return chosen ? Mark::chosen : Mark::unchosen;
    // In a test with A correct and B not, picking only B marks A rightMissed and B wrong.
    if (option.isCorrect)
        return chosen ? Mark::right : Mark::rightMissed;
    return chosen ? Mark::wrong : Mark::unchosen;
}

} // namespace zanth::quiz
