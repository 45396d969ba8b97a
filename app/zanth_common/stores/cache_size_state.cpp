/*
 * Measures and deletes cached files on worker threads and publishes the result as bindable
 * properties. Both walks visit folders the same way and ask the same keep rule, so that the size
 * shown matches what clearing would delete. Clearing resolves the folders, deletes, reports each
 * failure on the event bus and then starts a new measurement of those same folders. After every
 * wait the coroutines check that the store's lifetime still runs before they touch its state, and
 * a counter lets only the latest measurement publish.
 */
#include "cache_size_state.h"

#include "zanth_common/models/app_exceptions.h"
#include "zanth_common/services/event_bus.h"
#include "zanth_common/stores/base/property_batch.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_common/stores/base/binding_storage.h"
#include "zanth_common/services/version/private_folder.h"

#include <QDir>
#include <QFile>
#include <QFuture>
#include <QFutureWatcher>
#include <QStandardPaths>
#include <QtConcurrent/QtConcurrentRun>

#include <coroutine>

namespace zanth {

namespace {

void postHidden(const char* message) {
    AppException failure;
    failure.message = QString::fromUtf8(message);
    failure.show = false;
    EventBus::instance().post(failure);
}

// Junctions are asked for separately because isSymLink() does not cover these Windows folder
// links.
bool isLink(const QFileInfo& entry) {
    return entry.isSymLink() || entry.isJunction();
}

// Hidden and system entries are included, so they are counted and deleted too. Leaving out "." and
// ".." matters: with them the recursive walks would re-enter the same folder or climb out of it.
QFileInfoList directEntries(const QFileInfo& folder) {
    return QDir(folder.absoluteFilePath())
        .entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

bool canList(const QFileInfo& folder) {
#ifdef Q_OS_UNIX
    // On Unix, read permission gives the names in a folder, but reaching the entries behind them
    // also needs execute permission.
    return folder.isReadable() && folder.isExecutable();
#else
    return folder.isReadable();
#endif
}

// The walks below run on a worker thread: they touch no store and post nothing.

bool keeps(const CacheMemoryState::KeepRule& keep, const QFileInfo& file) {
    try {
        // An empty rule keeps nothing.
        return keep && keep(file);
    } catch (...) {
        return true; // a rule that cannot decide keeps the file
    }
}

// What a clearing would remove: the kept files count for nothing.
double totalSizeOfFilesInDir(const QFileInfo& entry, const CacheMemoryState::KeepRule& keep) {
    if (isLink(entry))
        return 0;
    if (entry.isFile())
        return keeps(keep, entry) ? 0 : double(entry.size());
    if (!entry.isDir())
        return 0;
    double total = 0;
    for (const QFileInfo& child : directEntries(entry))
        total += totalSizeOfFilesInDir(child, keep);
    return total;
}

// The number of files that could not be deleted and folders that could not be listed.
int deleteDirectory(const QFileInfo& entry, const CacheMemoryState::KeepRule& keep) {
    // A link may lead out of the cache (or to the open database): never followed, never removed.
    if (isLink(entry))
        return 0;
    if (entry.isFile()) {
        if (keeps(keep, entry))
            return 0;
        // Only files are deleted; the folders themselves stay, so an emptied tree keeps its shape.
        return QFile::remove(entry.absoluteFilePath()) ? 0 : 1;
    }
    if (!entry.isDir())
        return 0;
    // Without this check an unreadable folder would look empty, and the clearing would seem
    // complete.
    if (!canList(entry))
        return 1;
    int failures = 0;
    for (const QFileInfo& child : directEntries(entry))
        failures += deleteDirectory(child, keep);
    return failures;
}

// Resumes on the awaiting coroutine's thread once the future is done, always in a later turn of
// that thread's event loop. Copies share the one future.
template <typename T> struct WorkerAwaiter {
    QFuture<T> future;

    // Even a finished future suspends the coroutine, so the code after the wait runs in a later
    // turn whether the work was short or long.
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle) {
        auto* watcher = new QFutureWatcher<T>();
        // Connected before setFuture(), so the finished signal of a future that is already done is
        // not missed. The watcher belongs to nobody, hence it deletes itself; that is deferred
        // because it is still inside its own signal here.
        QObject::connect(watcher, &QFutureWatcherBase::finished, watcher, [watcher, handle] {
            watcher->deleteLater();
            handle.resume();
        });
        watcher->setFuture(future);
    }
    void await_resume() const noexcept {}
};

// `work` on Qt's global thread pool; its result back on the calling thread.
template <typename T> QCoro::Task<T> onWorkerThread(std::function<T()> work) {
    QFuture<T> future = QtConcurrent::run(std::move(work));
    WorkerAwaiter<T> awaiter{future};
    co_await awaiter;
    // An exception thrown by the work is rethrown here, on the awaiting side.
    co_return future.result();
}

} // namespace

QString humanizeBytes(double bytes, int fraction) {
    static const char* const kUnits[] = {"Б", "Кб", "Мб", "Гб"};
    double value = bytes;
    int step = 0;
    // The comparison is strict: 1024 stays "1024.00 Б", while 1536 becomes "1.50 Кб". The step
    // limit keeps the index inside kUnits, so larger values go on growing in Гб.
    while (value > 1024 && step < 3) {
        value /= 1024;
        ++step;
    }
    return QString::number(value, 'f', fraction) + QLatin1Char(' ') + QString::fromUtf8(kUnits[step]);
}

CacheMemoryState::CacheMemoryState(FolderSource folder, KeepRule keep, QObject* parent)
    : NetworkState(parent), m_keep(keep ? std::move(keep) : keepMessengerDatabase()) {
    // A given source replaces both standard folders instead of joining them.
    if (folder) {
        m_folders << std::move(folder);
    } else {
        m_folders << applicationSupportFolder();
        m_folders << []() -> std::optional<QString> {
            const QString path = private_folder::baseFolder();
            return path.isEmpty() ? std::nullopt : std::optional<QString>(path);
        };
    }
    reserveBindingStorage(this, m_cacheSize, m_isCleanInProgress, m_showCacheSize);
    // The text follows m_cacheSize by itself: the binding reads that property, so each new size
    // recomputes it.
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
        static const KeepRule database =
            keepFilesEndingWith({QString::fromLatin1(kMessengerDatabaseName)});
        const QString fileName = file.fileName();
        if (fileName == QLatin1String("preferences.ini") || database(file))
            return true;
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
            // Every file name ends with an empty string, so an empty entry would keep all files.
            if (name.isEmpty())
                continue;
            // The empty companion matches the database itself, the others its journals:
            // "messenger_cache.sqlite" also keeps "messenger_cache.sqlite-wal".
            for (const QString& companion : kCompanions) {
                if (fileName.endsWith(name + companion))
                    return true;
            }
        }
        return false;
    };
}

QCoro::Task<void> CacheMemoryState::initialize() {
    spawn(this, loadCacheSize(), "CacheMemoryState::loadCacheSize");
    co_return;
}

// The lifetime ends first, so a walk still running finds its guard dead when it returns and leaves
// the flags reset here alone.
QCoro::Task<void> CacheMemoryState::dispose() {
    m_lifetime.end();
    // What was running never comes back to end its flags.
    PropertyBatch batch;
    setLoading(false);
    m_isCleanInProgress = false;
    co_return;
}

std::optional<QStringList> CacheMemoryState::cacheFolders() {
    QStringList folders;
    for (const FolderSource& source : m_folders) {
        std::optional<QString> folder;
        try {
            folder = source();
        } catch (...) {
            // A source that throws counts as one without a folder, and the remaining sources are
            // still asked.
            folder.reset();
        }
        // Two sources may name the same path; taken twice, its files would be counted twice.
        if (folder && !folder->isEmpty() && !folders.contains(*folder))
            folders << *folder;
    }
    if (folders.isEmpty()) {
        postHidden(kNoFolderMessage);
        return std::nullopt;
    }
    return folders;
}

QCoro::Task<void> CacheMemoryState::loadCacheSize(std::optional<QStringList> folders) {
    const auto guard = beginAction(m_lifetime);
    // Each call takes the next number. If measurement 2 starts while 1 is still walking, 1 later
    // finds 1 != 2 and leaves both the size and the loading flag to 2.
    const quint64 measurement = ++m_measurements;
    setLoading(true);
    if (!folders)
        folders = cacheFolders();
    if (!folders) {
        if (measurement == m_measurements)
            setLoading(false);
        co_return;
    }
    // The worker gets its own copies of the folders and the rule and does not capture the store,
    // which may be gone before the walk ends.
    auto measuring = onWorkerThread<double>([roots = *folders, keep = m_keep] {
        double total = 0;
        for (const QString& root : roots)
            total += totalSizeOfFilesInDir(QFileInfo(root), keep);
        return total;
    });
    const double sizeBytes = co_await std::move(measuring);
    if (!guard.alive())
        co_return;
    // A walk that ends after a later one started brings older news: the later one decides.
    if (measurement != m_measurements)
        co_return;
    // Observers get the new size and the end of loading together, not a finished state with the
    // old size.
    PropertyBatch batch;
    m_cacheSize = sizeBytes;
    setLoading(false);
}

QCoro::Task<void> CacheMemoryState::clearCache() {
    const auto guard = beginAction(m_lifetime);
    m_isCleanInProgress = true;
    if (const std::optional<QStringList> folders = cacheFolders()) {
        auto deleting = onWorkerThread<int>([roots = *folders, keep = m_keep] {
            int failures = 0;
            for (const QString& root : roots) {
                // A folder the program has not made yet holds nothing to clear.
                if (QFileInfo::exists(root))
                    failures += deleteDirectory(QFileInfo(root), keep);
            }
            return failures;
        });
        const int failures = co_await std::move(deleting);
        // The files are already deleted at this point; a closed page only skips the reports and
        // the new measurement.
        if (!guard.alive())
            co_return;
        // One post per failure: three files that could not be deleted give three.
        for (int i = 0; i < failures; ++i)
            postHidden(kClearFailedMessage);
        // The task runs up to its first wait at once, so loading is already on when the clearing
        // flag drops below. Passing the folders saves resolving them again.
        spawn(this, loadCacheSize(folders), "CacheMemoryState::loadCacheSize");
    }
    m_isCleanInProgress = false;
}

} // namespace zanth
