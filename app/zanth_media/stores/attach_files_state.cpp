/*
 * Keeps the files attached to a form, checks them against size and count limits, and uploads them.
 * The local list, the stored files and the total size are the inputs; the validity flags, error
 * names and list models follow them through property bindings. Code that changes the local list
 * must therefore also refresh the total, and does so in a batch where observers could otherwise
 * see a half-made change. An upload moves the files that went through from the local list to the
 * stored ones and marks those that failed.
 */
#include "attach_files_state.h"

#include "zanth_common/models/files/picked_file.h"
#include "zanth_common/stores/base/property_batch.h"
#include "zanth_media/pickers/zanth_media_dialogs.h"
#include "zanth_media/platform/file_picker.h"

#include <QFileInfo>
#include <QPointer>
#include <QSet>

#include <algorithm>

namespace zanth {

namespace {

// Only the text after the last dot counts, in any case: "scan.PDF" is pdf, while "a.pdf.zip" and a
// name without a dot are unknown.
AttachedFileType typeOfExtension(const QString& path) {
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    const QString extension = dot < 0 ? QString() : path.mid(dot + 1).toLower();
    if (extension == QLatin1String("jpg") || extension == QLatin1String("jpeg") || extension == QLatin1String("png"))
        return AttachedFileType::image;
    if (extension == QLatin1String("doc") || extension == QLatin1String("docx"))
        return AttachedFileType::doc;
    if (extension == QLatin1String("pdf"))
        return AttachedFileType::pdf;
    return AttachedFileType::unknown;
}

QString pathOf(const AttachedFile& file) {
    return file.path;
}

} // namespace

std::optional<AttachedFile> attachedFileOf(const QString& path) {
    const QFileInfo info(path);
    // isFile is false for folders and missing paths, so neither becomes an attachment.
    if (path.isEmpty() || !info.isFile())
        return std::nullopt;
    return AttachedFile(path, std::int64_t(info.size()), typeOfExtension(path), QUrl::fromLocalFile(path));
}

QString attachedFileErrorNames(const QList<AttachedFile>& failed) {
    QString names;
    for (const AttachedFile& file : failed) {
        names += file.name();
        names += QLatin1Char(' ');
        // The rest would be cut anyway.
        if (names.size() > 100)
            break;
    }
    // Names of 60 and 50 characters make 112 with their spaces, so the text is cut to 100 and "...
    // " is added. A text of exactly 100 stays whole.
    if (names.size() > 100)
        names = names.left(100) + QStringLiteral("... ");
    return names;
}

AttachFilesState::AttachFilesState(QStringList allowedExtensions, double maxFilesSizeInMb, int maxFilesCount,
                                   Collaborators collaborators, QObject* parent)
    : QObject(parent), m_allowedExtensions(std::move(allowedExtensions)), m_maxFilesSizeInMb(maxFilesSizeInMb),
      m_maxFilesCount(maxFilesCount), m_collaborators(std::move(collaborators)) {
    // Created before the bindings below, because they read the stored files through it.
    m_storage = new StorageFilesState(m_collaborators.deleteStored, this);
    m_storageFiles.setBinding([this] { return m_storage->bindableStorageFiles().value(); });
    m_largestFileInMb.setBinding([this] {
        double largest = 0;
        for (const AttachedFile& file : m_files.value())
            largest = std::max(largest, file.sizeInMb());
        return largest;
    });
    // A file exactly at the limit still passes; an empty list has a largest size of 0.
    m_isEveryFileLegalSize.setBinding([this] { return m_largestFileInMb.value() <= kMaxFileSizeInMb; });
    m_isAllFilesNotExceedMaxSize.setBinding(
        [this] { return m_attachedFilesInMb.value() <= m_maxFilesSizeInMb; });
    m_isFilesLegalCount.setBinding(
        [this] { return m_files.value().size() + m_storageFiles.value().size() <= m_maxFilesCount; });
    m_isAttachFormValid.setBinding([this] {
        return m_isEveryFileLegalSize.value() && m_isAllFilesNotExceedMaxSize.value() && m_isFilesLegalCount.value();
    });
    // The count is strict here, unlike in the legal count above: with a maximum of 10, 7 local and
    // 3 stored files are valid, but an eleventh may not be added.
    m_isAllowedAddNewFile.setBinding([this] {
        return m_isAllFilesNotExceedMaxSize.value() &&
               m_files.value().size() + m_storageFiles.value().size() < m_maxFilesCount;
    });
    m_fileErrorNames.setBinding([this] { return attachedFileErrorNames(m_filesIsError.value()); });
    // The models identify a file by its path, which is why addFiles keeps paths unique.
    m_filesModel = new ListModel<AttachedFile, QString>(&pathOf, this);
    m_filesModel->follow(bindableFiles());
    m_filesIsErrorModel = new ListModel<AttachedFile, QString>(&pathOf, this);
    m_filesIsErrorModel->follow(bindableFilesIsError());
}

AttachFilesState::~AttachFilesState() = default;

QCoro::Task<void> AttachFilesState::openAttachFile() {
    FilePicker* picker = m_collaborators.picker ? m_collaborators.picker() : nullptr;
    if (!picker)
        co_return;
    // The state may be destroyed while the dialog is open; the guarded pointer then drops the
    // choice.
    QPointer<AttachFilesState> self(this);
    auto picking = ZanthMediaDialogs::showAttachFilePicker(*picker, m_allowedExtensions);
    const QStringList chosen = co_await std::move(picking);
    if (self)
        addFiles(chosen);
}

// Returns how many files were really added. With a.pdf present, the paths a.pdf, b.pdf, b.pdf and
// a missing file add one. Limits are not enforced here: files beyond them are added too, and the
// validity flags turn false.
int AttachFilesState::addFiles(const QStringList& paths) {
    if (paths.isEmpty())
        return 0;
    QList<AttachedFile> files = m_files.value();
    QSet<QString> present;
    present.reserve(files.size() + paths.size());
    for (const AttachedFile& file : files)
        present.insert(file.path);
    int added = 0;
    for (const QString& path : paths) {
        if (present.contains(path))
            continue;
        std::optional<AttachedFile> file = attachedFileOf(path);
        if (!file)
            continue;
        // Recorded at once, so a path repeated within the same call is skipped as well.
        present.insert(path);
        files.append(std::move(*file));
        ++added;
    }
    if (added == 0)
        return 0;
    // One change of the list and the total together: nothing sees the one without the other.
    const PropertyBatch batch;
    m_files = files;
    recount();
    return added;
}

// Sums the current list from scratch, so it must run after m_files is assigned.
void AttachFilesState::recount() {
    double total = 0;
    for (const AttachedFile& file : m_files.value())
        total += file.sizeInMb();
    m_attachedFilesInMb = total;
}

void AttachFilesState::removeFromAttachedAt(int index) {
    QList<AttachedFile> files = m_files.value();
    if (index < 0 || index >= files.size())
        return;
    const AttachedFile removed = files.takeAt(index);
    const PropertyBatch batch;
    m_files = files;
    QList<AttachedFile> failed = m_filesIsError.value();
    // A removed file also leaves the error list, so its name disappears from the error text. That
    // list is assigned only if it changed.
    if (failed.removeOne(removed))
        m_filesIsError = failed;
    recount();
}

// Unknown paths are ignored, and nothing is assigned when no file matches. The error list is left
// alone; uploadAttachedFiles replaces it right after this call.
void AttachFilesState::removeAttached(const QStringList& paths) {
    if (paths.isEmpty())
        return;
    const QSet<QString> gone(paths.cbegin(), paths.cend());
    QList<AttachedFile> files = m_files.value();
    const qsizetype removed =
        files.removeIf([&gone](const AttachedFile& file) { return gone.contains(file.path); });
    if (removed == 0)
        return;
    const PropertyBatch batch;
    m_files = files;
    recount();
}

QCoro::Task<void> AttachFilesState::dispose() {
    m_files = QList<AttachedFile>();
    auto disposing = m_storage->dispose();
    co_await std::move(disposing);
    m_filesIsError = QList<AttachedFile>();
    m_attachedFilesInMb = 0.0;
}

QCoro::Task<FilesUploadResult> uploadAttachedFiles(AttachFilesState& state, StorageRepository& repository,
                                                   QString objId, StorageObjType objType, QString systemId) {
    QPointer<AttachFilesState> alive(&state);
    // A copy of the list as sent, since the user may add or remove files during the upload. If a
    // and b are sent, b fails and c is added meanwhile, the list ends as b and c, with only b
    // marked.
    const QList<AttachedFile> sent = state.files();
    QList<PickedFile> picked;
    picked.reserve(sent.size());
    for (const AttachedFile& file : sent)
        picked.append(PickedFile{file.path, file.name()});
    auto uploading = repository.uploadListOfFiles(picked, std::move(objId), objType, std::move(systemId));
    FilesUploadResult result = co_await std::move(uploading);
    // With the state gone there is nothing to update, but the caller still gets the result.
    if (!alive)
        co_return result;
    QSet<QString> failed;
    for (const FileUploadFailure& failure : result.failedFiles)
        failed.insert(failure.file.path);
    QStringList uploaded;
    for (const AttachedFile& file : sent)
        if (!failed.contains(file.path))
            uploaded.append(file.path);
    // Of the failed ones, those the user has not removed meanwhile.
    QList<AttachedFile> marked;
    for (const AttachedFile& file : alive->files())
        if (failed.contains(file.path))
            marked.append(file);
    // Keeps the move between lists in one step. With 3 local files and 2 newly stored, the count
    // would otherwise pass through 5 before dropping to 3, and could briefly break the limit.
    const PropertyBatch batch;
    if (result.data && !result.data->isEmpty()) {
        StorageFilesState& stored = alive->storageFilesState();
        // New stored files are appended, so those from earlier uploads stay.
        stored.setStorageFiles(stored.storageFiles() + *result.data);
    }
    alive->removeAttached(uploaded);
    alive->setFilesIsError(marked);
    co_return result;
}

} // namespace zanth
