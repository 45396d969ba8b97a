#include "stall_meter.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QObject>
#include <QTimer>

Q_LOGGING_CATEGORY(lcStall, "lumo.stall", QtWarningMsg)

namespace zanth {

namespace {

constexpr int kTickMs = 5;

} // namespace

void installStallMeter(QObject* owner) {
    if (!owner || !lcStall().isInfoEnabled())
        return;
    auto* timer = new QTimer(owner);
    timer->setTimerType(Qt::PreciseTimer);
    timer->setInterval(kTickMs);
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    QObject::connect(timer, &QTimer::timeout, owner, [clock] {
        const qint64 late = clock->restart() - kTickMs;
        if (late <= kStallLogMs)
            return;
        const QDateTime began = QDateTime::currentDateTimeUtc().addMSecs(-late - kTickMs);
        qCInfo(lcStall).noquote() << "stall" << late << "ms at" << began.toString(QStringLiteral("hh:mm:ss.zzz"));
    });
    timer->start();
    qCInfo(lcStall).noquote() << "stall meter on, stalls over" << kStallLogMs << "ms are logged";
}

} // namespace zanth
