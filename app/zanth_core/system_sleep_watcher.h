#pragma once

#include <QDBusConnection>
#include <QObject>

namespace zanth {

class AppLifecycle;

// Follows logind's announcements of a system suspend on the bus it is given (the system bus in
// the program, a private bus in tests). Without a bus or without logind it logs one line and
// stays silent: sleeping then simply goes unnoticed, as before.
class SystemSleepWatcher : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kService = "org.freedesktop.login1";
    static constexpr const char* kPath = "/org/freedesktop/login1";
    static constexpr const char* kInterface = "org.freedesktop.login1.Manager";

    explicit SystemSleepWatcher(QDBusConnection bus, QObject* parent = nullptr);

    // Subscribed to the signal; false when there is no bus.
    bool isWatching() const { return m_watching; }
    bool isSleeping() const { return m_sleeping; }

signals:
    // Only on a change: a repeated announcement or a wake-up without a sleep says nothing.
    void sleepingChanged(bool sleeping);

private slots:
    void prepareForSleep(bool start);

private:
    QDBusConnection m_bus;
    bool m_watching = false;
    bool m_sleeping = false;
};

// The messenger's sync pauses while the system sleeps: a watcher on `bus`, owned by `lifecycle`.
SystemSleepWatcher* followSystemSleep(AppLifecycle& lifecycle, const QDBusConnection& bus);

} // namespace zanth
