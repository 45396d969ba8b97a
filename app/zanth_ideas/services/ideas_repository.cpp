/*
 * Turns calls for ideas, votes, categories and filters into HTTP requests and their JSON replies
 * into load results. A typical method builds the URL through path() and a JSON body where one is
 * needed, then gives loadResult three steps: parse the reply, send the request, map the parsed
 * reply to the value the caller wants. The lambdas hold the API pointer, the URL and the body by
 * value, because the task can still be running after the method has returned. The repository
 * changes nothing of its own while a request runs, so calls can overlap. Notifications are the
 * exception to this path: they come from local data after a pause.
 */
#include "ideas_repository.h"

#include "zanth_common/services/network/api_client.h"
#include "zanth_common/services/network/load_result_mixin.h"
#include "zanth_common/services/network/user_errors.h"
#include "zanth_common/utils/json.h"
#include <QCoroTimer>

#include <algorithm>

namespace zanth::ideas {

namespace bj = boost::json;

namespace {

// The service word, kept as its Base64 text and decoded at each use.
constexpr char kServiceWord[] = "a3ZhcnplbA==";

// Stricter than the reply's own flag: success with a null idea counts as failure, so the mappers
// that pass r.data on do not hand a null idea to the caller as a success.
std::optional<bool> successWithIdea(const GetIdeaResponse& r) { return r.success && r.data != nullptr; }
// The same rule for a voting: a reply flagged as successful but carrying no voting ends as a
// failure in fetchVoteById.
std::optional<bool> successWithVote(const VoteResponse& r) { return r.success && r.data != nullptr; }

} // namespace

IdeasRepository::IdeasRepository(ApiClient& api, const UserErrors& userErrors) : m_api(&api), m_userErrors(&userErrors) {}

QString IdeasRepository::baseUrl() const {
    const QString word = QString::fromUtf8(QByteArray::fromBase64(QByteArray(kServiceWord)));
    // The back end's address is asked for on each call and joined without a separator, and the
    // tails given to path() start with their own slash. The tail "/idea/list" therefore ends up as
    // ".../api/v1/idea/list".
    return m_api->backendUrl() + QStringLiteral("/idea-") + word + QStringLiteral("/api/v1");
}

// The page number goes out as given, with kPageSize entries to a page. The page and limit in the
// result are those of the reply, not the ones asked for, so paging code should continue from the
// result.
QCoro::Task<ListLoadResult<IdeaPtr>> IdeasRepository::fetchIdeas(YourIdeaFilter filter, std::int64_t page) {
    PageInfo info;
    info.page = page;
    info.size = kPageSize;
    // The list of the user's own ideas is ordered by status; for the other types the sort stays at
    // its default. The pair is written direction first, then field.
    if (filter.type == TypeFilter::myIdeas)
        info.sort = QList<Sort>{{QStringLiteral("ASC"), QStringLiteral("status")}};
    const bj::value body = fetchIdeasRequest(filter, info);
    const QString url = path(QStringLiteral("/idea/list"));
    ApiClient* api = m_api;
    return loadListResult<IdeaPtr, YourIdeasListResponse>(
        *m_userErrors, QStringLiteral("Не удалось загрузить идеи"),
        [](const bj::value* json) { return YourIdeasListResponse::fromJson(json); },
        [api, url, body]() { return api->post(url, body); },
        [](const YourIdeasListResponse& r) { return ListLoadResult<IdeaPtr>::success(r.data, r.total, r.page, r.limit); },
        QStringLiteral("Загрузка идей"));
}

QCoro::Task<LoadResult<QList<SuccessIdea>>> IdeasRepository::fetchSuccessIdeas() {
    // Asks for page 0 with kPageSize entries and takes no page from the caller, so at most the
    // first ten stories are requested.
    Pagination pagination;
    pagination.page = 0;
    pagination.size = kPageSize;
    const bj::value body = fetchSuccessIdeasRequest(pagination);
    const QString url = path(QStringLiteral("/idea/successIdeas"));
    ApiClient* api = m_api;
    return loadResult<QList<SuccessIdea>, YourIdeasSuccessListResponse>(
        *m_userErrors, QStringLiteral("Не удалось загрузить истории успеха"),
        [](const bj::value* json) { return YourIdeasSuccessListResponse::fromJson(json); },
        [api, url, body]() {
            // The options are plain defaults, spelled out because the role pair is the argument
            // after them. The role travels beside the body, not inside it.
            RequestOptions options;
            return api->post(url, body, options, {{QStringLiteral("role"), QStringLiteral("IDEA_CREATOR")}});
        },
        [](const YourIdeasSuccessListResponse& r) { return LoadResult<QList<SuccessIdea>>::success(r.data); },
        QStringLiteral("Загрузка историй успеха"));
}

QCoro::Task<LoadResult<VotesListResponse>> IdeasRepository::fetchVotes(std::int64_t limit, std::int64_t page,
                                                                      VoteStatus status) {
    VoteFilter filter;
    // The filter takes a list of statuses, while callers ask for one at a time. It is filled
    // before fetchSort() is called on the same filter, so the sort is worked out from the finished
    // filter.
    filter.statuses = {status};
    PageInfo info;
    info.page = page;
    info.size = limit;
    info.sort = filter.fetchSort();
    const bj::value body = fetchVotesRequest(filter, info);
    const QString url = path(QStringLiteral("/vote/list"));
    ApiClient* api = m_api;
    // Reply and result are the same type here: the parsed reply is passed on whole, so the caller
    // keeps whatever it holds besides the votings.
    return loadResult<VotesListResponse, VotesListResponse>(
        *m_userErrors, QStringLiteral("Не удалось загрузить голосования"),
        [](const bj::value* json) { return VotesListResponse::fromJson(json); },
        [api, url, body]() { return api->post(url, body); },
        [](const VotesListResponse& r) { return LoadResult<VotesListResponse>::success(r); },
        QStringLiteral("Загрузка голосований"));
}

QCoro::Task<LoadResult<IdeaPtr>> IdeasRepository::fetchIdeaById(std::int64_t id) {
    const QString url = path(QStringLiteral("/idea/") + QString::number(id));
    ApiClient* api = m_api;
    // The last argument replaces the plain success check: an answer without an idea becomes a
    // failure with the "not found" message, which names the id.
    return loadResult<IdeaPtr, GetIdeaResponse>(
        *m_userErrors, QStringLiteral("Не удалось найти идею ") + QString::number(id),
        [](const bj::value* json) { return GetIdeaResponse::fromJson(json); }, [api, url]() { return api->get(url); },
        [](const GetIdeaResponse& r) { return LoadResult<IdeaPtr>::success(r.data); },
        QStringLiteral("Загрузка идеи ") + QString::number(id), &successWithIdea);
}

QCoro::Task<LoadResult<bool>> IdeasRepository::deleteIdeaById(std::int64_t id) {
    const QString url = path(QStringLiteral("/idea/") + QString::number(id));
    ApiClient* api = m_api;
    // The mapper ignores the parsed reply and yields true, so a successful result means that the
    // request was accepted and carries no further detail.
    return loadResult<bool, BoolResponse>(
        *m_userErrors, QStringLiteral("Не удалось удалить идею №") + QString::number(id),
        [](const bj::value* json) { return BoolResponse::fromJson(json); }, [api, url]() { return api->del(url); },
        [](const BoolResponse&) { return LoadResult<bool>::success(true); },
        QStringLiteral("Удаление идеи №") + QString::number(id));
}

QCoro::Task<LoadResult<bool>> IdeasRepository::changeStatusIdeaById(std::int64_t id) {
    // The id is sent as a string here, while estimateRequest sends it as a number. For id 42 the
    // body is ideaId "42", status "NEW", hasFiles true. The last value is fixed, so the call fits
    // ideas that have files; the wizard makes it after an upload or when stored files are present.
    const bj::value body = bj::object{{"ideaId", std::to_string(id)}, {"status", "NEW"}, {"hasFiles", true}};
    const QString url = path(QStringLiteral("/idea/status"));
    ApiClient* api = m_api;
    return loadResult<bool, BaseResponse>(
        *m_userErrors, QStringLiteral("Не удалось изменить статус идеи №") + QString::number(id),
        [](const bj::value* json) { return BaseResponse::fromJson(json); },
        [api, url, body]() { return api->post(url, body); },
        [](const BaseResponse&) { return LoadResult<bool>::success(true); },
        QStringLiteral("Изменение статуса идеи №") + QString::number(id));
}

QCoro::Task<LoadResult<IdeaPtr>> IdeasRepository::createIdea(CreateIdeaRequest request) {
    const bj::value body = request.toJson();
    const QString url = path(QStringLiteral("/idea"));
    ApiClient* api = m_api;
    return loadResult<IdeaPtr, GetIdeaResponse>(
        *m_userErrors, QStringLiteral("Не удалось создать идею"),
        [](const bj::value* json) { return GetIdeaResponse::fromJson(json); },
        [api, url, body]() { return api->post(url, body); },
        [](const GetIdeaResponse& r) { return LoadResult<IdeaPtr>::success(r.data); }, QStringLiteral("Создание идеи"),
        &successWithIdea);
}

// A missing comment and one made of spaces give the same body, without the note's key. For idea 7,
// rating 5 and the comment "  ok " the body holds 7, 5 and the note "ok". The rating is written as
// given; its range is the caller's concern.
bj::object estimateRequest(std::int64_t ideaId, int rating, const std::optional<QString>& comment) {
    bj::object o{{"ideaId", ideaId}, {"answerPointsByAuthor", rating}};
    if (comment && !comment->trimmed().isEmpty())
        o["answerPointsByAuthorNote"] = json::fromQString(comment->trimmed());
    return o;
}

// A coroutine itself, unlike the methods that return loadResult's task directly, because a null
// idea has to end in a failure without a request being sent. The idea and the comment are taken by
// value, so they live in the coroutine's frame across the await.
QCoro::Task<LoadResult<IdeaPtr>> IdeasRepository::estimateIdea(IdeaPtr idea, int rating, std::optional<QString> comment) {
    const QString failure = QStringLiteral("Не удалось отправить оценку реализации идеи");
    if (!idea)
        co_return LoadResult<IdeaPtr>::failure(failure);
    const bj::value body = estimateRequest(idea->id, rating, comment);
    const QString url = path(QStringLiteral("/idea/estimate"));
    ApiClient* api = m_api;
    auto sending = loadResult<IdeaPtr, GetIdeaResponse>(
        *m_userErrors, failure, [](const bj::value* json) { return GetIdeaResponse::fromJson(json); },
        [api, url, body]() { return api->post(url, body); },
        [](const GetIdeaResponse& r) { return LoadResult<IdeaPtr>::success(r.data); },
        QStringLiteral("Отправка оценки реализации идеи"), &successWithIdea);
    co_return co_await std::move(sending);
}

// Differs from createIdea in the address and the message. The URL names no idea, so the service
// can tell which one is meant only from the id inside the body; the wizard sets it from the idea
// it saved last.
QCoro::Task<LoadResult<IdeaPtr>> IdeasRepository::updateIdea(CreateIdeaRequest request) {
    const bj::value body = request.toJson();
    const QString url = path(QStringLiteral("/idea/edit"));
    ApiClient* api = m_api;
    return loadResult<IdeaPtr, GetIdeaResponse>(
        *m_userErrors, QStringLiteral("Не удалось обновить идею"),
        [](const bj::value* json) { return GetIdeaResponse::fromJson(json); },
        [api, url, body]() { return api->post(url, body); },
        [](const GetIdeaResponse& r) { return LoadResult<IdeaPtr>::success(r.data); },
        QStringLiteral("Обновление идеи"), &successWithIdea);
}

void sortCategories(QList<IdeaCategory>& categories) {
    std::stable_sort(categories.begin(), categories.end(), [](const IdeaCategory& a, const IdeaCategory& b) {
        // Level 1 with order 5 gives 105 and level 2 with order 3 gives 203, so parents come
        // before their children's level. The levels stay apart as long as order lies between 0 and
        // 99. The sort is stable: categories with equal keys keep the order in which the service
        // sent them.
        return a.level * 100 + a.order < b.level * 100 + b.order;
    });
}

QCoro::Task<LoadResult<QList<IdeaCategory>>> IdeasRepository::fetchCategories() {
    const QString url = path(QStringLiteral("/categories/list"));
    ApiClient* api = m_api;
    return loadResult<QList<IdeaCategory>, FetchCategoriesResponse>(
        *m_userErrors, QStringLiteral("Не удалось загрузить категории"),
        [](const bj::value* json) { return FetchCategoriesResponse::fromJson(json); },
        [api, url]() { return api->get(url); },
        [](const FetchCategoriesResponse& r) {
            // The reply is const, so the sort works on a copy. The wizard relies on this order
            // when it lists the children of a category.
            QList<IdeaCategory> sorted = r.data;
            sortCategories(sorted);
            return LoadResult<QList<IdeaCategory>>::success(sorted);
        },
        QStringLiteral("Хагрузка категорий"));
}

// Records a "like" for the object named by the id and the type, which are passed through
// unchanged.
QCoro::Task<LoadResult<bool>> IdeasRepository::voteForIdea(QString objId, QString objType) {
    const bj::value body = bj::object{{"systemCode", "lumo-bi"},
                                      {"objType", json::fromQString(objType)},
                                      {"objId", json::fromQString(objId)},
                                      {"type", "like_dislike"},
                                      {"subtype", "like"}};
    // Another service under the same back end takes the votes, so the URL is built from
    // backendUrl() and not through path(). It also expects PUT where the other sending calls use
    // POST.
    const QString url = m_api->backendUrl() + QStringLiteral("/lumo-history-comments-backend/api/v1/events/save");
    ApiClient* api = m_api;
    return loadResult<bool, BoolResponse>(
        *m_userErrors, QStringLiteral("Не удалось оставить ваш голос за выбранную идею"),
        [](const bj::value* json) { return BoolResponse::fromJson(json); },
        [api, url, body]() { return api->put(url, body); },
        [](const BoolResponse&) { return LoadResult<bool>::success(true); }, QStringLiteral("Голосование за идею"));
}

QCoro::Task<LoadResult<VotePtr>> IdeasRepository::fetchVoteById(std::int64_t id) {
    const QString url = path(QStringLiteral("/vote/") + QString::number(id));
    ApiClient* api = m_api;
    return loadResult<VotePtr, VoteResponse>(
        *m_userErrors, QStringLiteral("Не удалось найти голосование ") + QString::number(id),
        [](const bj::value* json) { return VoteResponse::fromJson(json); }, [api, url]() { return api->get(url); },
        [](const VoteResponse& r) { return LoadResult<VotePtr>::success(r.data); },
        QStringLiteral("Загрузка голосования"), &successWithVote);
}

QCoro::Task<LoadResult<QList<YourIdeaFilterField>>> IdeasRepository::fetchFilters() {
    const QString url = path(QStringLiteral("/idea/filters"));
    ApiClient* api = m_api;
    // The request is a POST without a body, although it just reads. The caller gets the list of
    // fields, not the whole reply.
    return loadResult<QList<YourIdeaFilterField>, FetchIdeasFilter>(
        *m_userErrors, QStringLiteral("Не загрузить допустимые фильтры"),
        [](const bj::value* json) { return FetchIdeasFilter::fromJson(json); },
        [api, url]() { return api->post(url); },
        [](const FetchIdeasFilter& r) { return LoadResult<QList<YourIdeaFilterField>>::success(r.fields); },
        QStringLiteral("Загрузка фильтров"));
}

QCoro::Task<LoadResult<QList<IdeaNotification>>> IdeasRepository::fetchNotifications() {
    // The delay is read before the pause, so a change made by setNotificationsDelayMs during it
    // affects later calls. Nothing of the repository is touched after the await, and the result is
    // a success in every case.
    auto pausing = QCoro::sleepFor(std::chrono::milliseconds(m_notificationsDelayMs));
    co_await std::move(pausing);
    co_return LoadResult<QList<IdeaNotification>>::success(mockIdeaNotifications());
}

} // namespace zanth::ideas
