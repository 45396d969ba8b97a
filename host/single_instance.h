#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QString>

#include <functional>
#include <memory>

namespace host {

// One running instance per user session. A lock file taken for the life of
// the process (freed by the system when the holder dies) decides who is first;
// a local socket lets a later start ask the first one to show its window.
class SingleInstance {
public:
    explicit SingleInstance(const QString& name);
    ~SingleInstance();

    // True when this process is the first instance and now holds the lock.
    bool acquire();
    // Asks the running instance to show its window; quietly does nothing when
    // it cannot be reached (for example while it is still starting).
    void notifyRunningInstance() const;
    // Starts answering later starts; onShow runs for each of them.
    void listen(std::function<void()> onShow);

private:
    QString m_lockPath;
    QString m_socketPath;
    std::unique_ptr<QLockFile> m_lock;
    std::unique_ptr<QLocalServer> m_server;
};

} // namespace host
