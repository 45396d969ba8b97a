#include "single_instance.h"

#include <QDir>
#include <QLocalSocket>
#include <QStandardPaths>

#include <unistd.h>

namespace host {

namespace {

constexpr char kShowRequest[] = "show\n";

QString runtimeFolder() {
    // Per user: XDG_RUNTIME_DIR when set, else a private folder Qt makes in the temp folder.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath() + QStringLiteral("/runtime-%1").arg(getuid());
    QDir().mkpath(folder);
    return folder;
}

} // namespace

SingleInstance::SingleInstance(const QString& name) {
    const QString folder = runtimeFolder();
    m_lockPath = folder + QLatin1Char('/') + name + QStringLiteral(".lock");
    m_socketPath = folder + QLatin1Char('/') + name + QStringLiteral(".socket");
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::acquire() {
    m_lock = std::make_unique<QLockFile>(m_lockPath);
    // Only a lock whose holder is gone counts as stale, however old it is.
    m_lock->setStaleLockTime(0);
    if (m_lock->tryLock(0))
        return true;
    if (m_lock->error() == QLockFile::LockFailedError)
        return false;
    // The lock cannot be made at all (no folder, no rights): run as the first instance.
    return true;
}

void SingleInstance::notifyRunningInstance() const {
    QLocalSocket socket;
    socket.connectToServer(m_socketPath);
    if (!socket.waitForConnected(500))
        return;
    socket.write(kShowRequest);
    socket.waitForBytesWritten(500);
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(200);
}

void SingleInstance::listen(std::function<void()> onShow) {
    // We hold the lock, so a socket file left there belongs to a dead predecessor.
    QLocalServer::removeServer(m_socketPath);
    m_server = std::make_unique<QLocalServer>();
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(m_socketPath))
        return;
    QObject::connect(m_server.get(), &QLocalServer::newConnection, m_server.get(),
                     [server = m_server.get(), onShow = std::move(onShow)] {
                         while (QLocalSocket* socket = server->nextPendingConnection()) {
                             QObject::connect(socket, &QLocalSocket::disconnected, socket,
                                              &QObject::deleteLater);
                             QObject::connect(socket, &QLocalSocket::readyRead, socket, [socket, onShow] {
                                 // Only the fixed request counts; anything else is ignored.
                                 if (socket->readAll().startsWith("show"))
                                     onShow();
                                 socket->disconnectFromServer();
                             });
                         }
                     });
}

} // namespace host
