/*
 * Turns logind's PrepareForSleep signal into sleepingChanged, which followSystemSleep passes on to
 * AppLifecycle::systemSleeping. The constructor checks the bus, then subscribes, and either step
 * failing ends it with one log line and an object that stays silent. From then on the bus drives
 * it: each signal lands in prepareForSleep, which lets only changes through.
 */
#include "system_sleep_watcher.h"

#include "app_lifecycle.h"

#include <QDBusConnectionInterface>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QLoggingCategory>
#include <QPointer>

Q_LOGGING_CATEGORY(lcSleep, "lumo.sleep")

namespace zanth {

SystemSleepWatcher::SystemSleepWatcher(QDBusConnection bus, QObject* parent)
    : QObject(parent), m_bus(std::move(bus)) {
    if (!m_bus.isConnected()) {
        qCInfo(lcSleep).noquote() << "no system bus (" + m_bus.lastError().message() +
                                         "): the messenger's sync is not paused during a system sleep";
        return;
    }
    // Bound to logind's name, so nobody else on the bus can pause the sync.
    m_watching = m_bus.connect(QString::fromLatin1(kService), QString::fromLatin1(kPath),
                               QString::fromLatin1(kInterface), QStringLiteral("PrepareForSleep"), this,
                               SLOT(prepareForSleep(bool)));
    if (!m_watching) {
        qCInfo(lcSleep).noquote() << "logind's sleep signal cannot be followed:"
                                  << m_bus.lastError().message();
        return;
    }
    // Asked without blocking: the answer only decides whether a line is logged.
    QDBusConnectionInterface* names = m_bus.interface();
    if (!names)
        return;
    // The subscription can succeed while nobody owns logind's name, so m_watching alone does not
    // show that logind runs.
    auto* asking = new QDBusPendingCallWatcher(
        names->asyncCall(QStringLiteral("NameHasOwner"), QString::fromLatin1(kService)), this);
    connect(asking, &QDBusPendingCallWatcher::finished, this, [](QDBusPendingCallWatcher* call) {
        const QDBusPendingReply<bool> reply = *call;
        // An error reply leaves the question open, so only a definite "no owner" is logged.
        if (!reply.isError() && !reply.value())
            qCInfo(lcSleep) << "the system bus has no logind: the messenger's sync is not paused during a "
                               "system sleep";
        call->deleteLater();
    });
}

void SystemSleepWatcher::prepareForSleep(bool start) {
    // m_sleeping starts out false, so an initial false is dropped; true, true, false emits twice.
    if (start == m_sleeping)
        return;
    // Stored before the emit, so a directly connected slot that asks isSleeping() gets the new
    // value.
    m_sleeping = start;
    qCInfo(lcSleep) << (start ? "the system goes to sleep" : "the system woke up");
    emit sleepingChanged(start);
}

SystemSleepWatcher* followSystemSleep(AppLifecycle& lifecycle, const QDBusConnection& bus) {
    auto* watcher = new SystemSleepWatcher(bus, &lifecycle);
    QObject::connect(watcher, &SystemSleepWatcher::sleepingChanged, &lifecycle,
                     &AppLifecycle::systemSleeping);
    return watcher;
}

} // namespace zanth
