/*
 * Runs one pass through a quiz: it loads the attempt, moves between questions and saves the
 * answers. initialize loads and tells the page how to begin; then nextQuestion and
 * previousQuestion move the current index and keep the list of positions that a transition jumped
 * over. That index and list together define the path taken, and saveQuiz sends chosen answers only
 * for questions on it. Positions are zero-based indexes into the quiz's questions, while
 * transitions name their target by question id.
 */
#include "quiz_v2_page_state_local.h"

#include "zanth_common/services/event_bus.h"
#include "zanth_quiz_v2/services/quiz_v2_repository.h"

namespace zanth::quiz {

// The lookup is copied for saving and then moved into the loader. Members initialise in the order
// of their declaration, so m_repository has to be declared before m_loader, or it would copy an
// emptied function.
QuizV2PageStateLocal::QuizV2PageStateLocal(QuizRepositoryLookup repository, std::optional<QString> motivationCampaignId,
                                           bool byQuiz, std::int64_t id, std::optional<QuizV2ItemShort> quizItemShort,
                                           QObject* parent)
    : QObject(parent), m_campaignId(std::move(motivationCampaignId)), m_byQuiz(byQuiz), m_id(id),
      m_repository(repository), m_loader(std::move(repository), std::move(quizItemShort)) {}

QuizV2PageStateLocal::~QuizV2PageStateLocal() { m_lifetime.end(); }

QCoro::Task<QuizV2PageStateLocal::Start> QuizV2PageStateLocal::initialize() {
    const auto guard = m_lifetime.guard();
    auto loading = m_loader.loadQuizItemById(m_id, m_byQuiz);
    co_await std::move(loading);
    // The store is gone here, so the value only fills the return and no member may be read.
    if (!guard.alive())
        co_return Start::answer;
    m_isInitialized = true;
    const std::optional<QuizV2Item>& item = m_loader.quizItem();
    // Completed is tested before closed, so a finished attempt leads to its results even after the
    // end date.
    if (item && item->completed)
        co_return Start::showResults;
    // These marks come from the list entry when there is one, so a closed quiz is recognised even
    // if the load failed. With neither entry nor attempt both are false and the start is answer.
    if (m_loader.isOutdated() || m_loader.isExpired())
        co_return Start::closeFinished;
    co_return Start::answer;
}

// Null without a loaded quiz or with an index outside its questions, which covers a quiz with no
// questions at index 0.
QuestionPtr QuizV2PageStateLocal::currentQuestion() const {
    const auto& item = m_loader.quizItem();
    const int index = m_currentIndex.value();
    if (!item || !item->quiz || index < 0 || index >= item->quiz->questions.size())
        return nullptr;
    return item->quiz->questions.at(index);
}

int QuizV2PageStateLocal::questionCount() const {
    const auto& item = m_loader.quizItem();
    return item && item->quiz ? int(item->quiz->questions.size()) : 0;
}

QString QuizV2PageStateLocal::titleByType() const {
    return m_loader.itemType() == QuizV2Type::questionaire ? QStringLiteral("Опрос") : QStringLiteral("Тестирование");
}

// A list entry already knows the type, so the title is final from the start and shows neither the
// loading nor the error word.
QString QuizV2PageStateLocal::title() const {
    if (m_loader.isShortLoaded())
        return titleByType();
    if (isLoading())
        return QStringLiteral("Загрузка...");
    return m_loader.quizItem() ? titleByType() : QStringLiteral("Ошибка");
}

// With 5 questions this is true at index 4. A quiz without questions has no last one, as 0 never
// equals 0 + 1.
bool QuizV2PageStateLocal::isLastQuestion() const {
    const auto& item = m_loader.quizItem();
    return item && item->quiz && questionCount() == m_currentIndex.value() + 1;
}

QString QuizV2PageStateLocal::textBottomAction() const {
    if (!isLastQuestion() || !m_loader.quizItem())
        return QStringLiteral("Далее");
    return m_loader.itemType() == QuizV2Type::test ? QStringLiteral("Завершить тест") : QStringLiteral("Завершить опрос");
}

// Marks the positions strictly between the current one and the target: from 2 to 5 it skips 3 and
// 4.
void QuizV2PageStateLocal::invokeSkipForRange(int target) {
    for (int position = m_currentIndex.value() + 1; position < target; ++position)
        skip(position);
}

void QuizV2PageStateLocal::nextQuestion() {
    const QuestionPtr question = currentQuestion();
    const auto& item = m_loader.quizItem();
    bool moved = false;
    if (question && question->transitions && item && item->quiz) {
        const QList<QuestionPtr>& questions = item->quiz->questions;
        // The loop goes on after a jump, so several selected options can carry the index further.
        // From index 1, options leading to 3 and then 5 skip 2 and 4 and end at 5; in the reverse
        // order the jump to 3 is behind by then and is passed over.
        for (const AnswerOptionPtr& option : question->selectedAnswerOptions().value_or(QList<AnswerOptionPtr>())) {
            if (!option->nextQuestion)
                continue;
            // Stays -1 when no question has the wanted id, and such an option is then ignored.
            int target = -1;
            for (int i = 0; i < questions.size(); ++i)
                if (questions[i]->id == option->nextQuestion->id) {
                    target = i;
                    break;
                }
            // A target behind is no way forward: the plain step stands.
            if (target < 0 || target < m_currentIndex.value())
                continue;
            // Has to run before the index changes, because the range starts from the current
            // index.
            invokeSkipForRange(target);
            m_currentIndex = target;
            moved = true;
        }
    }
    // The plain step, for when no transition moved the index; on the last question it does
    // nothing.
    if (!moved && questionCount() > 0 && m_currentIndex.value() < questionCount() - 1)
        m_currentIndex = m_currentIndex.value() + 1;
}

// Steps back over skipped positions and clears their marks on the way. At 5 with 3 and 4 skipped
// it lands on 2 with both marks gone; left in place, they would keep those questions out of the
// path if the user now reached them by another answer.
void QuizV2PageStateLocal::previousQuestion() {
    while (m_currentIndex.value() > 0) {
        const int before = m_currentIndex.value() - 1;
        const qsizetype at = m_skipped.indexOf(before);
        m_currentIndex = before;
        if (at < 0)
            return;
        m_skipped.removeAt(at);
    }
}

// At index 5 with 3 and 4 skipped the path is 0, 1, 2, 5. Questions after the current one are not
// part of it.
QList<int> QuizV2PageStateLocal::pathTaken() const {
    QList<int> path;
    for (int position = 0; position <= m_currentIndex.value() && position < questionCount(); ++position)
        if (!m_skipped.contains(position))
            path << position;
    return path;
}

QList<AnswerItemShort> QuizV2PageStateLocal::answerItemsShort() const {
    QList<AnswerItemShort> out;
    const auto& item = m_loader.quizItem();
    if (!item || !item->quiz)
        return out;
    const QList<int> path = pathTaken();
    const QList<QuestionPtr>& questions = item->quiz->questions;
    for (int i = 0; i < questions.size(); ++i) {
        // Each question gets an entry, even off the path or unanswered; its option list is then
        // empty. Choices left on a branch that was later abandoned are thus not sent.
        AnswerItemShort answer;
        answer.questionId = questions[i]->id;
        if (path.contains(i) && questions[i]->answerOptions) {
            for (const AnswerOptionPtr& option : *questions[i]->answerOptions) {
                if (!option->isSelected())
                    continue;
                // A free text or a date goes as its text; an empty one is no answer.
                const bool typed = option->type != AnswerType::option;
                if (typed && option->customAnswer().isEmpty())
                    continue;
                answer.answerOptions << AnswerOptionSelected{option->id, typed ? option->customAnswer() : QString(), false};
            }
        }
        out << answer;
    }
    return out;
}

QCoro::Task<std::optional<QuizV2Item>> QuizV2PageStateLocal::saveQuiz() {
    const auto guard = m_lifetime.guard();
    const std::optional<QuizV2Item> item = m_loader.quizItem();
    // Returns at once without an attempt, after a successful save or while one is running, so a
    // double tap sends one request. A failed save does not set m_saved and can be repeated.
    if (!item || m_saved || m_save.isLoading())
        co_return std::nullopt;
    m_save.begin();
    QuizV2Repository* repository = m_repository ? m_repository() : nullptr;
    LoadResult<QuizV2Item> result =
        LoadResult<QuizV2Item>::failure(QStringLiteral("Произошла ошибка при сохранени результатов опроса"));
    if (repository) {
        // The attempt's trial mark is inverted into the completed flag: a trial run is sent as not
        // completed. This mark is separate from the type QuizV2Type::test.
        auto saving = repository->saveQuiz(answerItemsShort(), !item->test, item->id);
        result = co_await std::move(saving);
    }
    if (!guard.alive())
        co_return std::nullopt;
    // A success without data falls through to the failure path and leaves m_saved unset.
    if (result.isSuccess() && result.data) {
        m_saved = true;
        m_save.setLoading(false);
        co_return *result.data;
    }
    // The callback is copied so that the retry lambda does not hold this object; an unset callback
    // makes the retry do nothing.
    std::function<void()> retry = m_retryCompletion;
    m_save.finish(result, [retry] {
        if (retry)
            retry();
    });
    co_return std::nullopt;
}

// The line begins with its own line break, ready to be appended to a message. With 50 points it
// names 50, in a trial run it shows "..." instead, and below 1 it is empty.
QString QuizV2PageStateLocal::pointsLine(const QuizV2Item& saved) {
    if (saved.rewardPoints < 1)
        return {};
    return QStringLiteral(" \n Заработано ") +
           (saved.test ? QStringLiteral("\"...\"") : QString::number(saved.rewardPoints)) + QStringLiteral(" плюшек");
}

// Needs a badge with a name; a trial run hides that name behind dots but still shows the line.
QString QuizV2PageStateLocal::badgeLine(const QuizV2Item& saved) {
    if (!saved.quiz || !saved.quiz->badge || saved.quiz->badge->name().isEmpty())
        return {};
    return QStringLiteral(" \n Заработан бейдж \"") + (saved.test ? QStringLiteral("...") : saved.quiz->badge->name()) +
           QStringLiteral("\"");
}

} // namespace zanth::quiz
