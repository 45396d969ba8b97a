#pragma once

#include "zanth_common/models/base_response.h"
#include "zanth_common/models/load_result.h"
#include "zanth_quiz_v2/models/quiz_item.h"

#include <QCoroTask>
#include <QList>

#include <optional>

namespace zanth {
class ApiClient;
class UserErrors;
} // namespace zanth

namespace zanth::quiz {

// The client of the quiz service. Keeps no state; every call ends in a result, never throws.
class QuizV2Repository {
public:
    static constexpr int kPageSize = 20;

    // Both must outlive the repository and its calls.
    QuizV2Repository(ApiClient& api, const UserErrors& userErrors);

    // The back end's address + "/lumo-quiz/api/v1/quiz-item" and ".../quiz".
    QString baseUrl() const;
    QString baseUrlQuiz() const;

    // A link's id in its 8-4-4-4-12 hexadecimal form: the only text put into a request path.
    static bool isLinkUuid(const QString& text);
    static boost::json::object listBody(std::int64_t page, const std::optional<QList<Sort>>& sort,
                                        std::optional<QuizV2ItemStatus> status, std::optional<QuizV2Type> quizType);
    static boost::json::object saveBody(const QList<AnswerItemShort>& answerItems, bool completed, std::int64_t id);

    QCoro::Task<ListLoadResult<QuizV2ItemShort>> fetchQuizzesItemsList(std::int64_t page,
                                                                       std::optional<QList<Sort>> sort,
                                                                       std::optional<QuizV2ItemStatus> status,
                                                                       std::optional<QuizV2Type> quizType);
    // `byQuiz`: `id` is a quiz definition's, and the service answers with the caller's attempt.
    QCoro::Task<LoadResult<QuizV2Item>> fetchQuizItem(bool byQuiz, std::int64_t id);
    // A text that is no link id fails without a request.
    QCoro::Task<LoadResult<QuizV2Item>> fetchQuizItemByUuid(QString uuid);
    QCoro::Task<LoadResult<QuizV2Item>> saveQuiz(QList<AnswerItemShort> answerItems, bool completed, std::int64_t id);

private:
    QCoro::Task<LoadResult<QuizV2Item>> getItem(QString url, QString operation, QString failure);

    ApiClient* m_api;
    const UserErrors* m_userErrors;
};

} // namespace zanth::quiz
