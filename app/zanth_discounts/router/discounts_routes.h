#pragma once

#include <QString>

namespace zanth {
class ZanthRouter;
}

namespace zanth::discounts {

// A section's discounts: "discounts_by_category_page" with the category's name.
void goToDiscountsListPage(ZanthRouter& router, const QString& category);

// The detail route's id: a whole number, else 0.
int discountIdParameter(const QString& text);

} // namespace zanth::discounts
