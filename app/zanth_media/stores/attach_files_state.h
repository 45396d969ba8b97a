#pragma once

#include "zanth_common/models/files/attached_file.h"
#include "zanth_common/models/files/storage_file.h"
#include "zanth_common/services/repositories/storage_repository.h"
#include "zanth_common/stores/base/lifecycle.h"
#include "zanth_common/stores/storage_files_state.h"
#include "zanth_common/ui/bind/list_model.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QProperty>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace zanth {

class FilePicker;

// The attached file of a picked path: its size from the file system (nothing is read, so a file
// of gigabytes costs a stat and meets the size limit), its type from the extension. None when
// the path is no file (gone, a folder).
std::optional<AttachedFile> attachedFileOf(const QString& path);

// The files one form attaches before it is sent: the new local files, the stored ones (its own
// StorageFilesState), the new ones whose upload failed, and the limits checked against them.
// A limit never refuses a file: the form stays invalid and the control says why until the user
// removes files. The owning form's store makes one, uploads with uploadAttachedFiles and calls
// dispose from its own dispose.
//
//     AttachFilesState attach({"jpg", "jpeg", "png"}, 20, 3, {deleter, picker});
//     co_await attach.openAttachFile();            // the picker, then addFiles
//     if (attach.isAttachFormValid()) co_await uploadAttachedFiles(attach, repo, id, type, system);
class AttachFilesState : public QObject, public Disposable {
public:
    static constexpr double kMaxFileSizeInMb = 5.0;

    struct Collaborators {
        // Deletes a stored file by its id (StorageRepository::deleteFileById); required.
        StorageFilesState::Deleter deleteStored;
        // The file dialog of openAttachFile; none or null: it opens nothing.
        std::function<FilePicker*()> picker;
    };

    AttachFilesState(QStringList allowedExtensions, double maxFilesSizeInMb, int maxFilesCount,
                     Collaborators collaborators, QObject* parent = nullptr);
    ~AttachFilesState() override;

    StorageFilesState& storageFilesState() { return *m_storage; }
    const QStringList& allowedExtensions() const { return m_allowedExtensions; }
    double maxFilesSizeInMb() const { return m_maxFilesSizeInMb; }
    double maxFileSizeInMb() const { return kMaxFileSizeInMb; }
    int maxFilesCount() const { return m_maxFilesCount; }

    QList<AttachedFile> files() const { return m_files; }
    QBindable<QList<AttachedFile>> bindableFiles() { return &m_files; }
    QList<AttachedFile> filesIsError() const { return m_filesIsError; }
    QBindable<QList<AttachedFile>> bindableFilesIsError() { return &m_filesIsError; }
    // The owner marks the files whose upload failed.
    void setFilesIsError(const QList<AttachedFile>& files) { m_filesIsError = files; }
    double attachedFilesInMb() const { return m_attachedFilesInMb; }
    QBindable<double> bindableAttachedFilesInMb() { return &m_attachedFilesInMb; }

    // The two lists as row models keyed by path: a file added or removed is one row.
    ListModel<AttachedFile, QString>& filesModel() { return *m_filesModel; }
    ListModel<AttachedFile, QString>& filesIsErrorModel() { return *m_filesIsErrorModel; }

    // Computed from the lists; each follows what it reads.
    QList<StorageFile> storageFiles() const { return m_storageFiles; }
    QBindable<QList<StorageFile>> bindableStorageFiles() { return &m_storageFiles; }
    double largestFileInMb() const { return m_largestFileInMb; }
    bool isEveryFileLegalSize() const { return m_isEveryFileLegalSize; }
    QBindable<bool> bindableIsEveryFileLegalSize() { return &m_isEveryFileLegalSize; }
    bool isAllFilesNotExceedMaxSize() const { return m_isAllFilesNotExceedMaxSize; }
    QBindable<bool> bindableIsAllFilesNotExceedMaxSize() { return &m_isAllFilesNotExceedMaxSize; }
    bool isFilesLegalCount() const { return m_isFilesLegalCount; }
    QBindable<bool> bindableIsFilesLegalCount() { return &m_isFilesLegalCount; }
    bool isAttachFormValid() const { return m_isAttachFormValid; }
    QBindable<bool> bindableIsAttachFormValid() { return &m_isAttachFormValid; }
    bool isAllowedAddNewFile() const { return m_isAllowedAddNewFile; }
    QBindable<bool> bindableIsAllowedAddNewFile() { return &m_isAllowedAddNewFile; }
    // The failed files' names, each followed by a blank; past 100 characters cut to 100 and "... ".
    QString fileErrorNames() const { return m_fileErrorNames; }
    QBindable<QString> bindableFileErrorNames() { return &m_fileErrorNames; }

    // The file dialog for the allowed extensions, several files; the chosen ones join.
    QCoro::Task<void> openAttachFile();
    // Appends the files in order: a path that is no file, or one already among the new files, is
    // skipped. Returns how many joined.
    int addFiles(const QStringList& paths);
    // Drops the new file there (also from the failed ones); an index outside the list does nothing.
    void removeFromAttachedAt(int index);
    // Drops the new files of these paths, wherever they are now.
    void removeAttached(const QStringList& paths);

    // Empties the new files, the stored ones and the failed ones.
    QCoro::Task<void> dispose() override;

private:
    void recount();

    QStringList m_allowedExtensions;
    double m_maxFilesSizeInMb;
    int m_maxFilesCount;
    Collaborators m_collaborators;
    StorageFilesState* m_storage = nullptr;
    QProperty<QList<AttachedFile>> m_files;
    QProperty<QList<AttachedFile>> m_filesIsError;
    QProperty<double> m_attachedFilesInMb{0.0};
    QProperty<QList<StorageFile>> m_storageFiles;
    QProperty<double> m_largestFileInMb;
    QProperty<bool> m_isEveryFileLegalSize;
    QProperty<bool> m_isAllFilesNotExceedMaxSize;
    QProperty<bool> m_isFilesLegalCount;
    QProperty<bool> m_isAttachFormValid;
    QProperty<bool> m_isAllowedAddNewFile;
    QProperty<QString> m_fileErrorNames;
    ListModel<AttachedFile, QString>* m_filesModel = nullptr;
    ListModel<AttachedFile, QString>* m_filesIsErrorModel = nullptr;
};

// The names of failed files as fileErrorNames writes them.
QString attachedFileErrorNames(const QList<AttachedFile>& failed);

// Uploads the store's new files for one object: each file the storage answered for joins the
// stored files and leaves the new ones; the files whose upload failed stay and become the failed
// ones. Files added while the upload ran stay new and unmarked. The result is the repository's.
QCoro::Task<FilesUploadResult> uploadAttachedFiles(AttachFilesState& state, StorageRepository& repository,
                                                   QString objId, StorageObjType objType, QString systemId);

} // namespace zanth
