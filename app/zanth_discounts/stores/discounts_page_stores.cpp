/*
 * Connects the discounts pages to their data. The general page and the section page drive the
 * shared DiscountsState, while the tag page asks the repository itself. The section page's
 * initialize() must run before its dispose(), which puts the saved filter back.
 */
#include "discounts_page_stores.h"

#include "discounts_state.h"

#include "zanth_discounts/repository/cms_discounts_repository.h"

#include "zanth_common/utils/async/spawn.h"

namespace zanth {

void DiscountsPageStateLocal::initialize() {
    spawn(&m_discounts, m_discounts.loadDiscounts(), "DiscountsState::loadDiscounts");
}

void DiscountsByCategoryPageStateLocal::initialize() {
    // Saved before the switch below; afterwards the old filter could no longer be read.
    m_prevFilter = m_discounts.currentFilter();
    spawn(&m_discounts, m_discounts.setCurrentFilter(CmsDiscountsFilter::bySection(m_category)),
          "DiscountsState::setCurrentFilter");
}

void DiscountsByCategoryPageStateLocal::dispose() {
    spawn(&m_discounts, m_discounts.setCurrentFilter(m_prevFilter, false), "DiscountsState::setCurrentFilter");
}

DiscountsByTagStateLocal::DiscountsByTagStateLocal(RepositoryLookup repository, const QString& tag, QObject* parent)
    : CmsSearchByTagState<CmsDiscount>(CmsDiscountsFilter::byTag(tag), parent), m_repository(std::move(repository)),
      m_discountsFilter(CmsDiscountsFilter::byTag(tag)) {}

QCoro::Task<ListLoadResult<CmsDiscount>> DiscountsByTagStateLocal::loadData() {
    CmsDiscountsRepository* repository = m_repository ? m_repository() : nullptr;
    if (!repository)
        co_return ListLoadResult<CmsDiscount>::failure(QStringLiteral("Не удалось загрузить ставки и льготы"));
    const auto guard = m_lifetime.guard();
    if (m_page == 0)
        m_exhausted = false;
    auto loading = repository->loadDiscounts(m_discountsFilter, m_page);
    ListLoadResult<CmsDiscount> result = co_await std::move(loading);
    // Only a successful empty answer ends the list; after a failed load the tag can be asked for
    // again.
    if (guard.alive() && result.isSuccess() && (!result.items || result.items->isEmpty()))
        m_exhausted = true;
    co_return result;
}

} // namespace zanth
