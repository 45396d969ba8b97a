/*
 * Supplies the paging base class with the news of one tag: the constructor gives it a filter, and
 * loadData fetches the page that the base's m_filter and m_page describe.
 */
#include "news_by_tag_state_local.h"

#include "zanth_news/repository/cms_news_repository.h"

namespace zanth::news {

namespace {

CmsNewsFilter tagFilter(const QString& tag) {
    // Built on the general news filter, so the tag narrows that selection and its other settings
    // stay.
    CmsNewsFilter filter = newsFilter();
    filter.tag = tag;
    return filter;
}

} // namespace

NewsByTagStateLocal::NewsByTagStateLocal(const QString& tag, std::function<CmsNewsRepository*()> repository,
                                         QObject* parent)
    : CmsSearchByTagState<CmsNews>(tagFilter(tag), parent), m_repository(std::move(repository)) {}

QCoro::Task<ListLoadResult<CmsNews>> NewsByTagStateLocal::loadData() {
    CmsNewsRepository* repository = m_repository ? m_repository() : nullptr;
    // Without a repository the caller gets a default-constructed result and no request is made.
    if (!repository) {
        ListLoadResult<CmsNews> none;
        co_return none;
    }
    auto loading = repository->loadNews(m_filter, m_page, 10);
    co_return co_await std::move(loading);
}

} // namespace zanth::news
