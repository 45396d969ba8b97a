#pragma once

#include "zanth_common/stores/base/lifecycle.h"
#include "zanth_common/stores/base/network_state.h"
#include "zanth_common/utils/async/lifetime.h"

#include <QFileInfo>
#include <QObject>
#include <QProperty>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace zanth {

// bytes in Б, Кб, Мб or Гб: divided by 1024 while above 1024, at most three times.
QString humanizeBytes(double bytes, int fraction = 2);

// Measures and empties the application-support folder and the cache folder, on a worker thread,
// so a large cache neither freezes the window nor hides the loading state. Links are neither
// followed nor removed, and files the keep rule names (the open messenger database, the
// preferences) stay and count for nothing: the size shown is what a clearing removes.
class CacheMemoryState : public NetworkState, public Initializable, public Disposable {
    Q_OBJECT
    Q_PROPERTY(double cacheSize READ cacheSize NOTIFY cacheSizeChanged BINDABLE bindableCacheSize)
    Q_PROPERTY(bool isCleanInProgress READ isCleanInProgress NOTIFY isCleanInProgressChanged BINDABLE
                   bindableIsCleanInProgress)
    Q_PROPERTY(
        QString showCacheSize READ showCacheSize NOTIFY showCacheSizeChanged BINDABLE bindableShowCacheSize)
public:
    // The folder, or none when the platform cannot give it.
    using FolderSource = std::function<std::optional<QString>()>;
    // True for a file that clearing must keep. Called on a worker thread: it may not touch
    // objects of the UI thread.
    using KeepRule = std::function<bool(const QFileInfo&)>;

    static constexpr const char* kNoFolderMessage = "Не удалось получить каталог кеша";
    static constexpr const char* kClearFailedMessage = "Не удалось очистить кеш";
    // The messenger's cache database in the application-support folder.
    static constexpr const char* kMessengerDatabaseName = "messenger_cache.sqlite";

    // Empty arguments: the platform's application-support and cache folders (downloads, payslips,
    // crops), with the messenger's database and the preferences kept.
    explicit CacheMemoryState(FolderSource folder = {}, KeepRule keep = {}, QObject* parent = nullptr);

    static FolderSource applicationSupportFolder();
    // The messenger's cache database (and an older one of a file per box, with any extension and
    // journal) lives in the application-support folder and is open while the program runs; the
    // preferences may share the folder on some platforms: their files stay.
    static KeepRule keepMessengerDatabase();
    // Keeps the files whose names end in one of the database names, with their journals.
    static KeepRule keepFilesEndingWith(QStringList databaseNames);

    double cacheSize() const { return m_cacheSize; }
    QBindable<double> bindableCacheSize() { return &m_cacheSize; }
    bool isCleanInProgress() const { return m_isCleanInProgress; }
    QBindable<bool> bindableIsCleanInProgress() { return &m_isCleanInProgress; }
    QString showCacheSize() const { return m_showCacheSize; }
    QBindable<QString> bindableShowCacheSize() { return &m_showCacheSize; }

    // Starts a measurement without awaiting it.
    QCoro::Task<void> initialize() override;
    // Deletes, then starts a new measurement without awaiting it.
    QCoro::Task<void> clearCache();
    // The page closes: what is measured or deleted meanwhile no longer reaches the store.
    QCoro::Task<void> dispose() override;

Q_SIGNALS:
    void cacheSizeChanged();
    void isCleanInProgressChanged();
    void showCacheSizeChanged();

private:
    QCoro::Task<void> loadCacheSize(std::optional<QStringList> folders = std::nullopt);
    // The folders there are; none (posted unshown) when no source gives one.
    std::optional<QStringList> cacheFolders();

    QList<FolderSource> m_folders;
    KeepRule m_keep;
    quint64 m_measurements = 0; // started so far; only the latest one's result is taken

    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(CacheMemoryState, double, m_cacheSize, 0.0,
                                         &CacheMemoryState::cacheSizeChanged)
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(CacheMemoryState, bool, m_isCleanInProgress, false,
                                         &CacheMemoryState::isCleanInProgressChanged)
    Q_OBJECT_BINDABLE_PROPERTY(CacheMemoryState, QString, m_showCacheSize,
                               &CacheMemoryState::showCacheSizeChanged)

    Lifetime m_lifetime;
};

} // namespace zanth
