/*
 * Prepares a folder that only its owner can use, and empties it of plain files. An empty result of
 * ensure() means success; a text is the reason for failure.
 */
#include "private_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace zanth::private_folder {

QString baseFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
}

std::optional<QString> ensure(const QString& path) {
    if (path.isEmpty())
        return QStringLiteral("no folder is given");
    QFileInfo info(path);
    // Links are tested first because exists() and isDir() follow them and would describe the
    // destination instead.
    if (info.isSymLink())
        return QStringLiteral("%1 is a link").arg(path);
    if (!info.exists() && !QDir().mkpath(path))
        return QStringLiteral("%1 cannot be created").arg(path);
    // QFileInfo caches what it read, so without the refresh a folder just created could still look
    // missing.
    info.refresh();
    if (info.isSymLink() || !info.isDir())
        return QStringLiteral("%1 is not a folder").arg(path);
#ifdef Q_OS_UNIX
    struct stat status {};
    // lstat does not follow a link, so the owner compared is that of the entry itself. The mode is
    // changed only after this test passes.
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0 || status.st_uid != ::geteuid())
        return QStringLiteral("%1 does not belong to this user").arg(path);
    if (::chmod(QFile::encodeName(path).constData(), S_IRWXU) != 0)
        return QStringLiteral("%1 cannot be made private").arg(path);
#else
    if (!QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                         QFileDevice::ExeOwner | QFileDevice::ReadUser |
                                         QFileDevice::WriteUser | QFileDevice::ExeUser))
        return QStringLiteral("%1 cannot be made private").arg(path);
#endif
    return std::nullopt;
}

int removeRegularFiles(const QString& path) {
    const QFileInfo folder(path);
    if (folder.isSymLink() || !folder.isDir())
        return 0;
    int removed = 0;
    const QDir dir(path);
    // Hidden entries are left out of a listing unless asked for. System also brings in entries
    // such as pipes and sockets, which the isFile() test below skips.
    const QFileInfoList entries = dir.entryInfoList(QDir::Files | QDir::System | QDir::Hidden |
                                                    QDir::NoDotAndDotDot | QDir::NoSymLinks);
    for (const QFileInfo& entry : entries) {
        // A file that cannot be removed is passed over without stopping the loop and is not
        // counted.
        if (entry.isFile() && !entry.isSymLink() && QFile::remove(entry.filePath()))
            ++removed;
    }
    return removed;
}

} // namespace zanth::private_folder
