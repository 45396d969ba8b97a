/*
 * Builds the attachment store for claim photos and answers two needs of the forms using it:
 * finding a refused stored file and clearing the picked ones.
 */
#include "claim_photos.h"

#include "zanth_common/services/repositories/storage_repository.h"
#include "zanth_media/stores/attach_files_state.h"

namespace zanth::claims {

AttachFilesState* newClaimPhotosState(std::function<StorageRepository*()> storage, std::function<FilePicker*()> picker,
                                      QObject* parent, double maxFilesSizeInMb, int maxFilesCount) {
    AttachFilesState::Collaborators attach;
    // The storage is looked up at each deletion, not when the store is built, so a session that
    // starts or ends later is respected.
    attach.deleteStored = [storage = std::move(storage)](QString id) -> QCoro::Task<LoadResult<bool>> {
        StorageRepository* repository = storage ? storage() : nullptr;
        if (!repository)
            co_return LoadResult<bool>::failure(QStringLiteral("Не удалось удалить файл"));
        auto deleting = repository->deleteFileById(std::move(id));
        co_return co_await std::move(deleting);
    };
    attach.picker = std::move(picker);
    return new AttachFilesState({QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png")}, maxFilesSizeInMb, maxFilesCount,
                                std::move(attach), parent);
}

// The outer loop runs over the statuses, so a rejected file wins wherever it stands: for error,
// rejected the answer is rejected.
std::optional<FileStatus> refusedStoredFile(const QList<StorageFile>& stored) {
    for (const FileStatus refused : {FileStatus::rejected, FileStatus::error})
        for (const StorageFile& file : stored)
            if (file.fileStatus == refused)
                return refused;
    return std::nullopt;
}

void dropPickedFiles(AttachFilesState& state) {
    // Paths identify the picked files; they are gathered first and removed in one call.
    QStringList paths;
    for (const AttachedFile& file : state.files())
        paths << file.path;
    state.removeAttached(paths);
}

} // namespace zanth::claims
