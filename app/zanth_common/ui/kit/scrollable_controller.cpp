/*
 * Listens to one scroll bar and turns its value changes into page and percentage reports. attach
 * makes the connection, changed checks the value and shifts it to start at zero, and compute does
 * the arithmetic without touching any state.
 */
#include "scrollable_controller.h"

#include "zanth_common/ui/layout_helpers.h"

#include <cmath>

namespace zanth {

ScrollableController::ScrollableController(OnChange onChange) : m_onChange(std::move(onChange)) {}

ScrollableController::~ScrollableController() {
    dispose();
}

void ScrollableController::attach(QScrollBar* bar) {
    QObject::disconnect(m_connection);
    m_bar = bar;
    if (bar)
        m_connection = QObject::connect(bar, &QScrollBar::valueChanged, bar, [this] { changed(); });
}

int ScrollableController::contentHeight() const {
    return m_bar ? m_bar->pageStep() : 0;
}

// The connected lambda holds a plain pointer to this controller, which is no QObject, so the
// connection must be cut before the controller goes; the destructor does it through here.
void ScrollableController::dispose() {
    QObject::disconnect(m_connection);
    m_bar = nullptr;
}

ScrollableControllerChangeOutput ScrollableController::compute(double offset, double maxExtent,
                                                               double visibleExtent) {
    // Written as negated comparisons so that NaN also ends in zeros; this check also keeps the
    // division below from dividing by zero.
    if (!(maxExtent > 0) || !(visibleExtent > 0))
        return {};
    // A range of 1000 over a visible extent of 300 is 3.33 and gives 3 pages; 1050 over 300 is 3.5
    // and gives 4.
    const int pages = static_cast<int>(std::lround(maxExtent / visibleExtent));
    const layout::ScrollPaginationData data = layout::calculateScrollPaginationData(offset, maxExtent, pages);
    return {pages, data.currentPage, data.percent};
}

void ScrollableController::changed() {
    if (!m_bar || !m_onChange)
        return;
    const int value = m_bar->value();
    if (value < m_bar->minimum() || value > m_bar->maximum())
        return;
    m_onChange(compute(value - m_bar->minimum(), m_bar->maximum() - m_bar->minimum(), m_bar->pageStep()));
}

} // namespace zanth
