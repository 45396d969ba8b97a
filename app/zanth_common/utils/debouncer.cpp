#include "debouncer.h"

namespace zanth {

Debouncer& Debouncer::shared() {
    static Debouncer debouncer;
    return debouncer;
}

void Debouncer::debounce(const QString& tag, std::chrono::milliseconds delay, std::function<void()> action) {
    // Replacing the entry destroys the old timer, which cancels its action.
    m_pending[tag] = TimerSource::current().start(delay, false, [this, tag, action = std::move(action)] {
        // The action may debounce the same tag again: the entry goes before it runs, and the
        // timer that is firing stays alive until the tick returns.
        TimerPtr firing;
        if (const auto it = m_pending.find(tag); it != m_pending.end()) {
            firing = std::move(it->second);
            m_pending.erase(it);
        }
        const auto run = action;
        run();
        (void)firing;
    });
}

void Debouncer::cancel(const QString& tag) {
    m_pending.erase(tag);
}

bool Debouncer::isPending(const QString& tag) const {
    return m_pending.count(tag) != 0;
}

} // namespace zanth
