/*
 * Prepares the comments page in two steps, one after the other: the item is made current in
 * NewsState, then its first comments are loaded.
 */
#include "news_comments_state.h"

#include "zanth_news/stores/news_state.h"

namespace zanth::news {

NewsCommentsState::NewsCommentsState(std::int64_t newsId, Collaborators collaborators, QObject* parent)
    : QObject(parent), m_newsId(newsId), m_c(std::move(collaborators)) {}

QCoro::Task<void> NewsCommentsState::initialize(std::optional<CmsNews> news) {
    const auto guard = m_lifetime.guard();
    m_isInitialized = false;
    // Made before the first wait, so commentsState() is not null while the item is still being
    // made current. A repeated call replaces the earlier store.
    m_comments = std::make_unique<CmsCommentsState>(m_newsId, m_c.repository);
    if (NewsState* store = m_c.news ? m_c.news() : nullptr) {
        auto current = news ? store->setCurrentNews(std::move(news)) : store->setCurrentNewsById(m_newsId);
        co_await std::move(current);
        // If disposed during the wait, the page is never marked ready.
        if (!guard.alive())
            co_return;
    }
    CmsCommentsState* comments = m_comments.get();
    auto loading = comments->initialize();
    co_await std::move(loading);
    if (!guard.alive())
        co_return;
    m_isInitialized = true;
}

QCoro::Task<void> NewsCommentsState::dispose() {
    m_lifetime.end();
    if (m_comments) {
        auto disposing = m_comments->dispose();
        co_await std::move(disposing);
    }
}

} // namespace zanth::news
