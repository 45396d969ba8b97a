#include "mat_aid_creation_local_state.h"

#include "zanth_claims/stores/claims_state.h"
#include "zanth_media/stores/attach_files_state.h"
#include "zanth_common/stores/base/binding_storage.h"

#include <QPointer>
#include <QTimer>

namespace zanth::claims {

QList<MatAidDropdownOption> MatAidDropdownOption::all() { return {of(MatAidType::childBirth), of(MatAidType::death)}; }

MatAidDropdownOption MatAidDropdownOption::of(MatAidType type) { return {type, matAidTypeLabel(type)}; }

ClaimType matAidClaimType(MatAidType type) { return type == MatAidType::death ? ClaimType::death : ClaimType::childBirth; }

QString matAidNotice(MatAidType type) {
    return type == MatAidType::death
               ? QStringLiteral("Право на материальную помощь сохраняется за сотрудником в течении 3 месяцев со дня "
                                "смерти родственника")
               : QStringLiteral("Право на материальную помощь сохраняется в течении 3 месяцев с даты рождения или "
                                "усыновления ребёнка");
}

MatAidCreationLocalState::MatAidCreationLocalState(Collaborators collaborators, QObject* parent)
    : ClaimPhotoFormLocalState(collaborators.creation, parent), m_collaborators(std::move(collaborators)) {
    reserveBindingStorage(this, m_option, m_birthConfirmed);
    AttachFilesState* files = &m_creation->attachState();
    m_isFormValidated.setBinding([this, files] {
        const std::optional<MatAidDropdownOption> chosen = m_option.value();
        if (!chosen)
            return false;
        if (chosen->matAidType == MatAidType::childBirth && !m_birthConfirmed.value())
            return false;
        return files->bindableIsAttachFormValid().value() &&
               (!files->bindableFiles().value().isEmpty() || !files->bindableStorageFiles().value().isEmpty());
    });
}

MatAidCreationLocalState::~MatAidCreationLocalState() = default;

void MatAidCreationLocalState::setCurrentOption(std::optional<MatAidDropdownOption> option) {
    m_option = option;
    m_creation->setClaimType(option ? std::optional(matAidClaimType(option->matAidType)) : std::nullopt);
}

QCoro::Task<void> MatAidCreationLocalState::initialize(ClaimPtr claim) {
    const auto guard = m_lifetime.guard();
    m_isInitialized = false;
    setLoading(true);
    const std::optional<MatAidDropdownOption> chosen = m_option.value();
    auto preparing = m_creation->initialize(claim, chosen ? std::optional(matAidClaimType(chosen->matAidType)) : std::nullopt,
                                            ClaimsEntryType::materialAid, StorageObjType::materialAssistance);
    co_await std::move(preparing);
    if (!guard.alive())
        co_return;
    setLoading(false);
    fillingOutForms();
    navigateToInitialPageBasedOnClaimType();
    m_isInitialized = true;
}

void MatAidCreationLocalState::fillingOutForms() {
    const ClaimPtr claim = m_creation->currentClaim();
    if (!claim || (claim->claimType != ClaimType::childBirth && claim->claimType != ClaimType::death))
        return;
    // A continued claim passed the birth question already.
    setCurrentOption(MatAidDropdownOption::of(claim->claimType == ClaimType::death ? MatAidType::death : MatAidType::childBirth));
    m_birthConfirmed = true;
}

void MatAidCreationLocalState::navigateToInitialPageBasedOnClaimType() {
    ClaimsState* claims = m_collaborators.creation.claims ? m_collaborators.creation.claims() : nullptr;
    if (!claims || ClaimsState::showMaterialAidEntry(claims->types()))
        return;
    QPointer<MatAidCreationLocalState> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self && self->m_collaborators.goNamed)
            self->m_collaborators.goNamed(QStringLiteral("self_services_workspace"));
    });
}

QCoro::Task<void> MatAidCreationLocalState::submit() {
    const std::optional<MatAidDropdownOption> chosen = m_option.value();
    if (isLoading() || !isFormValidated() || !chosen)
        co_return;
    auto request = std::make_shared<MAidsClaimCreationRequest>();
    request->claimType = matAidClaimType(chosen->matAidType);
    auto sending = send(std::move(request));
    co_await std::move(sending);
}

void MatAidCreationLocalState::clearFields() {
    setCurrentOption(std::nullopt);
    m_birthConfirmed = false;
}

QCoro::Task<void> MatAidCreationLocalState::dispose() {
    m_isInitialized = false;
    m_option = std::nullopt;
    m_birthConfirmed = false;
    auto ending = m_creation->dispose();
    co_await std::move(ending);
}

} // namespace zanth::claims
