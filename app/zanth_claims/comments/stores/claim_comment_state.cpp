/*
 * Takes one answer from the form to a finished claim, and separately mirrors the open claim's
 * comments for the detail page. submit() writes the text, finds its own comment in the returned
 * claim to learn the id, uploads picked photos under that id and asks for their check; the payload
 * is set only after the last step needed. m_comment and m_isUpdate survive between attempts, so
 * once the id is known another attempt updates that comment instead of adding one. Failures reach
 * the page as an error or as a dialog type with a flag. A coroutine that resumes checks that the
 * object is still alive before using its members.
 */
#include "claim_comment_state.h"

#include "zanth_claims/comments/services/claim_comments_repository.h"
#include "zanth_claims/stores/claim_photos.h"
#include "zanth_claims/stores/claims_state.h"
#include "zanth_common/services/repositories/storage_repository.h"
#include "zanth_common/stores/text_field/zanth_text_field_state_local.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_media/stores/attach_files_state.h"
#include "zanth_common/stores/base/binding_storage.h"

#include <QPointer>
#include <QSet>

namespace zanth::claims {

QString createClaimCommentsModeQuery(CreateClaimCommentsMode mode) {
    return mode == CreateClaimCommentsMode::edit ? QStringLiteral("edit") : QStringLiteral("create");
}

CreateClaimCommentsMode createClaimCommentsModeFromQuery(const QString& text) {
    return text == QLatin1String("edit") ? CreateClaimCommentsMode::edit : CreateClaimCommentsMode::create;
}

ClaimCommentState::ClaimCommentState(std::int64_t claimId, Collaborators collaborators, QObject* parent)
    : NetworkState(parent), m_claimId(claimId), m_collaborators(std::move(collaborators)),
      m_text(std::make_unique<ZanthTextFieldStateLocal>()) {
    reserveBindingStorage(this, m_isShowAlertDialog, m_dialogType, m_isFormValidated);
    m_attach = newClaimPhotosState(m_collaborators.storage, m_collaborators.picker, this);
    ZanthTextFieldStateLocal* text = m_text.get();
    AttachFilesState* files = m_attach;
    // Reading through the bindables makes the property recompute when the text, either file list
    // or the attachment check changes. Two spaces and no files give false, since the text is
    // trimmed; a single photo without text is enough if the attachments are valid.
    m_isFormValidated.setBinding([text, files] {
        const bool something = !text->bindableText().value().trimmed().isEmpty() ||
                               !files->bindableFiles().value().isEmpty() ||
                               !files->bindableStorageFiles().value().isEmpty();
        return something && files->bindableIsAttachFormValid().value();
    });
}

ClaimCommentState::~ClaimCommentState() = default;

// A payload that holds no claim converts to a null pointer.
ClaimPtr ClaimCommentState::payloadClaim() const { return payload().value<ClaimPtr>(); }

// The type is set before the flag because the flag's change wakes the page, which ignores a
// request whose type is none.
void ClaimCommentState::askDialog(ClaimCommentDialogType type) {
    m_dialogType = type;
    m_isShowAlertDialog = true;
}

QCoro::Task<void> ClaimCommentState::initialize(std::optional<ClaimComment> comment) {
    const auto guard = m_lifetime.guard();
    auto starting = m_text->initialize(comment ? std::optional<QString>(comment->text) : std::nullopt);
    co_await std::move(starting);
    if (!guard.alive() || !comment)
        co_return;
    m_comment = comment;
    if (comment->status == ClaimCommentStatus::draft)
        m_dialogType = ClaimCommentDialogType::draft;
    else if (comment->status == ClaimCommentStatus::containsViruses)
        m_dialogType = ClaimCommentDialogType::containsViruses;
    // Raised for any comment being edited, whatever its status. With a status other than the two
    // above the type stays none, and the page shows nothing.
    m_isShowAlertDialog = true;
    m_isUpdate = true;
    m_text->setText(comment->text);
    m_text->setControllerText(comment->text);
    if (!comment->fileInfo.isEmpty())
        m_attach->storageFilesState().setStorageFiles(comment->fileInfo);
}

// The returned action may be called after this object is gone, hence the QPointer. The step is a
// member function pointer, so submit() and filesScan() can each be repeated on their own.
std::function<void()> ClaimCommentState::retry(QCoro::Task<void> (ClaimCommentState::*step)()) {
    QPointer<ClaimCommentState> self(this);
    return [self, step] {
        if (self)
            spawn(self.data(), [self, step] { return (self.data()->*step)(); }, "ClaimCommentState::retry");
    };
}

QCoro::Task<void> ClaimCommentState::submit() {
    if (!isFormValidated())
        co_return;
    const auto guard = m_lifetime.guard();
    setLoading(true);
    const QList<StorageFile> stored = m_attach->storageFiles();
    // Stored files the check refused are never sent again: the user removes them first.
    if (const std::optional<FileStatus> refused = refusedStoredFile(stored)) {
        // A rejected file gets the virus dialog; any other refused status gets the general file
        // error.
        askDialog(*refused == FileStatus::rejected ? ClaimCommentDialogType::virusFile : ClaimCommentDialogType::errorFile);
        co_return;
    }
    // Asked for again at each submit rather than kept. An unset getter and a null result are
    // treated alike.
    ClaimCommentsRepository* repository = m_collaborators.repository ? m_collaborators.repository() : nullptr;
    if (!repository) {
        setError(QStringLiteral("Не удалось оставить комментарий к заявке"));
        setLoading(false);
        co_return;
    }
    // The comments the claim held before: a comment written now is the caller's one not among them.
    QSet<std::int64_t> before;
    ClaimsState* claims = m_collaborators.claims ? m_collaborators.claims() : nullptr;
    if (claims && claims->currentClaim() && claims->currentClaim()->id == m_claimId) {
        for (const ClaimComment& c : claims->currentClaim()->comments)
            before.insert(c.id);
    }
    // Both are needed: m_isUpdate is also raised after a failed first write, when no comment is
    // known, and the next attempt must then still create.
    const bool updating = m_isUpdate && m_comment;
    // Taken before the write, so the hasFiles value sent and the choice of upload or check after
    // the reply agree even if the list changes meanwhile.
    const bool picked = !m_attach->files().isEmpty();
    const QString text = m_text->text();
    LoadResult<ClaimPtr> result;
    if (updating) {
        // An update reports files if there are new picks or photos already stored under the
        // comment; a create counts only the picks.
        auto writing = repository->updateClaimComment(picked || !stored.isEmpty(), m_comment->id, m_claimId, text);
        result = co_await std::move(writing);
    } else {
        auto writing = repository->createClaimComment(picked, m_claimId, text);
        result = co_await std::move(writing);
    }
    if (!guard.alive())
        co_return;
    // After a failure the text and the files stay in the form, and finish() receives submit() as
    // the step to repeat.
    if (!finish(result, retry(&ClaimCommentState::submit))) {
        m_isUpdate = true;
        co_return;
    }
    setLoading(true);
    const ClaimPtr claim = result.data ? *result.data : ClaimPtr();
    if (claim) {
        m_claim = claim;
        std::optional<ClaimComment> written;
        for (const ClaimComment& c : claim->comments) {
            if (!c.itsMine)
                continue;
            // With 1 and 2 in the claim before, a reply holding 1, 2 and our new 3 yields 3. An
            // update looks for its own id instead. If several match, the last one in the list is
            // taken.
            if (updating ? c.id == m_comment->id : !before.contains(c.id))
                written = c;
        }
        // If the reply shows no match, an update keeps the id it already has, while a create drops
        // any older comment so that new photos can't land under it.
        if (written)
            m_comment = written;
        else if (!updating)
            m_comment.reset();
    }
    if (picked || !stored.isEmpty()) {
        if (!m_comment) {
            // The reply named no comment of ours: the photos have nothing to go under and stay.
            setError(QStringLiteral("Не удалось загрузить файлы для комментария к заявке"));
            m_isUpdate = true;
            setLoading(false);
            co_return;
        }
        // The comment now exists on the service, so a later attempt after a failed upload has to
        // update it, not write it twice.
        m_isUpdate = true;
        if (picked) {
            auto uploading = uploadFiles();
            co_await std::move(uploading);
        } else {
            // Nothing new to upload, but the stored photos still need their check requested.
            auto scanning = filesScan();
            co_await std::move(scanning);
        }
        if (!guard.alive())
            co_return;
    } else {
        // Without files the answer is complete here; otherwise filesScan() sets the payload.
        m_dialogType = ClaimCommentDialogType::none;
        setPayload(QVariant::fromValue(m_claim));
    }
    setLoading(false);
}

QCoro::Task<void> ClaimCommentState::uploadFiles() {
    if (!m_comment)
        co_return;
    const auto guard = m_lifetime.guard();
    StorageRepository* storage = m_collaborators.storage ? m_collaborators.storage() : nullptr;
    if (!storage) {
        m_attach->setFilesIsError(m_attach->files());
        askDialog(ClaimCommentDialogType::errorFile);
        co_return;
    }
    // The files are stored under the comment's id as text, for example "42", which is why the
    // comment must be written first.
    auto uploading = uploadAttachedFiles(*m_attach, *storage, QString::number(m_comment->id),
                                         StorageObjType::commentClaim, kClaimsStorageSystem);
    const FilesUploadResult sent = co_await std::move(uploading);
    if (!guard.alive())
        co_return;
    // Each file's own result decides: whatever is still picked did not arrive.
    if (!m_attach->files().isEmpty() || !sent.failedFiles.isEmpty()) {
        askDialog(ClaimCommentDialogType::errorFile);
        co_return;
    }
    auto scanning = filesScan();
    co_await std::move(scanning);
}

QCoro::Task<void> ClaimCommentState::filesScan() {
    if (!m_comment)
        co_return;
    const auto guard = m_lifetime.guard();
    // This step can also run alone through its retry, so the error of the earlier attempt is
    // cleared first.
    clearError();
    ClaimCommentsRepository* repository = m_collaborators.repository ? m_collaborators.repository() : nullptr;
    if (!repository)
        co_return;
    auto asking = repository->changeClaimCommentStatusById(m_comment->id);
    const LoadResult<bool> result = co_await std::move(asking);
    if (!guard.alive())
        co_return;
    // A retry repeats only the request for the check; the written comment and the uploaded photos
    // stand. The payload is the claim that the write returned.
    if (finish(result, retry(&ClaimCommentState::filesScan))) {
        setLoading(true);
        m_dialogType = ClaimCommentDialogType::none;
        setPayload(QVariant::fromValue(m_claim));
    }
}

// m_isUpdate is left as it was: without m_comment the next submit() creates anyway.
void ClaimCommentState::reset() {
    m_text->reset();
    dropPickedFiles(*m_attach);
    m_attach->setFilesIsError({});
    m_attach->storageFilesState().setStorageFiles({});
    m_comment.reset();
    m_dialogType = ClaimCommentDialogType::none;
}

// The claim is loaded first and the form's parts are disposed after it. The object may vanish
// during a wait, so self is tested before each further use of a member.
QCoro::Task<void> ClaimCommentState::dispose() {
    ClaimsState* claims = m_collaborators.claims ? m_collaborators.claims() : nullptr;
    const std::int64_t id = m_claimId;
    QPointer<ClaimCommentState> self(this);
    if (claims) {
        auto loading = claims->loadClaimById(id, true);
        co_await std::move(loading);
    }
    if (!self)
        co_return;
    auto text = self->m_text->dispose();
    co_await std::move(text);
    if (!self)
        co_return;
    auto files = self->m_attach->dispose();
    co_await std::move(files);
}

ClaimCommentsLocalState::ClaimCommentsLocalState(ClaimsState& claims, std::int64_t claimId, QObject* parent)
    : QObject(parent), m_claims(claims), m_claimId(claimId) {}

// Call once: every call adds another connection to the claims store.
void ClaimCommentsLocalState::initialize(ClaimPtr claim) {
    if (claim && claim->id == m_claimId)
        take(claim);
    connect(&m_claims, &ClaimsState::currentClaimChanged, this, [this] {
        // The claims are compared by value, so an equal claim in a new object causes no signal. On
        // the page of claim 7, a change to claim 9 or to none keeps the last comments shown.
        const ClaimPtr now = m_claims.currentClaim();
        // Another claim's thread is never shown on this page.
        if (now && now->id == m_claimId && (!m_currentClaim || !(*now == *m_currentClaim)))
            take(now);
    });
}

// Needs a non-null claim. Both members are set before the signal, so its receivers read the new
// list.
void ClaimCommentsLocalState::take(const ClaimPtr& claim) {
    m_currentClaim = claim;
    m_comments = claim->comments;
    Q_EMIT commentsChanged();
}

} // namespace zanth::claims
