/*
 * Pages in the comments of one news item and sends new ones from a text field, appending both to
 * the same list. The next page number is computed from the length of that list, and handleResponse
 * drops comments whose id is already held, so overlapping pages do no harm. Whether more can be
 * loaded and whether the form may be sent are bindings over the last page's count and the field's
 * text. Every resumed coroutine checks its guard before it touches the store, and dispose ends the
 * lifetime behind those guards.
 */
#include "cms_comments_state.h"

#include "zanth_common/models/app_exceptions.h"
#include "zanth_common/services/event_bus.h"
#include "zanth_common/stores/base/property_batch.h"
#include "zanth_common/stores/text_field/zanth_text_field_state_local.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_news/repository/cms_comments_repository.h"

#include <algorithm>

namespace zanth::news {

CmsCommentsState::CmsCommentsState(std::int64_t newsId, std::function<CmsCommentsRepository*()> repository,
                                   QObject* parent)
    : NetworkState(parent), m_newsId(newsId), m_repository(std::move(repository)),
      m_field(std::make_unique<ZanthTextFieldStateLocal>()) {
    spawn(this, m_field->initialize(), "CmsCommentsState::field");
    // A page that brings fewer than a full page of new comments is the last: a page of only
    // known ones would otherwise be asked for again and again.
    m_canLoadMore.setBinding([this] {
        const int added = m_lastPageAdded.value();
        return added < 0 || added >= CmsCommentsRepository::kPageSize;
    });
    // Text of blanks alone does not count as filled in; the trimming is for this test, and
    // addComment sends the text as typed.
    m_isFormValidated.setBinding([this] { return !m_field->bindableText().value().trimmed().isEmpty(); });
}

// Defined here because the header merely forward-declares ZanthTextFieldStateLocal, and unique_ptr
// needs the complete type to delete it.
CmsCommentsState::~CmsCommentsState() = default;

QCoro::Task<void> CmsCommentsState::initialize() {
    auto loading = loadComments();
    co_await std::move(loading);
}

QCoro::Task<void> CmsCommentsState::loadComments() {
    CmsCommentsRepository* repository = m_repository ? m_repository() : nullptr;
    if (!repository || isLoading())
        co_return;
    const auto guard = m_lifetime.guard();
    setLoading(true);
    // Integer division, so a partly filled last page is asked for again: one full page plus three
    // comments gives page 1, whose known comments handleResponse then skips.
    const std::int64_t page = m_comments.value().size() / CmsCommentsRepository::kPageSize;
    auto fetching = repository->fetchComments(m_newsId, page);
    const ListLoadResult<CmsComment> result = co_await std::move(fetching);
    if (!guard.alive())
        co_return;
    PropertyBatch batch;
    handleResponse(result);
    setLoading(false);
}

void CmsCommentsState::handleResponse(const ListLoadResult<CmsComment>& result) {
    clearError();
    // A success without items is not taken for an empty page: m_lastPageAdded keeps its value, and
    // so does canLoadMore.
    if (result.isSuccess() && result.items) {
        QList<CmsComment> held = m_comments.value();
        int added = 0;
        for (const CmsComment& comment : *result.items) {
            const bool known = std::any_of(held.cbegin(), held.cend(),
                                           [&](const CmsComment& c) { return c.id == comment.id; });
            if (!known) {
                held.push_back(comment);
                ++added;
            }
        }
        m_lastPageAdded = added;
        m_comments = held;
        return;
    }
    if (result.noConnection) {
        EventBus::instance().post(NoInternetConnectionException::make(m_lifetime.guard(), [this, guard = m_lifetime.guard()] {
            if (guard.alive())
                spawn(this, loadComments(), "CmsCommentsState::loadComments");
        }));
        return;
    }
    setError(result.errorMessage());
}

QCoro::Task<void> CmsCommentsState::addComment() {
    CmsCommentsRepository* repository = m_repository ? m_repository() : nullptr;
    if (!repository || !m_isFormValidated.value() || isLoading())
        co_return;
    const auto guard = m_lifetime.guard();
    setLoading(true);
    // What failed before is old news once the user sends again.
    clearError();
    auto sending = repository->createComment(m_newsId, m_field->text());
    const LoadResult<CmsComment> result = co_await std::move(sending);
    if (!guard.alive())
        co_return;
    PropertyBatch batch;
    bool accepted = false;
    if (result.isSuccess() && result.data) {
        QList<CmsComment> held = m_comments.value();
        // The user's own comment goes to the end of the list without touching m_lastPageAdded, so
        // sending does not change whether more pages can be loaded.
        held.push_back(*result.data);
        m_comments = held;
        // The field is emptied on success alone; after a failure the text stays, and the retry
        // below sends what the field holds at that time.
        m_field->reset();
        accepted = true;
    } else if (result.noConnection) {
        EventBus::instance().post(NoInternetConnectionException::make(guard, [this, guard] {
            if (guard.alive())
                spawn(this, addComment(), "CmsCommentsState::addComment");
        }));
    } else {
        setError(result.errorMessage());
    }
    m_hasJustSuccessfullyCompleted = accepted;
    setLoading(false);
}

QCoro::Task<void> CmsCommentsState::dispose() {
    // Ended before the wait on the field, so that a load or send resuming meanwhile returns at its
    // guard.
    m_lifetime.end();
    auto disposing = m_field->dispose();
    co_await std::move(disposing);
}

} // namespace zanth::news
