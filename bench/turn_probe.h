#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <time.h>

// Fires at every turn of the event loop and keeps the longest stretch between two turns, by this
// thread's CPU time and by the wall clock: the longest the window was held.
class TurnProbe {
public:
    TurnProbe() {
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
    }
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
