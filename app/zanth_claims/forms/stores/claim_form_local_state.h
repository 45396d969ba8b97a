#pragma once

#include "zanth_claims/models/claim.h"
#include "zanth_claims/models/claim_creation_request.h"
#include "zanth_claims/stores/claim_creation_local_state.h"
#include "zanth_common/stores/base/network_state.h"
#include "zanth_common/utils/async/lifetime.h"

#include <QCoroTask>
#include <QProperty>

#include <memory>

namespace zanth::claims {

// The longest text a long field of the claim forms takes; a longer one is not sent.
inline constexpr int kClaimLongTextLimit = 2000;

// What every claim form's store gives its page: whether the form may show its fields, whether
// it may be sent, its start after the claims store, its sending and what the sending left.
class ClaimFormLocalState : public NetworkState {
    Q_OBJECT
public:
    explicit ClaimFormLocalState(QObject* parent = nullptr);

    bool isInitialized() const { return m_isInitialized; }
    QBindable<bool> bindableIsInitialized() { return &m_isInitialized; }
    bool stateInitStarted() const { return m_stateInitStarted; }
    void setStateInitStarted(bool value) { m_stateInitStarted = value; }
    bool isFormValidated() const { return m_isFormValidated; }
    QBindable<bool> bindableIsFormValidated() { return &m_isFormValidated; }

    // The claim opened to be continued, if any; a form that keeps no drafts ignores it.
    virtual QCoro::Task<void> initialize(ClaimPtr claim) = 0;
    virtual QCoro::Task<void> submit() = 0;
    virtual QCoro::Task<void> dispose() = 0;

    // The shared creation store of a form that sends photos; null for one that sends alone.
    virtual ClaimCreationLocalState* creation() const { return nullptr; }
    // What the last sending left for the result handler: the created claim, or the failure.
    virtual ClaimPtr sentClaim() const { return payload().value<ClaimPtr>(); }
    virtual QString sentError() const { return error(); }
    virtual void clearSent() { clearState(); }

Q_SIGNALS:
    void isInitializedChanged();
    void isFormValidatedChanged();
    // A sending ended with what the result handler shows (the claim, or the failure), whether the
    // page's press or the no-connection page's retry started it; a lost connection tells nothing.
    void sent();

protected:
    bool m_stateInitStarted = false;
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(ClaimFormLocalState, bool, m_isInitialized, false,
                                         &ClaimFormLocalState::isInitializedChanged)
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(ClaimFormLocalState, bool, m_isFormValidated, false,
                                         &ClaimFormLocalState::isFormValidatedChanged)
};

// A form whose claim goes through the shared creation store with its photos: a draft of its kind
// offered again, the sending, and the deletion of a claim the user gave up.
class ClaimPhotoFormLocalState : public ClaimFormLocalState {
    Q_OBJECT
public:
    ClaimPhotoFormLocalState(ClaimCreationLocalState::Collaborators collaborators, QObject* parent = nullptr);

    ClaimCreationLocalState& claimCreationLocalState() const { return *m_creation; }
    AttachFilesState& attachState() const { return m_creation->attachState(); }

    ClaimCreationLocalState* creation() const override { return m_creation; }
    ClaimPtr sentClaim() const override { return m_creation->payloadClaim(); }
    QString sentError() const override { return m_creation->error(); }
    void clearSent() override;

    // The claim deleted on the service; a form whose claim is gone starts empty.
    QCoro::Task<void> deleteClaim();

protected:
    // What the form empties once its claim is deleted.
    virtual void clearFields() = 0;
    // The request through the shared store, the store loading meanwhile.
    QCoro::Task<void> send(std::shared_ptr<const ClaimCreationRequest> request);

    ClaimCreationLocalState* m_creation = nullptr;
    Lifetime m_lifetime;
};

} // namespace zanth::claims
