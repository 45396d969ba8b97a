#include "supply_claim_creation_local_state.h"

#include "zanth_claims/services/claims_repository.h"
#include "zanth_claims/stores/claims_state.h"
#include "zanth_common/models/app_exceptions.h"
#include "zanth_common/services/event_bus.h"
#include "zanth_common/stores/base/binding_storage.h"
#include "zanth_common/stores/text_field/zanth_text_field_state_local.h"
#include "zanth_common/utils/async/spawn.h"

#include <QPointer>
#include <QTimer>

namespace zanth::claims {

namespace {

bool filled(const QString& text) { return !text.trimmed().isEmpty(); }

bool withinLimit(const QString& text) { return text.size() <= kClaimLongTextLimit; }

std::optional<QString> codeOf(const std::optional<ClaimModelDropdownOption>& option) {
    return option ? std::optional(option->model.code) : std::nullopt;
}

} // namespace

QString supplyCommentLabel(std::optional<ClaimType> type) {
    switch (type.value_or(ClaimType::other)) {
    case ClaimType::postcash:
        return QStringLiteral("Введите вид подкрепления и количество");
    case ClaimType::chancery:
        return QStringLiteral("Введите наименование канц. товаров и количество");
    case ClaimType::furniture:
        return QStringLiteral("Введите вид мебели и количество");
    case ClaimType::businessCard:
        return QStringLiteral("Введите дополнительную информацию");
    case ClaimType::trip:
    case ClaimType::payingCard:
        return QStringLiteral("Введите комментарий к заявке");
    case ClaimType::promo:
        return QStringLiteral("Описание");
    case ClaimType::recruitment:
        return QStringLiteral("Введите дополнительный комментарий");
    default:
        return QStringLiteral("Введите вид работ и количество");
    }
}

QString supplyAmountLabel(std::optional<ClaimType> type) {
    return type == ClaimType::trip ? QStringLiteral("Количество человек") : QStringLiteral("Количество");
}

SupplyClaimCreationLocalState::SupplyClaimCreationLocalState(ClaimType type, Collaborators collaborators,
                                                             QObject* parent)
    : ClaimFormLocalState(parent), m_type(type), m_collaborators(std::move(collaborators)),
      m_vspName(std::make_unique<ZanthTextFieldStateLocal>()), m_address(std::make_unique<ZanthTextFieldStateLocal>()),
      m_comment(std::make_unique<ZanthTextFieldStateLocal>()), m_tripFrom(std::make_unique<ZanthTextFieldStateLocal>()),
      m_tripTo(std::make_unique<ZanthTextFieldStateLocal>()), m_promoSize(std::make_unique<ZanthTextFieldStateLocal>()),
      m_functionality(std::make_unique<ZanthTextFieldStateLocal>()),
      m_requirements(std::make_unique<ZanthTextFieldStateLocal>()) {
    reserveBindingStorage(this, m_claimType, m_payingSystem, m_payingCard, m_currency, m_promoCategory, m_vacancy,
                          m_payingCardOptions, m_currencyOptions, m_cardsLoading, m_currenciesLoading, m_amount,
                          m_tripDateTime, m_isCommentAvailable);
    m_vspNumber = m_collaborators.unitGuid ? m_collaborators.unitGuid() : std::nullopt;
    if (ClaimsState* state = claims())
        m_claimType = state->claimTypeByCode(m_type);
    // A guid of blanks names no unit: the claim could not be routed.
    const bool hasUnit = m_vspNumber && filled(*m_vspNumber);
    m_isCommentAvailable.setBinding([this, hasUnit] {
        const std::optional<ClaimTypeModel> claimType = m_claimType.value();
        const std::optional<ClaimType> type = claimType ? std::optional(claimType->type) : std::nullopt;
        if (type == ClaimType::payingCard)
            return hasUnit && m_payingSystem.value().has_value();
        if (type == ClaimType::promo)
            return hasUnit && m_promoCategory.value().has_value();
        return true;
    });
    m_isFormValidated.setBinding([this, hasUnit] {
        const std::optional<ClaimTypeModel> claimType = m_claimType.value();
        // No server entry: the rule of the plain subtypes.
        const ClaimType type = claimType ? claimType->type : ClaimType::other;
        const QString comment = m_comment->bindableText().value();
        const QString functionality = m_functionality->bindableText().value();
        const QString requirements = m_requirements->bindableText().value();
        if (!hasUnit || !withinLimit(comment) || !withinLimit(functionality) || !withinLimit(requirements))
            return false;
        const bool commented = filled(comment);
        const bool counted = m_amount.value() >= 1;
        switch (type) {
        case ClaimType::businessCard:
            return commented && filled(m_address->bindableText().value());
        case ClaimType::trip:
            return commented && counted && filled(m_tripFrom->bindableText().value()) &&
                   filled(m_tripTo->bindableText().value()) && m_tripDateTime.value().has_value();
        case ClaimType::payingCard:
            return commented && counted && m_payingSystem.value() && m_payingCard.value() && m_currency.value();
        case ClaimType::promo: {
            const std::optional<ClaimModelDropdownOption> category = m_promoCategory.value();
            if (!commented || !counted || !category)
                return false;
            return category->model.code != QLatin1String(kPostersInHolders) ||
                   filled(m_promoSize->bindableText().value());
        }
        case ClaimType::recruitment: {
            const std::optional<ClaimModelDropdownOption> vacancy = m_vacancy.value();
            if (!vacancy)
                return false;
            return !vacancy->model.isOtherCategory() || (filled(functionality) && filled(requirements));
        }
        default:
            return commented;
        }
    });
}

SupplyClaimCreationLocalState::~SupplyClaimCreationLocalState() = default;

ClaimsState* SupplyClaimCreationLocalState::claims() const {
    return m_collaborators.claims ? m_collaborators.claims() : nullptr;
}

QList<ClaimModelDropdownOption> SupplyClaimCreationLocalState::subtypeOptions(ClaimSubtype subtype) const {
    ClaimsState* state = claims();
    return state ? ClaimModelDropdownOption::of(state->subtypes().value(subtype)) : QList<ClaimModelDropdownOption>();
}

void SupplyClaimCreationLocalState::setAmount(int value) { m_amount = std::max(1, value); }

void SupplyClaimCreationLocalState::setPayingSystemTypeOption(std::optional<ClaimModelDropdownOption> option) {
    if (m_payingSystem.value() == option)
        return;
    m_payingSystem = std::move(option);
    setPayingCardTypeOption(std::nullopt);
    setPayingCardCurrencyTypeOption(std::nullopt);
    if (!m_payingSystem.value()) {
        m_payingCardOptions = QList<ClaimModelDropdownOption>();
        return;
    }
    spawn(this, fetchPayingTypesBySubtype(ClaimSubtype::payingCard), "SupplyClaimCreationLocalState::fetchPayingCards");
}

void SupplyClaimCreationLocalState::setPayingCardTypeOption(std::optional<ClaimModelDropdownOption> option) {
    if (m_payingCard.value() == option)
        return;
    m_payingCard = std::move(option);
    setPayingCardCurrencyTypeOption(std::nullopt);
    // Without a card there is nothing to ask currencies of: the server's whole list would offer
    // currencies no card of the system is issued in.
    if (!m_payingCard.value()) {
        m_currencyOptions = QList<ClaimModelDropdownOption>();
        return;
    }
    spawn(this, fetchPayingTypesBySubtype(ClaimSubtype::currency), "SupplyClaimCreationLocalState::fetchCurrencies");
}

void SupplyClaimCreationLocalState::setPayingCardCurrencyTypeOption(std::optional<ClaimModelDropdownOption> option) {
    if (m_currency.value() != option)
        m_currency = std::move(option);
}

QCoro::Task<void> SupplyClaimCreationLocalState::fetchPayingTypesBySubtype(ClaimSubtype subtype) {
    const std::optional<ClaimTypeModel> claimType = m_claimType.value();
    ClaimsRepository* repository = m_collaborators.repository ? m_collaborators.repository() : nullptr;
    if (!claimType || claimType->type != ClaimType::payingCard || !repository)
        co_return;
    const bool cards = subtype == ClaimSubtype::payingCard;
    const std::optional<QString> parent = codeOf(cards ? m_payingSystem.value() : m_payingCard.value());
    if (!parent)
        co_return;
    const auto guard = m_lifetime.guard();
    m_loadSubtypesError.clear();
    if (cards)
        m_cardsLoading = true;
    else
        m_currenciesLoading = true;
    auto fetching = repository->fetchTypes(subtype, parent);
    const ListLoadResult<ClaimModel> result = co_await std::move(fetching);
    if (!guard.alive())
        co_return;
    // A reply for a choice the user has left since: a newer load owns the list and its flag.
    if (codeOf(cards ? m_payingSystem.value() : m_payingCard.value()) != parent)
        co_return;
    QList<ClaimModel> models;
    if (result.isSuccess()) {
        models = result.items.value_or(QList<ClaimModel>());
    } else if (result.noConnection) {
        QPointer<SupplyClaimCreationLocalState> self(this);
        EventBus::instance().post(NoInternetConnectionException::make(self, [self, subtype] {
            if (self)
                spawn(self.data(), self->fetchPayingTypesBySubtype(subtype), "SupplyClaimCreationLocalState::retry");
        }));
    } else {
        m_loadSubtypesError = result.errorMessage();
        AppException shown;
        shown.message = m_loadSubtypesError;
        shown.show = true;
        EventBus::instance().post(shown);
    }
    if (cards) {
        m_payingCardOptions = ClaimModelDropdownOption::of(models);
        m_cardsLoading = false;
    } else {
        m_currencyOptions = ClaimModelDropdownOption::of(models);
        m_currenciesLoading = false;
    }
}

QCoro::Task<void> SupplyClaimCreationLocalState::initialize(ClaimPtr) {
    const auto guard = m_lifetime.guard();
    m_isInitialized = false;
    ClaimsState* state = claims();
    m_claimType = state ? state->claimTypeByCode(m_type) : std::nullopt;
    const std::optional<QString> unitName = m_collaborators.unitName ? m_collaborators.unitName() : std::nullopt;
    for (ZanthTextFieldStateLocal* field : {m_address.get(), m_comment.get(), m_tripFrom.get(), m_tripTo.get(),
                                            m_promoSize.get(), m_functionality.get(), m_requirements.get()}) {
        auto starting = field->initialize();
        co_await std::move(starting);
        if (!guard.alive())
            co_return;
    }
    auto naming = m_vspName->initialize(unitName);
    co_await std::move(naming);
    if (!guard.alive())
        co_return;
    m_vspName->setText(unitName.value_or(QString()));
    navigateToInitialPageBasedOnClaimType();
    m_isInitialized = true;
}

void SupplyClaimCreationLocalState::navigateToInitialPageBasedOnClaimType() {
    if (!m_claimType.value())
        return;
    QPointer<SupplyClaimCreationLocalState> self(this);
    // After the frame: the type list looked at is the one the page was built over.
    QTimer::singleShot(0, this, [self] {
        if (!self || !self->m_collaborators.goNamed)
            return;
        ClaimsState* state = self->claims();
        const std::optional<ClaimTypeModel> claimType = self->m_claimType.value();
        if (state && claimType && !state->isTypeIncluded(claimType->type))
            self->m_collaborators.goNamed(QStringLiteral("self_services_workspace"));
    });
}

QCoro::Task<void> SupplyClaimCreationLocalState::submit() {
    const std::optional<ClaimTypeModel> claimType = m_claimType.value();
    ClaimsRepository* repository = m_collaborators.repository ? m_collaborators.repository() : nullptr;
    if (!isFormValidated() || !claimType || !repository || isLoading())
        co_return;
    const auto guard = m_lifetime.guard();
    setLoading(true);
    SupplyClaimArguments a;
    a.claimType = claimType->type;
    a.vspNumber = m_vspNumber;
    a.description = m_comment->text();
    a.address = m_address->text();
    a.from = m_tripFrom->text();
    a.to = m_tripTo->text();
    a.eventTime = m_tripDateTime.value();
    a.amount = m_amount.value();
    a.payingCardType = codeOf(m_payingCard.value());
    a.currencyType = codeOf(m_currency.value());
    a.payingSystemType = codeOf(m_payingSystem.value());
    a.promoCategoryType = codeOf(m_promoCategory.value());
    a.size = m_promoSize->text();
    const std::optional<ClaimModelDropdownOption> vacancy = m_vacancy.value();
    a.vacancy = codeOf(vacancy);
    if (vacancy && vacancy->model.isOtherCategory()) {
        a.candidateFunctionality = QStringList{m_functionality->text()};
        a.candidateRequirements = QStringList{m_requirements->text()};
    } else if (vacancy) {
        a.candidateFunctionality = vacancy->model.candidateFunctionality;
        a.candidateRequirements = vacancy->model.candidateRequirements;
    }
    auto creating = repository->createSupplyClaim(std::move(a));
    const LoadResult<ClaimPtr> result = co_await std::move(creating);
    if (!guard.alive())
        co_return;
    if (!result.isSuccess()) {
        if (result.noConnection) {
            QPointer<SupplyClaimCreationLocalState> self(this);
            EventBus::instance().post(NoInternetConnectionException::make(self, [self] {
                if (self)
                    spawn(self.data(), self->submit(), "SupplyClaimCreationLocalState::retry");
            }));
        } else {
            setError(result.errorMessage());
        }
    }
    setPayload(result.data && *result.data ? QVariant::fromValue(*result.data) : QVariant());
    setLoading(false);
    if (!result.noConnection)
        Q_EMIT sent();
}

QCoro::Task<void> SupplyClaimCreationLocalState::dispose() {
    m_lifetime.end();
    m_stateInitStarted = false;
    m_isInitialized = false;
    m_tripDateTime = std::nullopt;
    QPointer<SupplyClaimCreationLocalState> self(this);
    for (ZanthTextFieldStateLocal* field : {m_vspName.get(), m_address.get(), m_comment.get(), m_tripFrom.get(),
                                            m_tripTo.get(), m_promoSize.get(), m_functionality.get(),
                                            m_requirements.get()}) {
        auto ending = field->dispose();
        co_await std::move(ending);
        if (!self)
            co_return;
    }
}

} // namespace zanth::claims
