/*
 * Builds a column of cards, one for each offer in the given order, and keeps pointers to them for
 * rows(). The placeholder colour goes into both the square and a property of the row, and
 * placeholderOf reads it back from the row.
 */
#include "promotion_rate_list.h"

#include "zanth_common/ui/kit/zanth_shadowed_list_item.h"
#include "zanth_common/services/network/api_client.h"
#include "zanth_promotional_rates/ui/offer_stops.h"

#include <QVBoxLayout>

namespace zanth::promotional_rates {

namespace {

constexpr const char* kPlaceholderProperty = "offerPlaceholder";

QWidget* square(const QColor& colour) {
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("PromotionRateList__placeholder"));
    box->setFixedSize(64, 64);
    // A plain QWidget does not paint its palette's Window colour without this.
    box->setAutoFillBackground(true);
    QPalette palette = box->palette();
    palette.setColor(QPalette::Window, colour);
    box->setPalette(palette);
    box->setProperty(kPlaceholderProperty, colour);
    return box;
}

} // namespace

PromotionRateList::PromotionRateList(KitContext& kit, Settings settings, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("PromotionRateList"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    for (const CmsPromotionalRates& offer : settings.offers) {
        ZanthShadowedListItem::Settings s;
        s.title = offer.title;
        const QString url = offer.iconImageUrl(settings.storageBase).value_or(QString());
        // An icon that is missing or not at a network address leaves the picture unset.
        if (isNetworkUrl(url))
            s.picture = url;
        s.leading = square(settings.placeholder);
        // Copies the callback and the offer, as a tap comes after settings is gone.
        s.onTap = [open = settings.onOpen, offer] {
            if (open)
                open(offer);
        };
        auto* row = new ZanthShadowedListItem(kit, std::move(s), this);
        row->setObjectName(QStringLiteral("PromotionRateList__row"));
        row->setAccessibleName(offer.title);
        nameStops(row, offer.title);
        row->setProperty(kPlaceholderProperty, settings.placeholder);
        column->addWidget(row);
        m_rows.append(row);
    }
}

// A null row, or one without the property, gives an invalid colour.
QColor PromotionRateList::placeholderOf(const ZanthShadowedListItem* row) {
    return row ? row->property(kPlaceholderProperty).value<QColor>() : QColor();
}

} // namespace zanth::promotional_rates
