/*
 * Starts the news load when the page opens and lends the stories store the news page's filter
 * until it closes. The stories store is optional, and without it the news alone is loaded.
 */
#include "news_page_state_local.h"

#include "news_state.h"

#include "zanth_common/utils/async/spawn.h"
#include "zanth_stories/stores/stories_state.h"

namespace zanth::news {

NewsPageStateLocal::NewsPageStateLocal(NewsState& news, stories::StoriesState* stories, QObject* parent)
    : QObject(parent), m_news(news), m_stories(stories) {}

void NewsPageStateLocal::initialize() {
    m_initialized = true;
    spawn(&m_news, m_news.initialLoadNews(), "NewsState::initialLoadNews");
    if (m_stories)
        spawn(m_stories, m_stories->setCurrentFilter(cmsStoriesFilter()), "StoriesState::setCurrentFilter");
}

void NewsPageStateLocal::dispose() {
    // A dispose without initialize, or a second one, must not put the main page's filter over one
    // that has been set since.
    if (!m_initialized)
        return;
    m_initialized = false;
    if (m_stories)
        spawn(m_stories, m_stories->setCurrentFilter(stories::StoriesState::mainPageFilter(), false),
              "StoriesState::setCurrentFilter");
}

} // namespace zanth::news
