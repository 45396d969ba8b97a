#pragma once

#include "zanth_common/models/load_result.h"
#include "zanth_ideas/models/create_idea_request.h"
#include "zanth_ideas/models/idea.h"
#include "zanth_ideas/models/idea_filter.h"
#include "zanth_ideas/models/idea_notification.h"
#include "zanth_ideas/models/vote.h"

#include <QCoroTask>

#include <cstdint>

namespace zanth {
class ApiClient;
class UserErrors;
} // namespace zanth

namespace zanth::ideas {

// The client of the ideas service. Keeps no state; every call ends in a result and never throws.
class IdeasRepository {
public:
    static constexpr int kPageSize = 10;

    // Both must outlive the repository and its calls.
    IdeasRepository(ApiClient& api, const UserErrors& userErrors);

    // The back end's address, "/idea-", the service word and "/api/v1".
    QString baseUrl() const;

    QCoro::Task<ListLoadResult<IdeaPtr>> fetchIdeas(YourIdeaFilter filter, std::int64_t page = 0);
    QCoro::Task<LoadResult<QList<SuccessIdea>>> fetchSuccessIdeas();
    QCoro::Task<LoadResult<VotesListResponse>> fetchVotes(std::int64_t limit, std::int64_t page, VoteStatus status);
    QCoro::Task<LoadResult<IdeaPtr>> fetchIdeaById(std::int64_t id);
    QCoro::Task<LoadResult<bool>> deleteIdeaById(std::int64_t id);
    QCoro::Task<LoadResult<bool>> changeStatusIdeaById(std::int64_t id);
    // Both succeed only with the idea the service answers with.
    QCoro::Task<LoadResult<IdeaPtr>> createIdea(CreateIdeaRequest request);
    QCoro::Task<LoadResult<IdeaPtr>> updateIdea(CreateIdeaRequest request);
    QCoro::Task<LoadResult<QList<IdeaCategory>>> fetchCategories();
    QCoro::Task<LoadResult<bool>> voteForIdea(QString objId, QString objType);
    QCoro::Task<LoadResult<VotePtr>> fetchVoteById(std::int64_t id);
    QCoro::Task<LoadResult<QList<YourIdeaFilterField>>> fetchFilters();
    // The author's rating of their implemented idea; the reply is the idea as rated.
    QCoro::Task<LoadResult<IdeaPtr>> estimateIdea(IdeaPtr idea, int rating, std::optional<QString> comment);
    // The client's own notices, after a pause that stands for the service's answer.
    QCoro::Task<LoadResult<QList<IdeaNotification>>> fetchNotifications();
    static constexpr int kNotificationsDelayMs = 1000;
    void setNotificationsDelayMs(int ms) { m_notificationsDelayMs = ms; }

private:
    QString path(const QString& tail) const { return baseUrl() + tail; }

    ApiClient* m_api;
    const UserErrors* m_userErrors;
    int m_notificationsDelayMs = kNotificationsDelayMs;
};

// The estimate's body: the note trimmed, and left out when it is blank.
boost::json::object estimateRequest(std::int64_t ideaId, int rating, const std::optional<QString>& comment);

// Ascending by level × 100 + order.
void sortCategories(QList<IdeaCategory>& categories);

} // namespace zanth::ideas
