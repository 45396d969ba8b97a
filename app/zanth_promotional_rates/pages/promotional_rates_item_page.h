#pragma once

#include "zanth_promotional_rates/pages/promotional_rates_pages_context.h"

#include <QWidget>

#include <optional>

namespace zanth {
class ZanthEmptyResult;
}

namespace zanth::promotional_rates {

// One rate line of the current offer: its information, its fee and its note. Opened without its
// line (by a link) it closes itself after its first frame.
class PromotionalRatesItemPage : public QWidget {
    Q_OBJECT
public:
    PromotionalRatesItemPage(PromotionalRatesPagesContext context, std::optional<CmsPromotionalRatesItem> item,
                             QWidget* parent = nullptr);

    ZanthEmptyResult* emptyResult() const { return m_empty; }
    QStringList headings() const { return m_headings; }

private:
    void rebuild();

    PromotionalRatesPagesContext m_c;
    std::optional<CmsPromotionalRatesItem> m_item;
    QWidget* m_shown = nullptr;
    ZanthEmptyResult* m_empty = nullptr;
    QStringList m_headings;
};

} // namespace zanth::promotional_rates
