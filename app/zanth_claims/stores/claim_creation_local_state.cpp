/*
 * Takes one claim form from opening to a claim on the service. initialize either adopts the given
 * claim or looks for an unfinished one; submit then sends the request, uploads the picked photos
 * under the id of the returned claim and asks for their check. m_claim and m_isUpdate tie these
 * steps together: when both are set, the next submit carries the claim's id. Coroutines that touch
 * the form after a wait take a lifetime guard first and stop if it has ended. Results reach the
 * page through the dialog properties, the payload, the error and submitted().
 */
#include "claim_creation_local_state.h"

#include "zanth_claims/services/claims_repository.h"
#include "zanth_claims/stores/claim_photos.h"
#include "zanth_claims/stores/claims_state.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_media/stores/attach_files_state.h"
#include "zanth_common/stores/base/binding_storage.h"

#include <QPointer>

namespace zanth::claims {

QString toString(ClaimsAlertDialogType type) {
    switch (type) {
    case ClaimsAlertDialogType::none:
        return QStringLiteral("ClaimsAlertDialogType.none");
    case ClaimsAlertDialogType::draft:
        return QStringLiteral("ClaimsAlertDialogType.draft");
    case ClaimsAlertDialogType::containsViruses:
        return QStringLiteral("ClaimsAlertDialogType.containsViruses");
    case ClaimsAlertDialogType::errorFile:
        return QStringLiteral("ClaimsAlertDialogType.errorFile");
    case ClaimsAlertDialogType::virusFile:
        return QStringLiteral("ClaimsAlertDialogType.virusFile");
    }
    // Reached only with a value outside the enumeration. There is no default label, so a compiler
    // can warn when a new enumerator lacks its case.
    return {};
}

// A form that comes while another one's initialization is still running waits for that run,
// because ClaimsState::initialize joins it instead of loading twice.
QCoro::Task<void> ClaimsStateManagementMixin::ensureClaimsStateInitialized(ClaimsState& claims) {
    if (claims.isInitialized())
        co_return;
    auto starting = claims.initialize();
    co_await std::move(starting);
}

// m_attach is built from m_collaborators, not from the parameter, which has been moved from by
// then. This relies on m_collaborators being declared before m_attach in the class.
ClaimCreationLocalState::ClaimCreationLocalState(Collaborators collaborators, QObject* parent)
    : NetworkState(parent), m_collaborators(std::move(collaborators)),
      m_attach(newClaimPhotosState(m_collaborators.storage, m_collaborators.picker, this)) {
    reserveBindingStorage(this, m_isShowAlertDialog, m_dialogType);
}

ClaimCreationLocalState::~ClaimCreationLocalState() = default;

// Nothing is carried over from the previous store, so call this before initialize takes a claim
// and before the user picks files. References got earlier from attachState() still point to the
// old store, which deleteLater keeps until control returns to the event loop.
void ClaimCreationLocalState::setAttachLimits(double maxFilesSizeInMb, int maxFilesCount) {
    AttachFilesState* previous = m_attach;
    m_attach = newClaimPhotosState(m_collaborators.storage, m_collaborators.picker, this, maxFilesSizeInMb, maxFilesCount);
    previous->deleteLater();
}

// Null while the payload is empty or holds another type.
ClaimPtr ClaimCreationLocalState::payloadClaim() const { return payload().value<ClaimPtr>(); }

// The type is set before the flag, so a listener woken by the flag already reads the right dialog.
// Raising a flag that is still true sends no change signal, so the page has to lower it after
// showing a dialog.
void ClaimCreationLocalState::askDialog(ClaimsAlertDialogType type) {
    m_dialogType = type;
    m_isShowAlertDialog = true;
}

// Stored files count only when a claim is being continued: with two stored files, none picked and
// m_isUpdate false, the answer is false.
bool ClaimCreationLocalState::hasFiles() const {
    return !m_attach->files().isEmpty() || (m_isUpdate && !m_attach->storageFiles().isEmpty());
}

// A claim without files leaves the stored list as it was; a null claim just clears m_claim.
void ClaimCreationLocalState::take(const ClaimPtr& claim) {
    m_claim = claim;
    if (claim && !claim->fileInfo.isEmpty())
        m_attach->storageFilesState().setStorageFiles(claim->fileInfo);
}

// The three settings are stored before anything else because the draft search builds its filter
// from them, and the later upload uses m_objType.
QCoro::Task<void> ClaimCreationLocalState::initialize(ClaimPtr claim, std::optional<ClaimType> claimType,
                                                      ClaimsEntryType entryType, StorageObjType objType) {
    m_claimType = claimType;
    m_entryType = entryType;
    m_objType = objType;
    if (claim) {
        take(claim);
        m_isUpdate = true;
        co_return;
    }
    auto searching = fetchDraftsClaims();
    co_await std::move(searching);
}

// Asks for the first page of drafts and looks at its first claim alone. Without a repository it
// returns before any state is changed.
QCoro::Task<void> ClaimCreationLocalState::fetchDraftsClaims() {
    ClaimsRepository* repository = m_collaborators.repository ? m_collaborators.repository() : nullptr;
    ClaimsState* claims = m_collaborators.claims ? m_collaborators.claims() : nullptr;
    if (!repository)
        co_return;
    const auto guard = m_lifetime.guard();
    clearState();
    setLoading(true);
    ClaimFilter filter{true, m_entryType, m_claimType, ClaimFilterType::draft};
    auto fetching = repository->fetchList(filter, 0, claims ? std::optional(claims->claimTypes()) : std::nullopt);
    const ListLoadResult<ClaimPtr> result = co_await std::move(fetching);
    if (!guard.alive())
        co_return;
    // The callback given to finish starts the same search again. The QPointer turns null when the
    // form is destroyed, so a late retry does nothing.
    QPointer<ClaimCreationLocalState> self(this);
    if (finish(result, [self] {
            if (self)
                spawn(self.data(), [self] { return self->fetchDraftsClaims(); }, "ClaimCreationLocalState.fetchDraftsClaims");
        }) &&
        result.items && !result.items->isEmpty()) {
        const ClaimPtr first = result.items->first();
        // A claim of another kind is no draft of this form.
        const bool ours = first && ((m_claimType && first->claimType == *m_claimType) ||
                                    first->claimType == ClaimType::childBirth || first->claimType == ClaimType::death ||
                                    first->claimType == ClaimType::feedback);
        // Child birth, death and feedback claims are accepted whatever kind the form has; another
        // kind must equal m_claimType. A form with no kind yet therefore continues a death claim
        // but ignores one of type other.
        if (ours) {
            take(first);
            m_isUpdate = true;
            // A claim in some other status is continued without a dialog.
            if (first->status == ClaimStatus::draft)
                askDialog(ClaimsAlertDialogType::draft);
            else if (first->status == ClaimStatus::containsViruses)
                askDialog(ClaimsAlertDialogType::containsViruses);
        }
    }
}

// Goes on in two cases: the form is valid and has a kind, or a claim is already held. In the
// second case neither isValid nor the kind is required.
QCoro::Task<void> ClaimCreationLocalState::submit(bool isValid, std::shared_ptr<const ClaimCreationRequest> request) {
    clearError();
    if (!request || !((isValid && m_claimType) || m_claim))
        co_return;
    ClaimsRepository* repository = m_collaborators.repository ? m_collaborators.repository() : nullptr;
    if (!repository)
        co_return;
    const auto guard = m_lifetime.guard();
    setLoading(true);
    // Stored files the check refused block the claim until the user removes them.
    if (const std::optional<FileStatus> refused = refusedStoredFile(m_attach->storageFiles())) {
        // This way out sends no submitted() and makes no request; the dialog is the page's answer.
        askDialog(*refused == FileStatus::rejected ? ClaimsAlertDialogType::virusFile : ClaimsAlertDialogType::errorFile);
        setLoading(false);
        co_return;
    }
    // Both conditions are needed: after a failed first creation m_isUpdate is true but m_claim is
    // still null, and the next attempt again goes without an id.
    const std::optional<std::int64_t> id = m_isUpdate && m_claim ? std::optional(m_claim->id) : std::nullopt;
    LoadResult<ClaimPtr> result;
    if (auto* desk = dynamic_cast<const Request8888CardClaimCreationRequest*>(request.get())) {
        // The shared request is const and a retry may need it again, so a copy is filled in. The
        // copy lives in this coroutine's frame, which keeps the reference passed to the repository
        // valid during the wait.
        Request8888CardClaimCreationRequest sent = *desk;
        // The kind chosen on the form wins over the one in the request, which serves only when
        // none was chosen.
        sent.claimType = m_claimType.value_or(desk->claimType);
        sent.id = id;
        sent.hasFiles = hasFiles();
        auto creating = repository->createRequest8888(sent);
        result = co_await std::move(creating);
    } else if (auto* feedback = dynamic_cast<const FeedbackClaimCreationRequest*>(request.get())) {
        FeedbackClaimCreationRequest sent = *feedback;
        sent.claimType = m_claimType.value_or(feedback->claimType);
        sent.id = id;
        sent.hasFiles = hasFiles();
        auto creating = repository->createFeedbackClaim(sent);
        result = co_await std::move(creating);
    } else {
        // Every other request type lands here, and only its kind is read. A new request type with
        // fields of its own needs a branch above, or those fields are not sent.
        MAidsClaimCreationRequest sent;
        sent.claimType = m_claimType.value_or(request->claimType);
        sent.id = id;
        sent.hasFiles = hasFiles();
        auto creating = repository->createMatAidClaim(sent);
        result = co_await std::move(creating);
    }
    if (!guard.alive())
        co_return;
    QPointer<ClaimCreationLocalState> self(this);
    // The retry shares ownership of the request, so it outlives this call. The kind, the claim id
    // and the attached files are read afresh when it runs.
    if (!finish(result, [self, isValid, request] {
            if (self)
                spawn(self.data(), [self, isValid, request] { return self->submit(isValid, request); },
                      "ClaimCreationLocalState.submit");
        })) {
        m_isUpdate = true;
        if (!result.noConnection)
            Q_EMIT submitted();
        co_return;
    }
    setLoading(true);
    // A success that brings no claim leaves the one already held in place.
    if (result.data && *result.data)
        m_claim = *result.data;
    // Picked files come first: with one picked and two stored photos, uploadFiles runs and asks
    // for the check itself once all have arrived. With stored photos alone the check is asked at
    // once, and with none the claim is handed on as it is.
    if (!m_attach->files().isEmpty()) {
        auto uploading = uploadFiles();
        co_await std::move(uploading);
    } else if (!m_attach->storageFiles().isEmpty()) {
        auto scanning = filesScan();
        co_await std::move(scanning);
    } else {
        m_dialogType = ClaimsAlertDialogType::none;
        setPayload(QVariant::fromValue(m_claim));
        if (ClaimsState* claims = m_collaborators.claims ? m_collaborators.claims() : nullptr; claims && m_claim)
            claims->handleClaim(m_claim);
    }
    if (!guard.alive())
        co_return;
    setLoading(false);
    // Also sent when the upload or the check failed, so a listener must look at the dialog and the
    // error before treating the claim as sent.
    Q_EMIT submitted();
}

// Needs m_claim, because the photos are stored under its id; that is why submit creates the claim
// first.
QCoro::Task<void> ClaimCreationLocalState::uploadFiles() {
    StorageRepository* storage = m_collaborators.storage ? m_collaborators.storage() : nullptr;
    if (!m_claim)
        co_return;
    const auto guard = m_lifetime.guard();
    if (!storage) {
        m_attach->setFilesIsError(m_attach->files());
        // The claim already exists on the service by now, so the next submit must continue it
        // rather than create a second one.
        m_isUpdate = true;
        askDialog(ClaimsAlertDialogType::errorFile);
        co_return;
    }
    auto uploading = uploadAttachedFiles(*m_attach, *storage, QString::number(m_claim->id), m_objType,
                                         kClaimsStorageSystem);
    const FilesUploadResult sent = co_await std::move(uploading);
    if (!guard.alive())
        co_return;
    // Each file's own result decides: what is still picked did not arrive, and no check is asked.
    if (!m_attach->files().isEmpty() || !sent.failedFiles.isEmpty()) {
        m_isUpdate = true;
        askDialog(ClaimsAlertDialogType::errorFile);
        co_return;
    }
    auto scanning = filesScan();
    co_await std::move(scanning);
}

// Shared by a finished upload and by a claim whose photos were stored earlier. Without a claim or
// a repository it ends quietly and sets no payload.
QCoro::Task<void> ClaimCreationLocalState::filesScan() {
    clearError();
    ClaimsRepository* repository = m_collaborators.repository ? m_collaborators.repository() : nullptr;
    if (!m_claim || !repository)
        co_return;
    const auto guard = m_lifetime.guard();
    auto asking = repository->changeClaimStatusById(m_claim->id);
    const LoadResult<bool> result = co_await std::move(asking);
    if (!guard.alive())
        co_return;
    QPointer<ClaimCreationLocalState> self(this);
    if (finish(result, [self] {
            if (self)
                spawn(self.data(), [self] { return self->filesScan(); }, "ClaimCreationLocalState.filesScan");
        })) {
        setLoading(true);
        m_dialogType = ClaimsAlertDialogType::none;
        // The result handler files what it is given into the lists: the claim as it is now, under
        // its check, not the draft the creation answered with.
        const ClaimPtr checked = m_claim->copyWith(ClaimStatus::check);
        setPayload(QVariant::fromValue(checked));
        if (ClaimsState* claims = m_collaborators.claims ? m_collaborators.claims() : nullptr)
            claims->handleClaim(checked);
    }
}

// Goes through ClaimsState rather than the repository, so that the claim also leaves the lists
// shown there.
QCoro::Task<void> ClaimCreationLocalState::deleteClaim() {
    clearError();
    setLoading(true);
    ClaimsState* claims = m_collaborators.claims ? m_collaborators.claims() : nullptr;
    if (!m_claim || !claims) {
        setLoading(false);
        co_return;
    }
    const auto guard = m_lifetime.guard();
    auto deleting = claims->deleteClaim(m_claim->id);
    const bool deleted = co_await std::move(deleting);
    if (!guard.alive())
        co_return;
    if (deleted) {
        // The form is emptied only after the service confirmed the deletion. With m_claim gone,
        // the next submit sends no id, whatever m_isUpdate says.
        dropPickedFiles(*m_attach);
        m_attach->storageFilesState().setStorageFiles({});
        m_claim.reset();
        m_dialogType = ClaimsAlertDialogType::none;
        m_isCleanClaim = true;
    } else {
        // The failure was recorded in the claims store, so its text is copied here for the form's
        // page.
        setError(claims->error());
        m_isCleanClaim = false;
    }
    setLoading(false);
}

// Ends the attachment store alone; the claim and the flags of this form stay as they are.
QCoro::Task<void> ClaimCreationLocalState::dispose() {
    auto ending = m_attach->dispose();
    co_await std::move(ending);
}

} // namespace zanth::claims
