/*
 * Ends what a store registered, latest first, and tells late async work that its run is over. One
 * generation counter carries that news: even means running, odd means ended, and a guard compares
 * its own copy with the shared value. Registrations go through add(), which keeps them in
 * m_entries or, on an ended lifetime, undoes them at once. The entries have no lock, so these
 * methods belong on the owner's thread.
 */
#include "lifetime.h"

#include "async_logging.h"

#include <QObject>

#include <algorithm>
#include <exception>
#include <utility>

namespace zanth {

namespace {

// Each entry gets its own try, so one failing undo is logged and the remaining entries still end.
template <typename Entry> void endEntry(Entry& entry) noexcept {
    try {
        if (entry.undo)
            entry.undo();
        entry.held.reset();
    } catch (const std::exception& e) {
        qCWarning(lcAsync) << "undoing on the end of a lifetime failed:" << e.what();
    } catch (...) {
        qCWarning(lcAsync) << "undoing on the end of a lifetime failed";
    }
}

} // namespace

void Lifetime::TimerHandle::cancel() const {
    if (const auto timer = m_timer.lock())
        timer->cancel();
}

bool Lifetime::TimerHandle::isActive() const {
    const auto timer = m_timer.lock();
    return timer && timer->isActive();
}

Lifetime::Lifetime() : m_state(std::make_shared<State>()) {}

Lifetime::~Lifetime() {
    end();
}

Lifetime::Guard Lifetime::guard() const {
    // Taken on an ended lifetime, the guard copies an odd generation and stays dead even after
    // restart().
    return Guard(m_state, m_state->generation.load(std::memory_order_acquire));
}

bool Lifetime::isEnded() const {
    return m_state->generation.load(std::memory_order_acquire) % 2 != 0;
}

void Lifetime::own(QMetaObject::Connection connection) {
    add(Entry{[connection] { QObject::disconnect(connection); }, {}});
}

void Lifetime::onEnd(std::function<void()> undo) {
    if (undo)
        add(Entry{std::move(undo), {}});
}

Lifetime::TimerHandle Lifetime::singleShot(std::chrono::milliseconds interval, std::function<void()> tick) {
    return startTimer(interval, false, std::move(tick));
}

Lifetime::TimerHandle Lifetime::repeat(std::chrono::milliseconds interval, std::function<void()> tick) {
    return startTimer(interval, true, std::move(tick));
}

Lifetime::TimerHandle Lifetime::startTimer(std::chrono::milliseconds interval, bool periodic,
                                           std::function<void()> tick) {
    if (isEnded())
        return {};
    // Fired and cancelled timers go here rather than inside their own tick, so
    // a store that restarts a timer often does not pile them up.
    std::erase_if(m_entries, [](const Entry& entry) {
        // The cast from void is valid because isTimer is set only by startTimer(), which stores a
        // Timer in `held`.
        return entry.isTimer && !static_cast<const Timer*>(entry.held.get())->isActive();
    });
    std::shared_ptr<Timer> timer = TimerSource::current().start(interval, periodic, std::move(tick));
    TimerHandle handle{timer};
    add(Entry{{}, std::move(timer), true});
    return handle;
}

void Lifetime::add(Entry entry) {
    if (isEnded()) {
        endEntry(entry);
        return;
    }
    m_entries.push_back(std::move(entry));
}

void Lifetime::end() {
    if (isEnded())
        return;
    // Guards read dead before anything is undone, so an undo that resumes work sees the end.
    m_state->generation.fetch_add(1, std::memory_order_acq_rel);
    // Moved out first, so an undo that registers something or calls restart() cannot invalidate
    // this loop.
    auto entries = std::exchange(m_entries, {});
    for (auto it = entries.rbegin(); it != entries.rend(); ++it)
        endEntry(*it);
}

void Lifetime::restart() {
    end();
    // end() leaves the counter odd, so one more step makes it even: a run at 0 ends at 1 and
    // restarts at 2, and a guard holding 0 stays dead.
    m_state->generation.fetch_add(1, std::memory_order_acq_rel);
}

} // namespace zanth
