/*
 * Lists the kinds of personal insurance as a column of tappable rows inside a titled content page.
 * shownKinds picks the kinds and their order, the constructor turns each into a tile, and a tap
 * hands that tile's kind to the openDetail callback from the settings. The page keeps no state
 * beyond the list of tiles.
 */
#include "dms_and_insurance_page.h"

#include "zanth_common/ui/kit/bottom_action_wrapper.h"
#include "zanth_common/ui/kit/zanth_cms_content_page_wrapper.h"
#include "zanth_common/ui/kit/zanth_clickable.h"
#include "zanth_common/ui/kit/zanth_menu_list_tile.h"
#include "zanth_common/ui/primitives/ink_surface.h"

#include <QVBoxLayout>

namespace zanth::dms {

QList<DmsAndInsuranceType> DmsAndInsurancePage::shownKinds(bool marketPlaceUser) {
    if (marketPlaceUser)
        return {DmsAndInsuranceType::dmsPolicy, DmsAndInsuranceType::travelInsurance};
    // The row order is the order of kDmsAndInsuranceTypes, so reordering that array reorders the
    // page.
    return {std::begin(kDmsAndInsuranceTypes), std::end(kDmsAndInsuranceTypes)};
}

DmsAndInsurancePage::DmsAndInsurancePage(KitContext& kit, Settings settings, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("DmsAndInsurancePage"));
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 24, 0, BottomActionWrapper::calculateBottomPadding(0));
    column->setSpacing(16);
    // Moved once into shared storage, so the row handlers share one callable instead of a copy
    // each. An empty callback is allowed: the handler tests it before the call, and the tap then
    // does nothing.
    auto openDetail = std::make_shared<std::function<void(DmsAndInsuranceType)>>(std::move(settings.openDetail));
    for (DmsAndInsuranceType kind : shownKinds(settings.marketPlaceUser)) {
        ZanthMenuListTile::Settings row;
        row.title = dmsAndInsuranceTitle(kind);
        row.picture = dmsAndInsuranceImage(kind);
        row.onTap = [openDetail, kind] {
            if (*openDetail)
                (*openDetail)(kind);
        };
        auto* tile = new ZanthMenuListTile(kit, row);
        tile->setObjectName(QStringLiteral("DmsAndInsurancePage__row"));
        tile->setAccessibleName(row.title);
        // Read out by its title where Tab stops.
        if (InkSurface* stop = tile->clickable()->inkSurface())
            stop->setAccessibleName(row.title);
        column->addWidget(tile);
        // Kept in row order for rows(); the body widget owns the tiles.
        m_rows << tile;
    }
    column->addStretch();

    ZanthCmsContentPageWrapper::Settings page;
    page.title = QStringLiteral("Личное страхование");
    page.headerHeight = 0;
    page.content = body;
    page.contentPadding = QMargins(24, 0, 24, 0);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new ZanthCmsContentPageWrapper(kit, std::move(page), this));
}

} // namespace zanth::dms
