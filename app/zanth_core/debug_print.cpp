/*
 * Sends debug text to stderr in chunks with pauses between them. ThrottledDebugPrint queues lines
 * and drain() writes them until the chunk is full; it then asks the pause starter to call resume()
 * later, which drains the next chunk. One ConsoleOutput serves the whole process: it puts a
 * recursive lock around the throttle and runs the pause on a timer of the UI thread. Qt's messages
 * reach it through throttledMessageHandler, and what still waits is flushed at quit, at exit and
 * before a fatal message.
 */
#include "debug_print.h"

#include "zanth_common/utils/clock.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QMutexLocker>
#include <QPointer>
#include <QRecursiveMutex>
#include <QThread>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

namespace zanth {

ThrottledDebugPrint::ThrottledDebugPrint(Sink sink) : m_sink(std::move(sink)), m_now(&clock::now) {
    m_startPause = [this] { m_pauseTimer = timers::singleShot(kPause, [this] { resume(); }); };
}

void ThrottledDebugPrint::print(const QString& message, std::optional<int> wrapWidth) {
    // An empty message still gives one empty line, and a message ending in a newline gives an
    // extra empty line.
    const QStringList lines = message.split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        if (wrapWidth) {
            for (QString& part : wrapDebugLine(line, *wrapWidth))
                m_pending.push_back(std::move(part));
        } else {
            m_pending.push_back(line);
        }
    }
    drain();
}

void ThrottledDebugPrint::drain() {
    // During a pause new lines just queue up behind the waiting ones, which keeps their order.
    if (m_paused)
        return;
    const QDateTime now = m_now();
    // A quiet second since the chunk began: a full chunk again.
    if (m_chunkStarted && std::abs(m_chunkStarted->msecsTo(now)) >= kPause.count()) {
        // The difference is taken without its sign, so a clock set back by a second or more also
        // starts a new chunk instead of blocking it.
        m_printedChars = 0;
        m_chunkStarted.reset();
    }
    // The limit is tested before a line, not after it, so a long line is never split. With 12288
    // characters per chunk, lines of 12000, 500 and 10 give 12500 for the first two, and the third
    // waits.
    while (!m_pending.empty() && m_printedChars < kChunkChars) {
        if (!m_chunkStarted)
            m_chunkStarted = now;
        // Taken off the queue before the sink runs, so a sink that prints again cannot write the
        // same line twice.
        const QString line = std::move(m_pending.front());
        m_pending.pop_front();
        m_printedChars += line.size();
        if (m_sink)
            m_sink(line);
    }
    if (!m_pending.empty()) {
        // Set before the starter is called, because the starter may flush at once and clear the
        // flag; set afterwards, it would leave the output paused for good.
        m_paused = true;
        if (m_startPause)
            m_startPause();
    }
}

void ThrottledDebugPrint::resume() {
    m_pauseTimer.reset();
    m_paused = false;
    m_printedChars = 0;
    m_chunkStarted.reset();
    drain();
}

// Ignores both the pause and the chunk size, and leaves the throttle as if nothing had been
// printed.
void ThrottledDebugPrint::flush() {
    m_pauseTimer.reset();
    m_paused = false;
    while (!m_pending.empty()) {
        const QString line = std::move(m_pending.front());
        m_pending.pop_front();
        if (m_sink)
            m_sink(line);
    }
    m_printedChars = 0;
    m_chunkStarted.reset();
}

// With width 9, "  one two three" becomes "  one two" and "  three": the first is exactly 9 long
// and still fits. Runs of spaces between words shrink to one, but only in a line that is wrapped.
QStringList wrapDebugLine(const QString& line, int width) {
    if (width <= 0 || line.size() <= width)
        return {line};
    qsizetype indentEnd = 0;
    while (indentEnd < line.size() &&
           (line[indentEnd] == QLatin1Char(' ') || line[indentEnd] == QLatin1Char('\t')))
        ++indentEnd;
    const QString indent = line.left(indentEnd);
    const QStringList words = line.mid(indentEnd).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QStringList wrapped;
    QString current = indent;
    // Keeps an overlong first word from leaving a line of bare indentation ahead of it.
    bool hasWord = false;
    for (const QString& word : words) {
        if (hasWord && current.size() + 1 + word.size() > width) {
            wrapped << current;
            current = indent;
            hasWord = false;
        }
        if (hasWord)
            current += QLatin1Char(' ');
        current += word;
        hasWord = true;
    }
    wrapped << current;
    return wrapped;
}

namespace {

void writeToConsole(const QString& line) {
    const QByteArray bytes = line.toLocal8Bit() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fflush(stderr);
}

// Never destroyed: messages may come until the very end of the process.
struct ConsoleOutput {
    // Recursive, because the pause starter is called with the lock held and may take it again on
    // the same thread, as may a Qt message raised while printing.
    QRecursiveMutex mutex;
    ThrottledDebugPrint print{&writeToConsole};
    QPointer<QTimer> pause;
};

ConsoleOutput& consoleOutput() {
    static ConsoleOutput* output = [] {
        auto* made = new ConsoleOutput();
        made->print.setClock([] { return QDateTime::currentDateTimeUtc(); });
        made->print.setPauseStarter([made] {
            QCoreApplication* app = QCoreApplication::instance();
            if (!app) {
                // Nobody would end the pause.
                made->print.flush();
                return;
            }
            auto start = [made] {
                // When queued from another thread, this runs later without the caller's lock, so
                // it takes its own.
                QMutexLocker lock(&made->mutex);
                if (!made->pause) {
                    made->pause = new QTimer(QCoreApplication::instance());
                    made->pause->setSingleShot(true);
                    QObject::connect(made->pause, &QTimer::timeout, [made] {
                        QMutexLocker resumeLock(&made->mutex);
                        made->print.resume();
                    });
                }
                made->pause->start(ThrottledDebugPrint::kPause);
            };
            // The timer lives on the UI thread.
            if (QThread::currentThread() == app->thread())
                start();
            else
                QMetaObject::invokeMethod(app, start, Qt::QueuedConnection);
        });
        // std::atexit accepts a plain function without captures, so the instance is fetched again
        // through consoleOutput().
        std::atexit([] {
            QMutexLocker lock(&consoleOutput().mutex);
            consoleOutput().print.flush();
        });
        return made;
    }();
    return *output;
}

QtMessageHandler previousHandler = nullptr;

void throttledMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtFatalMsg) {
        {
            // The inner block gives the lock back before the earlier handler runs, since that one
            // may end the process.
            ConsoleOutput& output = consoleOutput();
            QMutexLocker lock(&output.mutex);
            output.print.flush();
        }
        if (previousHandler)
            previousHandler(type, context, message);
        return;
    }
    customDebugPrintThrottled(qFormatLogMessage(type, context, message));
}

} // namespace

void customDebugPrintThrottled(const QString& message, std::optional<int> wrapWidth) {
    ConsoleOutput& output = consoleOutput();
    QMutexLocker lock(&output.mutex);
    output.print.print(message, wrapWidth);
}

void installThrottledDebugOutput() {
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    // Makes the instance, and its flush at exit, before the first message can be routed to it.
    consoleOutput();
    previousHandler = qInstallMessageHandler(&throttledMessageHandler);
    if (QCoreApplication* app = QCoreApplication::instance()) {
        QObject::connect(app, &QCoreApplication::aboutToQuit, app, [] {
            QMutexLocker lock(&consoleOutput().mutex);
            consoleOutput().print.flush();
        });
    }
}

} // namespace zanth
