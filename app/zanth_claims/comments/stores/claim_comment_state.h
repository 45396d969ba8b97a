#pragma once

#include "zanth_claims/models/claim.h"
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
class ZanthTextFieldStateLocal;
} // namespace zanth

namespace zanth::claims {

class ClaimCommentsRepository;
class ClaimsState;

enum class ClaimCommentDialogType { none, draft, containsViruses, errorFile, virusFile };
// "create" and "edit" in routes; anything else reads as create.
QString createClaimCommentsModeQuery(CreateClaimCommentsMode mode);
CreateClaimCommentsMode createClaimCommentsModeFromQuery(const QString& text);

// The answer being written on a claim: its text and photos, its create or update, the photos'
// upload under the comment's id and the request of their check.
class ClaimCommentState : public NetworkState {
    Q_OBJECT
public:
    static constexpr int kMaxLength = 2000;

    struct Collaborators {
        // Each null while there is no session: submit then fails with the repository's text.
        std::function<ClaimCommentsRepository*()> repository;
        std::function<StorageRepository*()> storage;
        std::function<ClaimsState*()> claims;
        std::function<FilePicker*()> picker;
    };

    ClaimCommentState(std::int64_t claimId, Collaborators collaborators, QObject* parent = nullptr);
    ~ClaimCommentState() override;

    std::int64_t claimId() const { return m_claimId; }
    AttachFilesState& attachFilesState() const { return *m_attach; }
    ZanthTextFieldStateLocal& textFieldState() const { return *m_text; }

    bool isShowAlertDialog() const { return m_isShowAlertDialog; }
    void setShowAlertDialog(bool value) { m_isShowAlertDialog = value; }
    QBindable<bool> bindableIsShowAlertDialog() { return &m_isShowAlertDialog; }
    ClaimCommentDialogType dialogType() const { return m_dialogType; }
    QBindable<ClaimCommentDialogType> bindableDialogType() { return &m_dialogType; }
    bool isFormValidated() const { return m_isFormValidated; }
    QBindable<bool> bindableIsFormValidated() { return &m_isFormValidated; }
    const std::optional<ClaimComment>& comment() const { return m_comment; }
    bool isUpdate() const { return m_isUpdate; }
    // The claim of the last finished answer: set only once the answer is complete (written, and
    // its photos stored and their check asked for).
    ClaimPtr payloadClaim() const;

    // With a comment: it is being edited; a draft or an infected one asks for its dialog.
    QCoro::Task<void> initialize(std::optional<ClaimComment> comment);
    QCoro::Task<void> submit();
    // An empty form: the next submit writes a new comment.
    void reset();
    // Has the claims store load the claim again, so its thread shows the answer.
    QCoro::Task<void> dispose();

Q_SIGNALS:
    void isShowAlertDialogChanged();
    void dialogTypeChanged();
    void isFormValidatedChanged();

private:
    void askDialog(ClaimCommentDialogType type);
    QCoro::Task<void> uploadFiles();
    QCoro::Task<void> filesScan();
    std::function<void()> retry(QCoro::Task<void> (ClaimCommentState::*step)());

    std::int64_t m_claimId;
    Collaborators m_collaborators;
    AttachFilesState* m_attach = nullptr;
    std::unique_ptr<ZanthTextFieldStateLocal> m_text;
    std::optional<ClaimComment> m_comment;
    ClaimPtr m_claim;
    bool m_isUpdate = false;
    Lifetime m_lifetime;
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(ClaimCommentState, bool, m_isShowAlertDialog, false,
                                         &ClaimCommentState::isShowAlertDialogChanged)
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(ClaimCommentState, ClaimCommentDialogType, m_dialogType,
                                         ClaimCommentDialogType::none, &ClaimCommentState::dialogTypeChanged)
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(ClaimCommentState, bool, m_isFormValidated, false,
                                         &ClaimCommentState::isFormValidatedChanged)
};

// The thread the detail page shows: the claim's comments, following the claims store's open claim
// while that is the page's claim.
class ClaimCommentsLocalState : public QObject {
    Q_OBJECT
public:
    ClaimCommentsLocalState(ClaimsState& claims, std::int64_t claimId, QObject* parent = nullptr);

    void initialize(ClaimPtr claim);
    ClaimPtr currentClaim() const { return m_currentClaim; }
    const QList<ClaimComment>& comments() const { return m_comments; }
    // The history block's open state, which outlives the block's rebuilds.
    bool isExpanded() const { return m_expanded; }
    void setExpanded(bool expanded) { m_expanded = expanded; }

Q_SIGNALS:
    void commentsChanged();

private:
    void take(const ClaimPtr& claim);

    ClaimsState& m_claims;
    std::int64_t m_claimId;
    ClaimPtr m_currentClaim;
    QList<ClaimComment> m_comments;
    bool m_expanded = false;
};

} // namespace zanth::claims
