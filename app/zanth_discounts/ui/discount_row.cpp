/*
 * Builds one discount's row from the kit's list item and gives the inner widgets that take the
 * keyboard focus a readable name.
 */
#include "discount_row.h"

#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_content_services.h"
#include "zanth_common/ui/kit/zanth_shadowed_list_item.h"


namespace zanth::discounts {

void nameStops(QWidget* control, const QString& name) {
    control->setAccessibleName(name);
    // Finds only children that exist already, so it has to run after the control is built. A stop
    // with a name of its own keeps it; an empty name or one starting with '@' is replaced.
    for (QWidget* stop : control->findChildren<QWidget*>())
        if ((stop->focusPolicy() & Qt::TabFocus) &&
            (stop->accessibleName().isEmpty() || stop->accessibleName().startsWith(QLatin1Char('@'))))
            stop->setAccessibleName(name);
}

QWidget* discountRow(KitContext& kit, const CmsDiscount& discount, std::function<void()> onTap, QWidget* parent) {
    ZanthShadowedListItem::Settings s;
    s.title = discount.title;
    const ZanthContentServices* services = ZanthContentServices::of(kit);
    s.picture = discount.imageUrl(services ? services->storage() : QString());
    s.onTap = std::move(onTap);
    s.height = 88;
    s.draft = discount.publishStatus == CmsPublishStatus::draft;
    auto* row = new ZanthShadowedListItem(kit, s, parent);
    // The id sets rows apart: the discount with id 7 is Discounts__discount_7.
    row->setObjectName(QStringLiteral("Discounts__discount_%1").arg(discount.id));
    nameStops(row, discount.title);
    return row;
}

} // namespace zanth::discounts
