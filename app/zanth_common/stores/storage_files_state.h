#pragma once

#include "zanth_common/models/files/storage_file.h"
#include "zanth_common/models/load_result.h"
#include "zanth_common/services/repositories/storage_repository.h"
#include "zanth_common/stores/base/lifecycle.h"
#include "zanth_common/stores/base/network_state.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QProperty>
#include <QString>

#include <cstdint>
#include <functional>

namespace zanth {

// The files a form has already uploaded, their removal from the storage, and the names of
// the uploads that failed or were rejected.
class StorageFilesState : public NetworkState, public Disposable {
    Q_OBJECT
    Q_PROPERTY(QString fileErrorNames READ fileErrorNames NOTIFY fileErrorNamesChanged BINDABLE
                   bindableFileErrorNames)
    Q_PROPERTY(QString fileRejectedNames READ fileRejectedNames NOTIFY fileRejectedNamesChanged BINDABLE
                   bindableFileRejectedNames)
public:
    // Deletes a stored file by its id; the registered storage repository when none is given.
    using Deleter = std::function<QCoro::Task<LoadResult<bool>>(QString id)>;

    explicit StorageFilesState(Deleter deleter = {}, QObject* parent = nullptr);

    QList<StorageFile> storageFiles() const { return m_storageFiles; }
    void setStorageFiles(const QList<StorageFile>& files) { m_storageFiles = files; }
    QBindable<QList<StorageFile>> bindableStorageFiles() { return &m_storageFiles; }

    QList<StorageFile> filesWithErrorStatus() const { return m_filesWithErrorStatus; }
    QBindable<QList<StorageFile>> bindableFilesWithErrorStatus() { return &m_filesWithErrorStatus; }
    QList<StorageFile> filesWithRejectedStatus() const { return m_filesWithRejectedStatus; }
    QBindable<QList<StorageFile>> bindableFilesWithRejectedStatus() { return &m_filesWithRejectedStatus; }
    QString fileErrorNames() const { return m_fileErrorNames; }
    QBindable<QString> bindableFileErrorNames() { return &m_fileErrorNames; }
    QString fileRejectedNames() const { return m_fileRejectedNames; }
    QBindable<QString> bindableFileRejectedNames() { return &m_fileRejectedNames; }

    // Deletes the file at `index` in the storage, then drops it from the list. A retry after a
    // lost connection acts on the same file wherever it has moved to.
    QCoro::Task<void> removeFromStorageAt(int index);
    QCoro::Task<void> dispose() override;

Q_SIGNALS:
    void storageFilesChanged();
    void filesWithErrorStatusChanged();
    void filesWithRejectedStatusChanged();
    void fileErrorNamesChanged();
    void fileRejectedNamesChanged();

private:
    QCoro::Task<void> removeFromStorage(std::int64_t id, int indexHint);
    void retryRemoval(std::int64_t id);

    Deleter m_deleter;

    Q_OBJECT_BINDABLE_PROPERTY(StorageFilesState, QList<StorageFile>, m_storageFiles,
                               &StorageFilesState::storageFilesChanged)
    Q_OBJECT_BINDABLE_PROPERTY(StorageFilesState, QList<StorageFile>, m_filesWithErrorStatus,
                               &StorageFilesState::filesWithErrorStatusChanged)
    Q_OBJECT_BINDABLE_PROPERTY(StorageFilesState, QList<StorageFile>, m_filesWithRejectedStatus,
                               &StorageFilesState::filesWithRejectedStatusChanged)
    Q_OBJECT_BINDABLE_PROPERTY(StorageFilesState, QString, m_fileErrorNames,
                               &StorageFilesState::fileErrorNamesChanged)
    Q_OBJECT_BINDABLE_PROPERTY(StorageFilesState, QString, m_fileRejectedNames,
                               &StorageFilesState::fileRejectedNamesChanged)
};

} // namespace zanth
