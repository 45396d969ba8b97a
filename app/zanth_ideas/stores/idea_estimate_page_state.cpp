/*
 * Sends a star rating, with an optional note, for one idea to the repository and keeps the idea
 * that comes back. The trimmed comment feeds both the validation and the request, so what is
 * checked is what is sent. An accepted answer replaces the held idea and is passed on to the idea
 * lists.
 */
#include "zanth_ideas/stores/idea_estimate_page_state.h"

#include "zanth_common/stores/text_field/zanth_text_field_state_local.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_ideas/services/ideas_repository.h"
#include "zanth_ideas/stores/repository_call.h"
#include "zanth_ideas/stores/your_ideas_state.h"

#include <QPointer>

namespace zanth::ideas {

IdeaEstimatePageState::IdeaEstimatePageState(RepositoryLookup repository, std::function<YourIdeasState*()> ideasState,
                                             IdeaPtr idea, QObject* parent)
    : NetworkState(parent), m_repository(std::move(repository)), m_ideasState(std::move(ideasState)),
      m_idea(std::move(idea)), m_comment(new ZanthTextFieldStateLocal(this)) {}

IdeaEstimatePageState::~IdeaEstimatePageState() = default;

// Text of spaces alone yields nullopt, so it can't satisfy a required comment.
std::optional<QString> IdeaEstimatePageState::comment() const {
    const QString trimmed = m_comment->text().trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

QCoro::Task<void> IdeaEstimatePageState::initialize() {
    auto starting = m_comment->initialize();
    co_await std::move(starting);
}

QCoro::Task<void> IdeaEstimatePageState::estimate() {
    // Validation also guarantees the rating dereferenced below: 3 stars with a blank comment stop
    // here, 4 stars go through without one.
    if (isLoading() || !isValidated())
        co_return;
    // Becomes null if this object is destroyed during the await, so no member is touched
    // afterwards.
    QPointer<IdeaEstimatePageState> self(this);
    clearState();
    setLoading(true);
    m_accepted = false;
    auto sending = callRepository<IdeaPtr>(m_repository, QStringLiteral("Не удалось отправить оценку реализации идеи"),
                                           [idea = m_idea.value(), rating = *m_rating.value(), note = comment()](IdeasRepository& r) {
                                               return r.estimateIdea(idea, rating, note);
                                           });
    const LoadResult<IdeaPtr> result = co_await std::move(sending);
    if (!self)
        co_return;
    // A success carrying no idea leaves m_accepted false and the lists unchanged.
    if (result.isSuccess() && result.data && *result.data) {
        m_idea = *result.data;
        m_accepted = true;
        if (YourIdeasState* lists = m_ideasState ? m_ideasState() : nullptr)
            lists->updateIdeasBy(*result.data);
    }
    // The callback runs estimate() afresh, rereading the rating and comment.
    finish(result, [self] {
        if (self)
            spawn(self, self->estimate(), "IdeaEstimatePageState::retry");
    });
}

QCoro::Task<void> IdeaEstimatePageState::dispose() {
    m_rating = 0;
    auto disposing = m_comment->dispose();
    co_await std::move(disposing);
}

} // namespace zanth::ideas
