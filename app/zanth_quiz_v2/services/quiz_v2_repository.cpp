/*
 * Builds the quiz service's addresses and JSON bodies and turns its replies into typed results. A
 * list or save call makes its body with a static builder, adds the path and hands request, parser,
 * success mapping and failure text to a shared load helper; the two single-attempt fetches do this
 * through one private method. The public calls are plain functions that return the helper's task,
 * so whatever a request needs later has to be copied into its lambda. The only state is two
 * borrowed pointers.
 */
#include "quiz_v2_repository.h"

#include "zanth_common/services/network/api_client.h"
#include "zanth_common/services/network/load_result_mixin.h"
#include "zanth_common/services/network/user_errors.h"
#include "zanth_common/utils/json.h"

#include <QRegularExpression>

namespace zanth::quiz {

namespace bj = boost::json;

namespace {

const QString kItemFailure = QStringLiteral("Произошла ошибка при получении опроса");

// An absent text becomes a JSON null, while a present but empty one stays an empty string.
bj::value wireOrNull(const std::optional<QString>& text) {
    return text ? bj::value(json::fromQString(*text)) : bj::value();
}

} // namespace

// Both references are kept as plain pointers without ownership, and each call reads them anew.
QuizV2Repository::QuizV2Repository(ApiClient& api, const UserErrors& userErrors)
    : m_api(&api), m_userErrors(&userErrors) {}

QString QuizV2Repository::baseUrl() const { return m_api->backendUrl() + QStringLiteral("/lumo-quiz/api/v1/quiz-item"); }

QString QuizV2Repository::baseUrlQuiz() const { return m_api->backendUrl() + QStringLiteral("/lumo-quiz/api/v1/quiz"); }

bool QuizV2Repository::isLinkUuid(const QString& text) {
    // The pattern is static, so it is built on the first call and reused after that. Hexadecimal
    // digits count in either case.
    static const QRegularExpression form(QStringLiteral(
        "^[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}$"));
    return form.match(text).hasMatch();
}

// Both filters are written even when unset: listBody(2, nullopt, nullopt, nullopt) gives null for
// quizType and status, next to a pageInfo with page 2 and size 20. The page number goes out as
// given, with no shift.
bj::object QuizV2Repository::listBody(std::int64_t page, const std::optional<QList<Sort>>& sort,
                                      std::optional<QuizV2ItemStatus> status, std::optional<QuizV2Type> quizType) {
    PageInfo info;
    info.page = page;
    info.size = kPageSize;
    info.sort = sort;
    bj::object o;
    o["quizType"] = wireOrNull(quizType ? std::optional<QString>(quizV2TypeText(*quizType)) : std::nullopt);
    o["status"] = wireOrNull(status ? std::optional<QString>(quizV2ItemStatusText(*status)) : std::nullopt);
    o["pageInfo"] = info.toJson();
    return o;
}

// The answers keep the order of the list passed in, and an empty list still sends an empty
// answerItems array. The id is the attempt's, not the quiz definition's.
bj::object QuizV2Repository::saveBody(const QList<AnswerItemShort>& answerItems, bool completed, std::int64_t id) {
    bj::array answers;
    for (const AnswerItemShort& answer : answerItems)
        answers.push_back(answer.toJson());
    bj::object o;
    o["id"] = id;
    // The service takes the flag as a text.
    o["completed"] = completed ? "true" : "false";
    o["answerItems"] = std::move(answers);
    return o;
}

QCoro::Task<ListLoadResult<QuizV2ItemShort>> QuizV2Repository::fetchQuizzesItemsList(
    std::int64_t page, std::optional<QList<Sort>> sort, std::optional<QuizV2ItemStatus> status,
    std::optional<QuizV2Type> quizType) {
    // This function returns before the request is over, so the request lambda holds copies of the
    // body and the address. Captured by reference, they would dangle as soon as the task is handed
    // back.
    const bj::value body = listBody(page, sort, status, quizType);
    const QString url = baseUrl() + QStringLiteral("/list");
    ApiClient* api = m_api;
    return loadListResult<QuizV2ItemShort, QuizItemListResponse>(
        *m_userErrors, QStringLiteral("Не удалось загрузить список опросов"),
        [](const bj::value* json) { return QuizItemListResponse::fromJson(json); },
        [api, url, body]() { return api->post(url, body); },
        [](const QuizItemListResponse& r) {
            // A reply without data counts as an empty page, not as a failure; total, page and
            // limit pass through as the service sent them.
            return ListLoadResult<QuizV2ItemShort>::success(r.data.value_or(QList<QuizV2ItemShort>()), r.total,
                                                            r.page, r.limit);
        },
        QStringLiteral("Загрузка списка опросов"));
}

// The common end of both single-attempt fetches. The operation labels the load and the failure is
// the text given for a load that fails. The data is passed on unchecked, so a caller should test
// it as well as the success flag.
QCoro::Task<LoadResult<QuizV2Item>> QuizV2Repository::getItem(QString url, QString operation, QString failure) {
    ApiClient* api = m_api;
    return loadResult<QuizV2Item, QuizV2ItemResponse>(
        *m_userErrors, failure, [](const bj::value* json) { return QuizV2ItemResponse::fromJson(json); },
        [api, url]() { return api->get(url); },
        [](const QuizV2ItemResponse& r) { return LoadResult<QuizV2Item>::success(r.data); }, operation);
}

QCoro::Task<LoadResult<QuizV2Item>> QuizV2Repository::fetchQuizItem(bool byQuiz, std::int64_t id) {
    // With id 7 this gives ".../quiz/7/quiz-item" when byQuiz is set and ".../quiz-item/7" when it
    // is not. The same number names different things in the two forms, so the flag must travel
    // with the id.
    const QString url = byQuiz ? baseUrlQuiz() + QLatin1Char('/') + QString::number(id) + QStringLiteral("/quiz-item")
                               : baseUrl() + QLatin1Char('/') + QString::number(id);
    return getItem(url, QStringLiteral("Загрузка опроса"), kItemFailure);
}

QCoro::Task<LoadResult<QuizV2Item>> QuizV2Repository::fetchQuizItemByUuid(QString uuid) {
    if (!isLinkUuid(uuid)) {
        // A lambda coroutine lets this plain function return a finished failure as a task. The
        // text is a parameter, not a capture: parameters are copied into the coroutine's frame,
        // while captures would live in the temporary closure, which dies with this statement.
        return [](QString text) -> QCoro::Task<LoadResult<QuizV2Item>> {
            co_return LoadResult<QuizV2Item>::failure(text);
        }(kItemFailure);
    }
    const QString url = baseUrlQuiz() + QStringLiteral("/by-link/") + uuid + QStringLiteral("/quiz-item");
    return getItem(url, QStringLiteral("Получение опроса по uuid"), kItemFailure);
}

// The reply is again a whole attempt, read like a fetched one, so the caller can show the results
// from it.
QCoro::Task<LoadResult<QuizV2Item>> QuizV2Repository::saveQuiz(QList<AnswerItemShort> answerItems, bool completed,
                                                              std::int64_t id) {
    const bj::value body = saveBody(answerItems, completed, id);
    const QString url = baseUrl() + QStringLiteral("/save");
    ApiClient* api = m_api;
    return loadResult<QuizV2Item, QuizV2ItemResponse>(
        *m_userErrors, QStringLiteral("Произошла ошибка при сохранени результатов опроса"),
        [](const bj::value* json) { return QuizV2ItemResponse::fromJson(json); },
        [api, url, body]() { return api->post(url, body); },
        [](const QuizV2ItemResponse& r) { return LoadResult<QuizV2Item>::success(r.data); },
        QStringLiteral("Сохранение результатов опроса"));
}

} // namespace zanth::quiz
