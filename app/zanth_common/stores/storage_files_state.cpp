#include "storage_files_state.h"

#include "zanth_common/services/repositories/storage_repository.h"
#include "zanth_common/stores/base/property_batch.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_common/stores/base/binding_storage.h"

#include <stdexcept>

namespace zanth {

namespace {

constexpr qsizetype kNamesMaxLength = 100;
const QString kDeleteFailed = QStringLiteral("При удаление файла произошла ошибка");

QList<StorageFile> withStatus(const QList<StorageFile>& files, FileStatus status) {
    QList<StorageFile> matching;
    for (const StorageFile& file : files) {
        if (file.fileStatus == status)
            matching.append(file);
    }
    return matching;
}

QString fileNames(const QList<StorageFile>& files) {
    QString names;
    for (const StorageFile& file : files)
        names += file.filename.value_or(QString()) + QLatin1Char(' ');
    if (names.size() > kNamesMaxLength)
        names = names.left(kNamesMaxLength) + QStringLiteral("... ");
    return names;
}

int indexOfId(const QList<StorageFile>& files, std::int64_t id, int hint) {
    if (hint >= 0 && hint < files.size() && files[hint].id == id)
        return hint;
    for (int i = 0; i < files.size(); ++i) {
        if (files[i].id == id)
            return i;
    }
    return -1;
}

} // namespace

StorageFilesState::StorageFilesState(StorageRepository& repository, QObject* parent)
    : StorageFilesState([&repository](QString id) { return repository.deleteFileById(std::move(id)); },
                        parent) {}

StorageFilesState::StorageFilesState(Deleter deleter, QObject* parent)
    : NetworkState(parent), m_deleter(std::move(deleter)) {
    reserveBindingStorage(this, m_storageFiles, m_filesWithErrorStatus, m_filesWithRejectedStatus,
                          m_fileErrorNames, m_fileRejectedNames);
    if (!m_deleter)
        throw std::invalid_argument("StorageFilesState: a deleter is required");
    m_filesWithErrorStatus.setBinding(
        [this] { return withStatus(m_storageFiles.value(), FileStatus::error); });
    m_filesWithRejectedStatus.setBinding(
        [this] { return withStatus(m_storageFiles.value(), FileStatus::rejected); });
    m_fileErrorNames.setBinding([this] { return fileNames(m_filesWithErrorStatus.value()); });
    m_fileRejectedNames.setBinding([this] { return fileNames(m_filesWithRejectedStatus.value()); });
}

QCoro::Task<void> StorageFilesState::removeFromStorageAt(int index) {
    const QList<StorageFile> files = m_storageFiles.value();
    if (index < 0 || index >= files.size())
        co_return;
    const StorageFile& file = files[index];
    if (!file.id) {
        // Never stored, so there is nothing to delete by; the list keeps it.
        setError(kDeleteFailed);
        co_return;
    }
    auto removing = removeFromStorage(*file.id, index);
    co_await std::move(removing);
}

QCoro::Task<void> StorageFilesState::removeFromStorage(std::int64_t id, int indexHint) {
    const auto guard = m_lifetime.guard();
    begin();
    auto deleting = m_deleter(QString::number(id));
    const LoadResult<bool> result = co_await std::move(deleting);
    if (!guard.alive())
        co_return;
    // Collected by the no-connection page: after a dispose it must not act on the next list.
    const bool deleted = finish(
        result,
        [this, guard, id] {
            if (guard.alive())
                retryRemoval(id);
        },
        false);
    if (!deleted)
        co_return;
    // The owner may have replaced the list meanwhile: drop this file wherever it now is.
    QList<StorageFile> files = m_storageFiles.value();
    const int at = indexOfId(files, id, indexHint);
    if (at >= 0) {
        files.removeAt(at);
        m_storageFiles = files;
    }
}

void StorageFilesState::retryRemoval(std::int64_t id) {
    const int at = indexOfId(m_storageFiles.value(), id, -1);
    if (at < 0)
        return;
    spawn(this, removeFromStorageAt(at), "StorageFilesState::removeFromStorageAt");
}

QCoro::Task<void> StorageFilesState::dispose() {
    // Ends what is in flight and opens the next run at once: the store has no initialize.
    m_lifetime.restart();
    PropertyBatch batch;
    m_storageFiles = QList<StorageFile>();
    // The removal still out never comes back to end its loading.
    setLoading(false);
    co_return;
}

} // namespace zanth
