#include "request8888_claim_creation_local_state.h"

#include "zanth_claims/stores/claims_state.h"
#include "zanth_common/stores/text_field/zanth_text_field_state_local.h"
#include "zanth_media/stores/attach_files_state.h"

#include <QPointer>
#include <QTimer>

namespace zanth::claims {

std::optional<ClaimSubtype> request8888Subtype(ClaimType type) {
    if (!request8888ClaimTypes().contains(type))
        return std::nullopt;
    for (const ClaimSubtype subtype : allClaimSubtypes())
        if (claimSubtypeTrigger(subtype) == type)
            return subtype;
    return std::nullopt;
}

Request8888ClaimCreationLocalState::Request8888ClaimCreationLocalState(ClaimType type, Collaborators collaborators,
                                                                       QObject* parent)
    : ClaimPhotoFormLocalState(collaborators.creation, parent), m_type(type), m_collaborators(std::move(collaborators)),
      m_description(std::make_unique<ZanthTextFieldStateLocal>()) {
    m_vspNumber = m_collaborators.unitGuid ? m_collaborators.unitGuid() : std::nullopt;
    const bool hasUnit = m_vspNumber && !m_vspNumber->trimmed().isEmpty();
    ZanthTextFieldStateLocal* description = m_description.get();
    AttachFilesState* files = &m_creation->attachState();
    QProperty<QString>* title = &m_titleText;
    QProperty<QString>* code = &m_categoryCode;
    m_isFormValidated.setBinding([hasUnit, description, files, title, code] {
        const QString text = description->bindableText().value();
        return hasUnit && !title->value().trimmed().isEmpty() && !text.trimmed().isEmpty() &&
               files->bindableIsAttachFormValid().value() && !code->value().trimmed().isEmpty() && text.size() > 5 &&
               text.size() <= kClaimLongTextLimit;
    });
}

Request8888ClaimCreationLocalState::~Request8888ClaimCreationLocalState() = default;

QList<ClaimModelDropdownOption> Request8888ClaimCreationLocalState::categories() const {
    QList<ClaimModelDropdownOption> options;
    ClaimsState* claims = m_collaborators.creation.claims ? m_collaborators.creation.claims() : nullptr;
    const std::optional<ClaimSubtype> subtype = m_claimType ? request8888Subtype(m_claimType->type) : std::nullopt;
    if (!claims || !subtype)
        return options;
    for (const ClaimModel& model : claims->subtypes().value(*subtype))
        options << ClaimModelDropdownOption{model};
    return options;
}

void Request8888ClaimCreationLocalState::setCategoryOption(std::optional<ClaimModelDropdownOption> option) {
    if (m_category == option && (!option || m_category->model.description == option->model.description))
        return;
    m_category = std::move(option);
    m_categoryCode = m_category ? m_category->model.code : QString();
    Q_EMIT categoryOptionChanged();
}

QCoro::Task<void> Request8888ClaimCreationLocalState::initialize(ClaimPtr claim) {
    const auto guard = m_lifetime.guard();
    m_isInitialized = false;
    setLoading(true);
    ClaimsState* claims = m_collaborators.creation.claims ? m_collaborators.creation.claims() : nullptr;
    m_claimType = claims ? claims->claimTypeByCode(m_type) : std::nullopt;
    m_title = m_claimType ? m_claimType->description : QString();
    m_titleText = m_title;
    auto starting = m_description->initialize();
    co_await std::move(starting);
    if (!guard.alive())
        co_return;
    // A claim that is no service-desk claim is not continued here.
    ClaimPtr desk = std::dynamic_pointer_cast<const Request8888Claim>(claim) ? claim : ClaimPtr();
    auto preparing = m_creation->initialize(desk, m_claimType ? std::optional(m_claimType->type) : std::nullopt,
                                            ClaimsEntryType::request8888, StorageObjType::claim);
    co_await std::move(preparing);
    if (!guard.alive())
        co_return;
    setLoading(false);
    fillingOutForms();
    navigateToInitialPageBasedOnClaimType();
    m_isInitialized = true;
}

void Request8888ClaimCreationLocalState::fillingOutForms() {
    const auto desk = std::dynamic_pointer_cast<const Request8888Claim>(m_creation->currentClaim());
    const QString description = desk ? desk->description : QString();
    m_description->setText(description);
    m_description->setControllerText(description);
    if (!desk)
        return;
    // The draft's category while the list still offers it; else the choice stays as it was.
    for (const ClaimModelDropdownOption& option : categories()) {
        if (option.model.code == desk->subType8888) {
            setCategoryOption(option);
            break;
        }
    }
}

void Request8888ClaimCreationLocalState::navigateToInitialPageBasedOnClaimType() {
    if (!m_claimType)
        return;
    QPointer<Request8888ClaimCreationLocalState> self(this);
    // After the frame: the type list looked at is the one the page was built over.
    QTimer::singleShot(0, this, [self] {
        if (!self || !self->m_collaborators.goNamed)
            return;
        ClaimsState* claims = self->m_collaborators.creation.claims ? self->m_collaborators.creation.claims() : nullptr;
        if (!claims)
            return;
        if (claims->request8888Types().isEmpty())
            self->m_collaborators.goNamed(QStringLiteral("self_services_workspace"));
        else if (!claims->isTypeIncluded(self->m_claimType->type))
            self->m_collaborators.goNamed(QStringLiteral("request_8888_entry_selections"));
    });
}

QCoro::Task<void> Request8888ClaimCreationLocalState::submit() {
    if (!isFormValidated() || !m_claimType)
        co_return;
    auto request = std::make_shared<Request8888CardClaimCreationRequest>();
    request->claimType = m_claimType->type;
    const auto desk = std::dynamic_pointer_cast<const Request8888Claim>(m_creation->currentClaim());
    request->vspNumber = desk && desk->vspNumber && !desk->vspNumber->isEmpty() ? desk->vspNumber : m_vspNumber;
    request->description = m_description->text();
    request->subType8888 = m_category ? m_category->model.code : QString();
    request->title = m_title;
    auto sending = send(std::move(request));
    co_await std::move(sending);
}

void Request8888ClaimCreationLocalState::clearFields() {
    m_description->reset();
    setCategoryOption(std::nullopt);
}

QCoro::Task<void> Request8888ClaimCreationLocalState::dispose() {
    m_stateInitStarted = false;
    m_isInitialized = false;
    QPointer<Request8888ClaimCreationLocalState> self(this);
    auto text = m_description->dispose();
    co_await std::move(text);
    if (!self)
        co_return;
    auto creation = m_creation->dispose();
    co_await std::move(creation);
}

} // namespace zanth::claims
