/*
 * Makes the page's item current in NewsState, preferring the item handed over to a lookup by id;
 * with a null NewsState it does nothing.
 */
#include "news_item_detail_state_local.h"

#include "zanth_common/utils/async/spawn.h"
#include "zanth_news/stores/news_state.h"

namespace zanth::news {

void NewsItemDetailStateLocal::initialize(const std::optional<CmsNews>& news) {
    if (!m_news)
        return;
    NewsState* state = m_news;
    if (news)
        spawn(state, state->setCurrentNews(news), "NewsState::setCurrentNews");
    else
        spawn(state, state->setCurrentNewsById(m_newsId), "NewsState::setCurrentNewsById");
}

} // namespace zanth::news
