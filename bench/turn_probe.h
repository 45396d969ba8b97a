#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <malloc.h>
#include <algorithm>
#include <cstddef>
#include <functional>
#include <time.h>

// Fires at every turn of the event loop and keeps the longest stretch between two turns, by this
// thread's CPU time and by the wall clock: the longest the window was held. With heap set, also
// the most heap in use seen at a turn. Walking the heap's arenas takes milliseconds of its own once
// the heap holds a big reply: that time is the probe's, not the program's, and is left out of the
// next stretch.
class TurnProbe {
public:
    explicit TurnProbe(bool heap = false) : m_heap(heap) {
        m_timer.setInterval(0);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { turn(); });
        m_clock.start();
        m_last = threadCpuNs();
        m_timer.start();
    }
    double longestCpuMs() {
        turn();
        return double(m_longest) / 1e6;
    }
    double longestWallMs() {
        turn();
        return double(m_longestWall) / 1e6;
    }
    std::size_t peakHeap() const { return m_peak; }
    static qint64 threadCpuNs() {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
    }

private:
    void turn() {
        const qint64 now = threadCpuNs();
        m_longest = std::max(m_longest, now - m_last);
        m_last = now;
        const qint64 wall = m_clock.nsecsElapsed();
        m_longestWall = std::max(m_longestWall, wall - m_lastWall);
        m_lastWall = wall;
        // The allocator's count walks every free chunk, which takes the longer the more a big reply
        // left free: a count only once a few milliseconds passed since the last one ended, or the
        // counts are most of the run.
        if (m_heap && (!m_sampled.isValid() || m_sampled.elapsed() >= kHeapSampleMs)) {
            const struct mallinfo2 info = mallinfo2();
            m_peak = std::max<std::size_t>(m_peak, info.uordblks + info.hblkhd);
            m_last = threadCpuNs();
            m_lastWall = m_clock.nsecsElapsed();
            m_sampled.start();
        }
    }
    static constexpr qint64 kHeapSampleMs = 4;
    bool m_heap;
    QElapsedTimer m_sampled;
    std::size_t m_peak = 0;
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_longest = 0;
    qint64 m_lastWall = 0;
    qint64 m_longestWall = 0;
};

// Runs the event loop until the condition holds; false once ms went by without it.
inline bool spinUntil(const std::function<bool()>& condition, int ms) {
    QDeadlineTimer deadline(ms);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}
