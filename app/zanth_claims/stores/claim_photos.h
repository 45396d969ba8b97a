#pragma once

#include "zanth_common/models/files/attached_file.h"
#include "zanth_common/models/files/file_status.h"
#include "zanth_common/models/files/storage_file.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QObject;

namespace zanth {
class AttachFilesState;
class FilePicker;
class StorageRepository;
} // namespace zanth

namespace zanth::claims {

// The storage system the claims' and answers' photos are kept under.
inline const QString kClaimsStorageSystem = QStringLiteral("lumo-requests");

// The photos a claim or an answer carries: jpg, jpeg and png, 20 MB together, three at most,
// stored ones deleted through the storage found when the user removes one.
AttachFilesState* newClaimPhotosState(std::function<StorageRepository*()> storage, std::function<FilePicker*()> picker,
                                      QObject* parent, double maxFilesSizeInMb = 20.0, int maxFilesCount = 3);

// The refusal that keeps a claim from being sent: a stored file the check rejected, else one that
// failed; none while every stored file passed.
std::optional<FileStatus> refusedStoredFile(const QList<StorageFile>& stored);

// Forgets every picked file; the stored ones stay.
void dropPickedFiles(AttachFilesState& state);

} // namespace zanth::claims
