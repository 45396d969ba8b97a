#pragma once

#include "zanth_promotional_rates/pages/promotional_rates_pages_context.h"

#include <QList>
#include <QWidget>

#include <memory>

namespace zanth {
class ZanthCmsContentPageWrapper;
class ZanthEmptyResult;
class ZanthInfoBlock;
class ZanthMenuListTile;
}

namespace zanth::promotional_rates {

class PromotionalRatesDetailPageStateLocal;

// One offer: its rate, fee and term, the description, the rate lines, the note and the contacts.
class PromotionalRatesDetailPage : public QWidget {
    Q_OBJECT
public:
    PromotionalRatesDetailPage(PromotionalRatesPagesContext context, std::int64_t promotionalRateId,
                               QWidget* parent = nullptr);
    ~PromotionalRatesDetailPage() override;

    PromotionalRatesDetailPageStateLocal& state() const { return *m_state; }
    // Null unless shown.
    ZanthCmsContentPageWrapper* frame() const { return m_frame; }
    ZanthEmptyResult* emptyResult() const { return m_empty; }
    ZanthInfoBlock* infoBlock() const { return m_info; }
    const QList<ZanthMenuListTile*>& rateRows() const { return m_rateRows; }
    // The headings shown, in their order.
    QStringList headings() const { return m_headings; }

    // The info block's lines of an offer, without their bullets.
    static QStringList infoLines(const CmsPromotionalRates& offer);

private:
    void rebuild();
    QWidget* body(const CmsPromotionalRates& offer);

    PromotionalRatesPagesContext m_c;
    std::unique_ptr<PromotionalRatesDetailPageStateLocal> m_state;
    QWidget* m_shown = nullptr;
    ZanthCmsContentPageWrapper* m_frame = nullptr;
    ZanthEmptyResult* m_empty = nullptr;
    ZanthInfoBlock* m_info = nullptr;
    QList<ZanthMenuListTile*> m_rateRows;
    QStringList m_headings;
    bool m_rebuildQueued = false;
};

} // namespace zanth::promotional_rates
