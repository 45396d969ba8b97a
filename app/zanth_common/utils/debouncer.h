#pragma once

#include "timers.h"

#include <QString>

#include <chrono>
#include <functional>
#include <map>

namespace zanth {

// Runs an action once its tag has been quiet for the delay: a later call with the same tag
// within the delay replaces the pending action and starts the delay again. Timers come from the
// current TimerSource, so tests move a manual clock.
class Debouncer {
public:
    Debouncer() = default;
    ~Debouncer() = default;
    Debouncer(const Debouncer&) = delete;
    Debouncer& operator=(const Debouncer&) = delete;

    // The one of the UI thread.
    static Debouncer& shared();

    void debounce(const QString& tag, std::chrono::milliseconds delay, std::function<void()> action);
    // The pending action of the tag is dropped.
    void cancel(const QString& tag);
    bool isPending(const QString& tag) const;
    qsizetype pendingCount() const { return qsizetype(m_pending.size()); }

private:
    std::map<QString, TimerPtr> m_pending;
};

} // namespace zanth
