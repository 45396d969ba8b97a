#include "cache_size_state.h"

#include "zanth_common/models/app_exceptions.h"
#include "zanth_common/services/event_bus.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace zanth {

namespace {

void postHidden(const char* message) {
    AppException failure;
    failure.message = QString::fromUtf8(message);
    failure.show = false;
    EventBus::instance().post(failure);
}

bool isLink(const QFileInfo& entry) {
    return entry.isSymLink() || entry.isJunction();
}

QFileInfoList directEntries(const QFileInfo& folder) {
    return QDir(folder.absoluteFilePath())
        .entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

bool canList(const QFileInfo& folder) {
#ifdef Q_OS_UNIX
    return folder.isReadable() && folder.isExecutable();
#else
    return folder.isReadable();
#endif
}

} // namespace

QString humanizeBytes(double bytes, int fraction) {
    static const char* const kUnits[] = {"Б", "Кб", "Мб", "Гб"};
    double value = bytes;
    int step = 0;
    while (value > 1024 && step < 3) {
        value /= 1024;
        ++step;
    }
    return QString::number(value, 'f', fraction) + QLatin1Char(' ') + QString::fromUtf8(kUnits[step]);
}

CacheMemoryState::CacheMemoryState(FolderSource folder, KeepRule keep, QObject* parent)
    : NetworkState(parent), m_folder(folder ? std::move(folder) : applicationSupportFolder()),
      m_keep(keep ? std::move(keep) : keepMessengerDatabase()) {
    m_showCacheSize.setBinding([this] { return humanizeBytes(m_cacheSize.value()); });
}

CacheMemoryState::FolderSource CacheMemoryState::applicationSupportFolder() {
    return []() -> std::optional<QString> {
        const QString path = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        if (path.isEmpty())
            return std::nullopt;
        return path;
    };
}

CacheMemoryState::KeepRule CacheMemoryState::keepMessengerDatabase() {
    return [](const QFileInfo& file) {
        static const QString kBoxes[] = {
            QStringLiteral("box_account_data"),   QStringLiteral("box_room_participants"),
            QStringLiteral("box_client"),         QStringLiteral("box_rooms"),
            QStringLiteral("box_events"),         QStringLiteral("box_state_events"),
            QStringLiteral("box_account_events"), QStringLiteral("box_pinned_ids_events"),
        };
        const QString fileName = file.fileName();
        for (const QString& box : kBoxes) {
            if (!fileName.startsWith(box))
                continue;
            // "box_events" itself, "box_events.sqlite", "box_events-wal"; not "box_events_old".
            const QChar next = fileName.size() > box.size() ? fileName.at(box.size()) : QChar();
            if (next.isNull() || next == QLatin1Char('.') || next == QLatin1Char('-'))
                return true;
        }
        return false;
    };
}

CacheMemoryState::KeepRule CacheMemoryState::keepFilesEndingWith(QStringList databaseNames) {
    return [names = std::move(databaseNames)](const QFileInfo& file) {
        static const QString kCompanions[] = {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"),
                                              QStringLiteral("-journal")};
        const QString fileName = file.fileName();
        for (const QString& name : names) {
            if (name.isEmpty())
                continue;
            for (const QString& companion : kCompanions) {
                if (fileName.endsWith(name + companion))
                    return true;
            }
        }
        return false;
    };
}

QCoro::Task<void> CacheMemoryState::initialize() {
    auto loading = loadCacheSize();
    Q_UNUSED(loading)
    co_return;
}

std::optional<QString> CacheMemoryState::cacheFolder() {
    std::optional<QString> folder;
    try {
        folder = m_folder();
    } catch (...) {
        folder.reset();
    }
    if (!folder || folder->isEmpty()) {
        postHidden(kNoFolderMessage);
        return std::nullopt;
    }
    return folder;
}

QCoro::Task<void> CacheMemoryState::loadCacheSize(std::optional<QString> folder) {
    setLoading(true);
    if (!folder)
        folder = cacheFolder();
    if (folder)
        m_cacheSize = totalSizeOfFilesInDir(QFileInfo(*folder));
    setLoading(false);
    co_return;
}

QCoro::Task<void> CacheMemoryState::clearCache() {
    m_isCleanInProgress = true;
    if (const std::optional<QString> folder = cacheFolder()) {
        deleteDirectory(QFileInfo(*folder));
        auto loading = loadCacheSize(folder);
        Q_UNUSED(loading)
    }
    m_isCleanInProgress = false;
    co_return;
}

double CacheMemoryState::totalSizeOfFilesInDir(const QFileInfo& entry) const {
    if (isLink(entry))
        return 0;
    if (entry.isFile())
        return double(entry.size());
    if (!entry.isDir())
        return 0;
    double total = 0;
    for (const QFileInfo& child : directEntries(entry))
        total += totalSizeOfFilesInDir(child);
    return total;
}

void CacheMemoryState::deleteDirectory(const QFileInfo& entry) {
    // A link may lead out of the cache (or to the open database): never followed, never removed.
    if (isLink(entry))
        return;
    if (entry.isFile()) {
        if (m_keep && m_keep(entry))
            return;
        if (!QFile::remove(entry.absoluteFilePath()))
            postHidden(kClearFailedMessage);
        return;
    }
    if (!entry.isDir())
        return;
    if (!canList(entry)) {
        postHidden(kClearFailedMessage);
        return;
    }
    for (const QFileInfo& child : directEntries(entry))
        deleteDirectory(child);
}

} // namespace zanth
