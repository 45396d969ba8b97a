#pragma once

#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_promotional_rates/models/cms_promotional_rates.h"

#include <QColor>
#include <QList>
#include <QWidget>

#include <functional>

namespace zanth {
class ZanthShadowedListItem;
}

namespace zanth::promotional_rates {

// One card a offer, titled with it, the section's picture on a square of the list's colour; a tap
// opens the offer.
class PromotionRateList : public QWidget {
    Q_OBJECT
public:
    struct Settings {
        QList<CmsPromotionalRates> offers;
        QColor placeholder;
        QString storageBase;
        std::function<void(const CmsPromotionalRates&)> onOpen;
    };

    PromotionRateList(KitContext& kit, Settings settings, QWidget* parent = nullptr);

    const QList<ZanthShadowedListItem*>& rows() const { return m_rows; }
    // The square behind a row's picture.
    static QColor placeholderOf(const ZanthShadowedListItem* row);

private:
    QList<ZanthShadowedListItem*> m_rows;
};

} // namespace zanth::promotional_rates
