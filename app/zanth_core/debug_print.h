#pragma once

#include "zanth_common/utils/timers.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <chrono>
#include <deque>
#include <functional>
#include <optional>

namespace zanth {

// The console's debug output, spread out in time: at most kChunkChars characters go out at once,
// the rest waits kPause and goes out in the next chunk, so a flood of lines does not overrun a
// console that drops what it cannot take. Lines keep their order; none is lost or written to a
// file. One thread: the process-wide instance behind customDebugPrintThrottled adds the lock.
class ThrottledDebugPrint {
public:
    static constexpr qsizetype kChunkChars = 12 * 1024;
    static constexpr std::chrono::milliseconds kPause{1000};

    using Sink = std::function<void(const QString& line)>;
    explicit ThrottledDebugPrint(Sink sink);
    ThrottledDebugPrint(const ThrottledDebugPrint&) = delete;
    ThrottledDebugPrint& operator=(const ThrottledDebugPrint&) = delete;

    // Each line of the message, wrapped at wrapWidth characters when given.
    void print(const QString& message, std::optional<int> wrapWidth = std::nullopt);
    // Everything still waiting, now (at exit, before a fatal message).
    void flush();

    qsizetype pendingLines() const { return qsizetype(m_pending.size()); }
    bool isPaused() const { return m_paused; }
    // The pause is over: the next chunk goes out.
    void resume();

    // By default the pause is a timer of the current source calling resume(), and time is the
    // app clock, so tests move both by hand. The process-wide instance uses real time and a
    // timer of its own on the UI thread, under its lock.
    void setPauseStarter(std::function<void()> starter) { m_startPause = std::move(starter); }
    void setClock(std::function<QDateTime()> now) { m_now = std::move(now); }

private:
    void drain();

    Sink m_sink;
    std::function<void()> m_startPause;
    std::function<QDateTime()> m_now;
    std::deque<QString> m_pending;
    qsizetype m_printedChars = 0;
    std::optional<QDateTime> m_chunkStarted;
    bool m_paused = false;
    TimerPtr m_pauseTimer;
};

// Breaks a line longer than `width` at spaces; continuation lines keep the line's indentation. A
// word longer than the width stays whole on a line of its own.
QStringList wrapDebugLine(const QString& line, int width);

// The application's debug print: the message to the console (stderr) through the process-wide
// throttle. Safe from any thread.
void customDebugPrintThrottled(const QString& message, std::optional<int> wrapWidth = std::nullopt);

// Routes Qt's messages (qDebug, qCInfo, warnings) through customDebugPrintThrottled; a fatal
// message first lets out everything still waiting, then goes on to the handler before it.
// Once per process; later calls do nothing.
void installThrottledDebugOutput();

} // namespace zanth
