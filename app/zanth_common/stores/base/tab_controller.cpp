/*
 * Keeps the current tab index between 0 and length - 1, and remembers the one before it.
 */
#include "tab_controller.h"

#include <algorithm>

namespace zanth {

TabController::TabController(int length, int initialIndex, QObject* parent)
    : QObject(parent), m_length(std::max(0, length)),
      m_index(m_length > 0 ? std::clamp(initialIndex, 0, m_length - 1) : 0), m_previousIndex(m_index) {}

void TabController::setIndex(int index) {
    // Without tabs the upper bound would be -1, below the lower one, which std::clamp does not
    // allow.
    if (m_length == 0)
        return;
    const int clamped = std::clamp(index, 0, m_length - 1);
    if (clamped == m_index)
        return;
    m_previousIndex = m_index;
    m_index = clamped;
    Q_EMIT indexChanged(m_index);
}

} // namespace zanth
