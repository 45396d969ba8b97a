#pragma once

#include "zanth_promotional_rates/pages/promotional_rates_pages_context.h"

#include <QWidget>

namespace zanth::promotional_rates {

class PromotionRateList;

// Every offer of one category, under the category's name.
class PromotionalRateListPage : public QWidget {
    Q_OBJECT
public:
    PromotionalRateListPage(PromotionalRatesPagesContext context, const QString& category,
                            const QList<CmsPromotionalRates>& offers, QWidget* parent = nullptr);

    PromotionRateList* list() const { return m_list; }
    // In place of the context's: what a tap on an offer and the back control do.
    // What the back control does.
    void closePage() {
        if (m_close)
            m_close();
    }
    void setHandlers(std::function<void(const CmsPromotionalRates&)> open, std::function<void()> close);

private:
    PromotionRateList* m_list = nullptr;
    std::function<void(const CmsPromotionalRates&)> m_open;
    std::function<void()> m_close;
};

} // namespace zanth::promotional_rates
