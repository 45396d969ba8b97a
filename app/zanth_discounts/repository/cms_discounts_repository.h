#pragma once

#include "zanth_discounts/models/cms_discounts_filter.h"

#include "zanth_common/services/repositories/cms_repositories.h"

#include <optional>

namespace zanth {

// The content service's client for discounts: the section names, pages of a filter, and one
// discount by id. Likes, views and favourites are the base's.
class CmsDiscountsRepository : public NewCmsRepository {
public:
    using NewCmsRepository::NewCmsRepository;

    static constexpr std::int64_t kPageSize = 5;

    static boost::json::object loadDiscountsBody(const CmsDiscountsFilter& filter, std::int64_t page);

    virtual QCoro::Task<ListLoadResult<QString>> loadAvailableCategories();
    virtual QCoro::Task<ListLoadResult<CmsDiscount>> loadDiscounts(CmsDiscountsFilter filter, std::int64_t page);
    // No discount and no error when the reply holds none.
    virtual QCoro::Task<LoadResult<std::optional<CmsDiscount>>> fetchDiscountById(std::int64_t id);
};

} // namespace zanth
