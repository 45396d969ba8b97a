/*
 * Folds repeated requests into one zero-delay call; requests made during it queue another.
 */
#include "once_per_turn.h"

#include <QTimer>

namespace zanth {

void OncePerTurn::schedule() {
    if (std::exchange(m_queued, true))
        return;
    QTimer::singleShot(0, m_owner, [this] {
        m_queued = false;
        m_run();
    });
}

} // namespace zanth
