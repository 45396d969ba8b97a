#include "stall_meter.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QObject>
#include <QTimer>

#include <ctime>
#include <memory>
#include <utility>

Q_LOGGING_CATEGORY(lcStall, "lumo.stall", QtWarningMsg)

namespace zanth {

namespace {

constexpr int kTickMs = 5;

// The UI thread's own CPU time: a stall it spent working, not waiting for a core on a busy machine.
qint64 threadCpuMs() {
    timespec now{};
    if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now) != 0)
        return 0;
    return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

} // namespace

void installStallMeter(QObject* owner) {
    if (!owner || !lcStall().isInfoEnabled())
        return;
    auto* timer = new QTimer(owner);
    timer->setTimerType(Qt::PreciseTimer);
    timer->setInterval(kTickMs);
    auto clock = std::make_shared<QElapsedTimer>();
    auto cpuAt = std::make_shared<qint64>(threadCpuMs());
    clock->start();
    QObject::connect(timer, &QTimer::timeout, owner, [clock, cpuAt] {
        const qint64 late = clock->restart() - kTickMs;
        const qint64 cpu = threadCpuMs();
        const qint64 worked = cpu - std::exchange(*cpuAt, cpu);
        if (late <= kStallLogMs)
            return;
        const QDateTime began = QDateTime::currentDateTimeUtc().addMSecs(-late - kTickMs);
        qCInfo(lcStall).noquote() << "stall" << late << "ms at" << began.toString(QStringLiteral("hh:mm:ss.zzz"))
                                  << "cpu" << worked << "ms";
    });
    timer->start();
    qCInfo(lcStall).noquote() << "stall meter on, stalls over" << kStallLogMs << "ms are logged";
}

} // namespace zanth
