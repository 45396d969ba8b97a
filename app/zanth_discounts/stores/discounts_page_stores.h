#pragma once

#include "zanth_discounts/models/cms_discounts_filter.h"

#include "zanth_common/models/content/cms_activity.h"
#include "zanth_common/stores/base/cms_search_by_tag_state.h"

#include <functional>

namespace zanth {

class CmsDiscountsRepository;
class DiscountsState;

// The discounts page's own store: opening the page pages the current filter on in the background.
class DiscountsPageStateLocal {
public:
    explicit DiscountsPageStateLocal(DiscountsState& discounts) : m_discounts(discounts) {}
    void initialize();
    void dispose() {}

private:
    DiscountsState& m_discounts;
};

// A section's list switches the app-wide filter to its section while it is open and puts the
// previous one back, without a load, when it closes.
class DiscountsByCategoryPageStateLocal {
public:
    DiscountsByCategoryPageStateLocal(DiscountsState& discounts, QString category)
        : m_discounts(discounts), m_category(std::move(category)) {}
    void initialize();
    void dispose();
    const QString& category() const { return m_category; }
    const CmsDiscountsFilter& prevFilter() const { return m_prevFilter; }

private:
    DiscountsState& m_discounts;
    QString m_category;
    CmsDiscountsFilter m_prevFilter;
};

// The discounts of one tag, 5 a page. An answer without discounts ends the list, so a tag nobody
// used shows its empty text instead of asking for one page after another.
class DiscountsByTagStateLocal : public CmsSearchByTagState<CmsDiscount> {
public:
    using RepositoryLookup = std::function<CmsDiscountsRepository*()>;

    DiscountsByTagStateLocal(RepositoryLookup repository, const QString& tag, QObject* parent = nullptr);

    const CmsDiscountsFilter& discountsFilter() const { return m_discountsFilter; }
    bool hasMore() const { return canLoadMore() && !m_exhausted; }
    void dispose() { m_lifetime.end(); }

protected:
    QCoro::Task<ListLoadResult<CmsDiscount>> loadData() override;

private:
    RepositoryLookup m_repository;
    CmsDiscountsFilter m_discountsFilter;
    bool m_exhausted = false;
};

} // namespace zanth
