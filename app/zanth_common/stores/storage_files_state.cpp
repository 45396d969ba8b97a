#include "storage_files_state.h"

#include "zanth_common/services/service_registry.h"

#include <QPointer>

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

StorageFilesState::StorageFilesState(Deleter deleter, QObject* parent)
    : NetworkState(parent), m_deleter(std::move(deleter)) {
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
    begin();
    QPointer<StorageFilesState> self(this);
    const QString idText = QString::number(id);
    auto deleting = m_deleter ? m_deleter(idText)
                              : ServiceRegistry::instance().get<StorageRepository>().deleteFileById(idText);
    const LoadResult<bool> result = co_await std::move(deleting);
    if (!self)
        co_return;
    const bool deleted = finish(
        result,
        [self, id] {
            if (self)
                self->retryRemoval(id);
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
    auto removing = removeFromStorageAt(at);
    Q_UNUSED(removing)
}

QCoro::Task<void> StorageFilesState::dispose() {
    m_storageFiles = QList<StorageFile>();
    co_return;
}

} // namespace zanth
