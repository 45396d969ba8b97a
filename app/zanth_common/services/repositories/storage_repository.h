#pragma once

#include "zanth_common/models/files/picked_file.h"
#include "zanth_common/models/files/storage_file.h"
#include "zanth_common/models/load_result.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace zanth {

class ApiClient;
class Settings;

// The kind of object a file is attached to; the index chooses the text sent.
enum class StorageObjType {
    idea,
    motivationTask,
    claim,
    materialAssistance,
    billboard,
    feedback,
    commentClaim
};

// "idea", "completedTask", "claim_lumo", "material-assistance", "billboard", "feedback",
// "comment_claim_lumo"; "unknown" for a value outside the list.
QString storageObjTypeText(StorageObjType type);

struct FileUploadFailure {
    PickedFile file;
    QString error;
};

// The stored files of a multi-file upload, plus every file whose upload failed, in input order.
struct FilesUploadResult : LoadResult<QList<StorageFile>> {
    QList<FileUploadFailure> failedFiles;
};

// Uploads attachments to the file-storage service and deletes them again. Builds its own
// load results (the replies have no envelope), never throws and reports nothing.
class StorageRepository {
public:
    // Both must outlive the repository and its requests.
    StorageRepository(ApiClient& api, const Settings& settings);

    // The back-end address + "/storage/api/v1", read anew at every call.
    QString baseUrl() const;

    QCoro::Task<LoadResult<StorageFile>> uploadFile(PickedFile file, QString objId, QString objType,
                                                    QString systemId, std::optional<int> previewSize = {});
    // All at once; succeeds with the stored files when at least one upload did.
    QCoro::Task<FilesUploadResult> uploadListOfFiles(QList<PickedFile> files, QString objId,
                                                     StorageObjType objType, QString systemId);
    // Ads: one after the other with a 600 px preview; fails when any one upload fails.
    QCoro::Task<FilesUploadResult> uploadFiles(QList<PickedFile> files, QString objId);
    // Only status 200 counts as deleted.
    QCoro::Task<LoadResult<bool>> deleteFileById(QString id);
    QCoro::Task<LoadResult<bool>> deleteFiles(QStringList ids);

private:
    ApiClient* m_api;
    const Settings* m_settings;
};

} // namespace zanth
