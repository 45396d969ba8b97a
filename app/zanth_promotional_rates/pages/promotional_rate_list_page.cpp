/*
 * Shows all offers of one category as cards in a scroll area, under an app bar titled with the
 * category. The constructor builds everything once and stores two callbacks, for a tapped offer
 * and for going back, taken from the context at first. The widgets look the callbacks up when they
 * are used, so setHandlers() can replace them later.
 */
#include "promotional_rate_list_page.h"

#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_app_bar.h"
#include "zanth_common/ui/layout_helpers.h"
#include "zanth_promotional_rates/ui/offer_stops.h"
#include "zanth_promotional_rates/ui/promotion_rate_list.h"
#include "zanth_common/ui/theme/promotional_rates_styles.h"

#include <QScrollArea>
#include <QVBoxLayout>

namespace zanth::promotional_rates {

PromotionalRateListPage::PromotionalRateListPage(PromotionalRatesPagesContext context, const QString& category,
                                                 const QList<CmsPromotionalRates>& offers, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("PromotionalRateListPage"));
    KitContext& kit = *context.kit;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    ZanthAppBar::Settings bar;
    bar.title = category;
    m_open = context.openOffer;
    // The context's close wants to be told which page goes, while the stored callback takes
    // nothing, so this wrapper passes the page. With no close in the context it does nothing.
    m_close = [close = context.close, this] {
        if (close)
            close(this);
    };
    bar.onBack = [this] {
        if (m_close)
            m_close();
    };
    layout->addWidget(new ZanthAppBar(kit, bar, this));
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(24, 24, 24, 24);
    PromotionRateList::Settings s;
    s.offers = offers;
    s.placeholder = QColor::fromRgba(kPromotionalRatesStyle.categoryPage);
    s.storageBase = context.storageBase;
    // Goes through m_open instead of copying it, so a tap after setHandlers() reaches the new
    // handler.
    s.onOpen = [this](const CmsPromotionalRates& offer) {
        if (m_open)
            m_open(offer);
    };
    m_list = new PromotionRateList(kit, std::move(s), content);
    column->addWidget(m_list);
    column->addStretch(1);
    QScrollArea* scroll = layout::transparentScrollArea(content, this);
    ringScroll(scroll, category);
    layout->addWidget(scroll, 1);
}

// Replaces both callbacks together. An empty one leaves its control doing nothing; it does not
// bring back the context's.
void PromotionalRateListPage::setHandlers(std::function<void(const CmsPromotionalRates&)> open,
                                          std::function<void()> close) {
    m_open = std::move(open);
    m_close = std::move(close);
}

} // namespace zanth::promotional_rates
