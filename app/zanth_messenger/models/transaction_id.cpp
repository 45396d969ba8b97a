/*
 * Makes ids for outgoing requests from the application name, two random draws and the system
 * clock, with the platform word in the name adjusted first.
 */
#include "transaction_id.h"

#include "messenger_root.h"

#include <QRandomGenerator>

#include <chrono>

namespace zanth::messenger {

QString platformAppName(QString appName) {
#if defined(Q_OS_WIN)
    return appName;
#elif defined(Q_OS_MACOS)
    return appName.replace(QLatin1String("Windows"), QLatin1String("macOS"));
#else
    return appName.replace(QLatin1String("Windows"), QLatin1String("Linux"));
#endif
}

QString generateUniqueTransactionId() {
    auto* random = QRandomGenerator::system();
    const qint64 micros = std::chrono::duration_cast<std::chrono::microseconds>(
                              std::chrono::system_clock::now().time_since_epoch())
                              .count();
    // bounded(100000) yields 0 to 99999, so the last part lies less than 0.1 s behind the clock.
    return platformAppName(messengerRoot().appName()) + QLatin1Char('-') + QString::number(random->bounded(100000)) +
           QLatin1Char('-') + QString::number(micros - random->bounded(100000));
}

} // namespace zanth::messenger
