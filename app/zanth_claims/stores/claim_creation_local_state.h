#pragma once

#include "zanth_claims/models/claim.h"
#include "zanth_claims/models/claim_creation_request.h"
#include "zanth_common/services/repositories/storage_repository.h"
#include "zanth_common/stores/base/network_state.h"
#include "zanth_common/utils/async/lifetime.h"

#include <QCoroTask>
#include <QProperty>

#include <functional>
#include <memory>
#include <optional>

namespace zanth {
class AttachFilesState;
class FilePicker;
class StorageRepository;
} // namespace zanth

namespace zanth::claims {

class ClaimsRepository;
class ClaimsState;

// Which file or draft dialog a claim form shows next; only ever compared.
enum class ClaimsAlertDialogType { none, draft, containsViruses, errorFile, virusFile };
QString toString(ClaimsAlertDialogType type);

// The forms' start: the claims store initialised once, whoever opens first.
class ClaimsStateManagementMixin {
public:
    static QCoro::Task<void> ensureClaimsStateInitialized(ClaimsState& claims);
};

// One claim from an empty form to the service: the unfinished claim of its kind offered again,
// the creation or update, the photos' upload under the claim's id and the request of their check.
class ClaimCreationLocalState : public NetworkState {
    Q_OBJECT
public:
    struct Collaborators {
        std::function<ClaimsRepository*()> repository;
        std::function<StorageRepository*()> storage;
        std::function<ClaimsState*()> claims;
        std::function<FilePicker*()> picker;
    };

    explicit ClaimCreationLocalState(Collaborators collaborators, QObject* parent = nullptr);
    ~ClaimCreationLocalState() override;

    AttachFilesState& attachState() const { return *m_attach; }
    // A form of other limits: a fresh attachment store of these, in place of the 20 MB and three files.
    void setAttachLimits(double maxFilesSizeInMb, int maxFilesCount);
    bool isShowAlertDialog() const { return m_isShowAlertDialog; }
    void setShowAlertDialog(bool value) { m_isShowAlertDialog = value; }
    QBindable<bool> bindableIsShowAlertDialog() { return &m_isShowAlertDialog; }
    ClaimsAlertDialogType claimDialogType() const { return m_dialogType; }
    QBindable<ClaimsAlertDialogType> bindableClaimDialogType() { return &m_dialogType; }
    bool isCleanClaim() const { return m_isCleanClaim; }
    void setCleanClaim(bool value) { m_isCleanClaim = value; }
    // The kind a form chose after initialize (the material-aid reason); none: not chosen.
    void setClaimType(std::optional<ClaimType> type) { m_claimType = type; }
    // The claim being continued, if any.
    ClaimPtr currentClaim() const { return m_claim; }
    bool isUpdateClaim() const { return m_isUpdate; }
    ClaimPtr payloadClaim() const;

    // Without a claim: the draft search; with one: it is continued without a dialog.
    QCoro::Task<void> initialize(ClaimPtr claim, std::optional<ClaimType> claimType, ClaimsEntryType entryType,
                                 StorageObjType objType);
    QCoro::Task<void> fetchDraftsClaims();
    QCoro::Task<void> submit(bool isValid, std::shared_ptr<const ClaimCreationRequest> request);
    QCoro::Task<void> deleteClaim();
    QCoro::Task<void> dispose();

Q_SIGNALS:
    void isShowAlertDialogChanged();
    void claimDialogTypeChanged();
    // A submit() ended with a claim or a failure to show; after a lost connection it is the retry's
    // end that tells.
    void submitted();

private:
    void askDialog(ClaimsAlertDialogType type);
    void take(const ClaimPtr& claim);
    QCoro::Task<void> uploadFiles();
    QCoro::Task<void> filesScan();
    bool hasFiles() const;

    Collaborators m_collaborators;
    AttachFilesState* m_attach = nullptr;
    ClaimPtr m_claim;
    std::optional<ClaimType> m_claimType;
    ClaimsEntryType m_entryType = ClaimsEntryType::request8888;
    StorageObjType m_objType = StorageObjType::claim;
    bool m_isUpdate = false;
    bool m_isCleanClaim = false;
    Lifetime m_lifetime;
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(ClaimCreationLocalState, bool, m_isShowAlertDialog, false,
                                         &ClaimCreationLocalState::isShowAlertDialogChanged)
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(ClaimCreationLocalState, ClaimsAlertDialogType, m_dialogType,
                                         ClaimsAlertDialogType::none, &ClaimCreationLocalState::claimDialogTypeChanged)
};

} // namespace zanth::claims
