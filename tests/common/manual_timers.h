/*
 * Keeps each started timer as an entry shared between the list here and the handle given to the
 * caller, so either may go first. start() sets the due time from the hand-moved time, and
 * advance() steps the clock from one due entry to the next, calling each tick on the caller's
 * stack. The constructor installs the object as the current timer source and clock, and the
 * destructor clears both, so one instance should live at a time.
 */
#pragma once

// A clock and timer source that tests move by hand: advance(1h) fires every
// timer due in that hour, in time order, and zanth::clock::now() follows.

#include "zanth_common/utils/clock.h"
#include "zanth_common/utils/timers.h"

#include <QDateTime>
#include <QTimeZone>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

namespace testing_support {

class ManualTimers final : public zanth::TimerSource {
public:
    explicit ManualTimers(QDateTime start = QDateTime(QDate(2026, 3, 2), QTime(10, 0), QTimeZone::utc()))
        : m_now(start) {
        zanth::TimerSource::setCurrent(this);
        zanth::clock::setNow([this] { return m_now; });
    }
    ~ManualTimers() override {
        // Handles can outlive this object and keep their entries, so no entry may go on pointing
        // here.
        for (auto& entry : m_entries)
            entry->owner = nullptr;
        zanth::TimerSource::setCurrent(nullptr);
        zanth::clock::setNow({});
    }
    // The installed clock function captures this address, so the object must stay where it was
    // made.
    ManualTimers(const ManualTimers&) = delete;
    ManualTimers& operator=(const ManualTimers&) = delete;

    QDateTime now() const { return m_now; }

    // Moves the clock without firing anything (the system clock set back or forward).
    void setNow(QDateTime when) { m_now = std::move(when); }

    void advance(std::chrono::milliseconds by) {
        const QDateTime end = m_now.addMSecs(by.count());
        for (;;) {
            Entry* next = nullptr;
            // Searched anew after each tick, since a tick may start or cancel timers; one it
            // starts that is due by the end fires in this same call. Equal due times fire in the
            // order of starting.
            for (auto& entry : m_entries) {
                if (entry->active && entry->due <= end &&
                    (!next || entry->due < next->due || (entry->due == next->due && entry->seq < next->seq)))
                    next = entry.get();
            }
            if (!next)
                break;
            // An entry can be overdue after setNow() moved the clock forward; max keeps the clock
            // from stepping back to it.
            m_now = std::max(m_now, next->due);
            // Rescheduled before the tick, so that the tick can still cancel it. A 20-minute timer
            // started at 10:00 fires at 10:20, 10:40 and 11:00 in advance(1h); a zero interval
            // counts as 1 ms, or the loop would never end.
            if (next->periodic)
                next->due = next->due.addMSecs(std::max<qint64>(1, next->interval.count()));
            else
                next->active = false;
            // The copy keeps the callable alive even if the tick drops its handle and a nested
            // advance() erases the entry.
            auto tick = next->tick;
            tick();
        }
        m_now = end;
        // Entries whose handle still lives stay, even when cancelled or already fired.
        std::erase_if(m_entries, [](const std::shared_ptr<Entry>& e) { return !e->owner && !e->active; });
    }

    int activeCount() const {
        return int(std::count_if(m_entries.begin(), m_entries.end(),
                                 [](const std::shared_ptr<Entry>& e) { return e->active; }));
    }

    zanth::TimerPtr start(std::chrono::milliseconds interval, bool periodic,
                          std::function<void()> tick) override {
        auto entry = std::make_shared<Entry>();
        entry->owner = this;
        entry->interval = interval;
        entry->periodic = periodic;
        entry->tick = std::move(tick);
        entry->due = m_now.addMSecs(interval.count());
        entry->seq = m_seq++;
        m_entries.push_back(entry);
        return std::make_unique<Handle>(entry);
    }

private:
    struct Entry {
        // Null once the handle is gone, which lets advance() erase the entry.
        ManualTimers* owner = nullptr;
        std::chrono::milliseconds interval{0};
        bool periodic = false;
        bool active = true;
        QDateTime due;
        quint64 seq = 0;
        std::function<void()> tick;
    };

    class Handle final : public zanth::Timer {
    public:
        explicit Handle(std::shared_ptr<Entry> entry) : m_entry(std::move(entry)) {}
        ~Handle() override {
            m_entry->active = false;
            m_entry->owner = nullptr;
        }
        void cancel() override { m_entry->active = false; }
        bool isActive() const override { return m_entry->active; }

    private:
        std::shared_ptr<Entry> m_entry;
    };

    QDateTime m_now;
    quint64 m_seq = 0;
    std::vector<std::shared_ptr<Entry>> m_entries;
};

} // namespace testing_support
