/*
 * Runs sending and deletion for claim forms with photos through a creation store the form owns.
 * The form shows loading around each awaited call, and a lifetime guard decides whether it may
 * still be touched afterwards.
 */
#include "claim_form_local_state.h"

#include "zanth_common/stores/base/binding_storage.h"

namespace zanth::claims {

ClaimFormLocalState::ClaimFormLocalState(QObject* parent) : NetworkState(parent) {
    reserveBindingStorage(this, m_isInitialized, m_isFormValidated);
}

ClaimPhotoFormLocalState::ClaimPhotoFormLocalState(ClaimCreationLocalState::Collaborators collaborators, QObject* parent)
    : ClaimFormLocalState(parent), m_creation(new ClaimCreationLocalState(std::move(collaborators), this)) {
    connect(m_creation, &ClaimCreationLocalState::submitted, this, &ClaimFormLocalState::sent);
}

// The claim and error are read from the creation store, so clearing this store alone would leave
// the old result behind.
void ClaimPhotoFormLocalState::clearSent() {
    m_creation->clearState();
    clearState();
}

QCoro::Task<void> ClaimPhotoFormLocalState::send(std::shared_ptr<const ClaimCreationRequest> request) {
    const auto guard = m_lifetime.guard();
    setLoading(true);
    auto sending = m_creation->submit(isFormValidated(), std::move(request));
    co_await std::move(sending);
    if (guard.alive())
        setLoading(false);
}

QCoro::Task<void> ClaimPhotoFormLocalState::deleteClaim() {
    const auto guard = m_lifetime.guard();
    clearError();
    setLoading(true);
    auto deleting = m_creation->deleteClaim();
    co_await std::move(deleting);
    if (!guard.alive())
        co_return;
    // Fields are kept unless the deletion left the clean flag set; lowering it afterwards keeps it
    // from counting for a later deletion.
    if (m_creation->isCleanClaim())
        clearFields();
    m_creation->setCleanClaim(false);
    setLoading(false);
}

} // namespace zanth::claims
