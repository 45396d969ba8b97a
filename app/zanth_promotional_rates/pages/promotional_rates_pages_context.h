#pragma once

#include "zanth_promotional_rates/models/cms_promotional_rates.h"

#include <QCoroTask>
#include <QStringList>

#include <functional>

class QWidget;

namespace zanth {
class KitContext;
}

namespace zanth::promotional_rates {

class PromotionalRatesState;

// What the offers' pages get from the program.
struct PromotionalRatesPagesContext {
    KitContext* kit = nullptr;
    PromotionalRatesState* offers = nullptr;
    QString storageBase;
    // The offer page's bottom spacer.
    int bottomPadding = 0;
    std::function<void(const CmsPromotionalRates&)> openOffer;
    std::function<void(std::int64_t promotionalRateId, const CmsPromotionalRatesItem&)> openItem;
    // A page of the offers of one section, shown over the current one without a route; takes it.
    std::function<void(QWidget* page)> showPage;
    std::function<void(const QStringList& urls, int index)> openGallery;
    // The page itself: it goes.
    std::function<void(QWidget* page)> close;
};

} // namespace zanth::promotional_rates
