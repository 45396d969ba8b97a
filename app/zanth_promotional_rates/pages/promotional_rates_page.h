#pragma once

#include "zanth_promotional_rates/pages/promotional_rates_pages_context.h"

#include <QList>
#include <QWidget>

#include <memory>

class QScrollArea;

namespace zanth {
class PullToRefresh;
class ZanthEmptyResult;
class ZanthSectionWrapper;
}

namespace zanth::promotional_rates {

class PromotionalRatesPageStateLocal;

// "Предложения для сотрудников": a section a category with its first offers and, from three on,
// the link to all of them.
class PromotionalRatesPage : public QWidget {
    Q_OBJECT
public:
    explicit PromotionalRatesPage(PromotionalRatesPagesContext context, QWidget* parent = nullptr);
    ~PromotionalRatesPage() override;

    const QList<ZanthSectionWrapper*>& sections() const { return m_sections; }
    // Null unless shown.
    QWidget* skeleton() const { return m_skeleton; }
    ZanthEmptyResult* emptyResult() const { return m_empty; }
    QScrollArea* scrollArea() const { return m_scroll; }
    PullToRefresh* pull() const { return m_pull; }

private:
    void rebuild();
    QWidget* sectionsView();

    PromotionalRatesPagesContext m_c;
    std::unique_ptr<PromotionalRatesPageStateLocal> m_state;
    QWidget* m_body = nullptr;
    QWidget* m_skeleton = nullptr;
    ZanthEmptyResult* m_empty = nullptr;
    QScrollArea* m_scroll = nullptr;
    PullToRefresh* m_pull = nullptr;
    QList<ZanthSectionWrapper*> m_sections;
    bool m_rebuildQueued = false;
};

} // namespace zanth::promotional_rates
