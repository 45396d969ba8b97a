#pragma once

#include "zanth_claims/forms/stores/claim_form_local_state.h"
#include "zanth_claims/forms/stores/claim_model_dropdown_option.h"
#include "zanth_claims/models/claim.h"
#include "zanth_claims/models/claims_responses.h"
#include "zanth_common/stores/base/network_state.h"
#include "zanth_common/utils/async/lifetime.h"

#include <QCoroTask>
#include <QDateTime>
#include <QProperty>

#include <functional>
#include <memory>
#include <optional>

namespace zanth {
class ZanthTextFieldStateLocal;
} // namespace zanth

namespace zanth::claims {

class ClaimsRepository;
class ClaimsState;

// The promo category whose posters need a size.
inline constexpr auto kPostersInHolders = "POSTERS_IN_HOLDERS";

// The label of the comment field of a supply or recruitment form, by its type.
QString supplyCommentLabel(std::optional<ClaimType> type);
// "Количество", with " человек" for a trip.
QString supplyAmountLabel(std::optional<ClaimType> type);

// The supply or recruitment claim being written: the fields of every subtype at once, which of
// them the subtype needs, the paying card's chain of lists, and the one call that sends it.
class SupplyClaimCreationLocalState : public ClaimFormLocalState {
    Q_OBJECT
public:
    struct Collaborators {
        std::function<ClaimsRepository*()> repository;
        std::function<ClaimsState*()> claims;
        // The signed-in user's unit: its guid (sent) and its name (shown); none without one.
        std::function<std::optional<QString>()> unitGuid;
        std::function<std::optional<QString>()> unitName;
        // Goes to a named route in place of the page.
        std::function<void(QString name)> goNamed;
    };

    SupplyClaimCreationLocalState(ClaimType type, Collaborators collaborators, QObject* parent = nullptr);
    ~SupplyClaimCreationLocalState() override;

    ClaimType type() const { return m_type; }
    std::optional<ClaimTypeModel> claimType() const { return m_claimType; }
    const std::optional<QString>& vspNumber() const { return m_vspNumber; }

    ZanthTextFieldStateLocal& vspNameState() const { return *m_vspName; }
    ZanthTextFieldStateLocal& addressState() const { return *m_address; }
    ZanthTextFieldStateLocal& commentState() const { return *m_comment; }
    ZanthTextFieldStateLocal& tripFromState() const { return *m_tripFrom; }
    ZanthTextFieldStateLocal& tripToState() const { return *m_tripTo; }
    ZanthTextFieldStateLocal& promoSizeState() const { return *m_promoSize; }
    ZanthTextFieldStateLocal& vacancyCandidateFunctionality() const { return *m_functionality; }
    ZanthTextFieldStateLocal& vacancyCandidateRequirements() const { return *m_requirements; }

    // The server's list of a subtype held by the claims store, in its order; empty without one.
    QList<ClaimModelDropdownOption> subtypeOptions(ClaimSubtype subtype) const;

    std::optional<ClaimModelDropdownOption> payingSystemTypeOption() const { return m_payingSystem; }
    QBindable<std::optional<ClaimModelDropdownOption>> bindablePayingSystemTypeOption() { return &m_payingSystem; }
    std::optional<ClaimModelDropdownOption> payingCardTypeOption() const { return m_payingCard; }
    QBindable<std::optional<ClaimModelDropdownOption>> bindablePayingCardTypeOption() { return &m_payingCard; }
    std::optional<ClaimModelDropdownOption> payingCardCurrencyTypeOption() const { return m_currency; }
    QBindable<std::optional<ClaimModelDropdownOption>> bindablePayingCardCurrencyTypeOption() { return &m_currency; }
    std::optional<ClaimModelDropdownOption> promoCategoryOption() const { return m_promoCategory; }
    void setPromoCategoryOption(std::optional<ClaimModelDropdownOption> option) { m_promoCategory = std::move(option); }
    QBindable<std::optional<ClaimModelDropdownOption>> bindablePromoCategoryOption() { return &m_promoCategory; }
    std::optional<ClaimModelDropdownOption> vacancyOption() const { return m_vacancy; }
    void setVacancyOption(std::optional<ClaimModelDropdownOption> option) { m_vacancy = std::move(option); }
    QBindable<std::optional<ClaimModelDropdownOption>> bindableVacancyOption() { return &m_vacancy; }

    QList<ClaimModelDropdownOption> payingCardTypeOptions() const { return m_payingCardOptions; }
    QBindable<QList<ClaimModelDropdownOption>> bindablePayingCardTypeOptions() { return &m_payingCardOptions; }
    QList<ClaimModelDropdownOption> payingCardCurrencyTypeOptions() const { return m_currencyOptions; }
    QBindable<QList<ClaimModelDropdownOption>> bindablePayingCardCurrencyTypeOptions() { return &m_currencyOptions; }
    // Each list of the chain loads on its own: one still loading leaves the other usable.
    bool isPayingCardsLoading() const { return m_cardsLoading; }
    QBindable<bool> bindableIsPayingCardsLoading() { return &m_cardsLoading; }
    bool isCurrenciesLoading() const { return m_currenciesLoading; }
    QBindable<bool> bindableIsCurrenciesLoading() { return &m_currenciesLoading; }
    // What the last failed list load said; empty after one that went well.
    QString loadSubtypesError() const { return m_loadSubtypesError; }

    int amount() const { return m_amount; }
    QBindable<int> bindableAmount() { return &m_amount; }
    void setAmount(int value);
    std::optional<QDateTime> tripDateTime() const { return m_tripDateTime; }
    QBindable<std::optional<QDateTime>> bindableTripDateTime() { return &m_tripDateTime; }
    void setTripDateTime(std::optional<QDateTime> value) { m_tripDateTime = std::move(value); }

    // The chain: a new payment system empties the card type and the currency and loads its
    // cards; a new card type empties the currency and loads its currencies. The same choice
    // again changes and loads nothing.
    void setPayingSystemTypeOption(std::optional<ClaimModelDropdownOption> option);
    void setPayingCardTypeOption(std::optional<ClaimModelDropdownOption> option);
    void setPayingCardCurrencyTypeOption(std::optional<ClaimModelDropdownOption> option);

    bool isCommentAvailable() const { return m_isCommentAvailable; }
    QBindable<bool> bindableIsCommentAvailable() { return &m_isCommentAvailable; }
    QString commentLabel() const { return supplyCommentLabel(serverType()); }
    QString amountLabel() const { return supplyAmountLabel(serverType()); }

    // The server's entry of the type looked up again, the field stores ready; a type the
    // server no longer offers sends the user back to the workspace. The form keeps no drafts:
    // there is no claim to continue.
    QCoro::Task<void> initialize(ClaimPtr claim = {}) override;
    QCoro::Task<void> submit() override;
    QCoro::Task<void> dispose() override;

Q_SIGNALS:
    void claimTypeChanged();
    void payingSystemTypeOptionChanged();
    void payingCardTypeOptionChanged();
    void payingCardCurrencyTypeOptionChanged();
    void promoCategoryOptionChanged();
    void vacancyOptionChanged();
    void payingCardTypeOptionsChanged();
    void payingCardCurrencyTypeOptionsChanged();
    void isPayingCardsLoadingChanged();
    void isCurrenciesLoadingChanged();
    void amountChanged();
    void tripDateTimeChanged();
    void isCommentAvailableChanged();

private:
    std::optional<ClaimType> serverType() const {
        const std::optional<ClaimTypeModel> model = m_claimType.value();
        return model ? std::optional(model->type) : std::nullopt;
    }
    QCoro::Task<void> fetchPayingTypesBySubtype(ClaimSubtype subtype);
    void navigateToInitialPageBasedOnClaimType();
    ClaimsState* claims() const;

    ClaimType m_type;
    Collaborators m_collaborators;
    std::optional<QString> m_vspNumber;
    std::unique_ptr<ZanthTextFieldStateLocal> m_vspName;
    std::unique_ptr<ZanthTextFieldStateLocal> m_address;
    std::unique_ptr<ZanthTextFieldStateLocal> m_comment;
    std::unique_ptr<ZanthTextFieldStateLocal> m_tripFrom;
    std::unique_ptr<ZanthTextFieldStateLocal> m_tripTo;
    std::unique_ptr<ZanthTextFieldStateLocal> m_promoSize;
    std::unique_ptr<ZanthTextFieldStateLocal> m_functionality;
    std::unique_ptr<ZanthTextFieldStateLocal> m_requirements;
    QString m_loadSubtypesError;
    Lifetime m_lifetime;
    Q_OBJECT_BINDABLE_PROPERTY(SupplyClaimCreationLocalState, std::optional<ClaimTypeModel>, m_claimType,
                               &SupplyClaimCreationLocalState::claimTypeChanged)
    Q_OBJECT_BINDABLE_PROPERTY(SupplyClaimCreationLocalState, std::optional<ClaimModelDropdownOption>, m_payingSystem,
                               &SupplyClaimCreationLocalState::payingSystemTypeOptionChanged)
    Q_OBJECT_BINDABLE_PROPERTY(SupplyClaimCreationLocalState, std::optional<ClaimModelDropdownOption>, m_payingCard,
                               &SupplyClaimCreationLocalState::payingCardTypeOptionChanged)
    Q_OBJECT_BINDABLE_PROPERTY(SupplyClaimCreationLocalState, std::optional<ClaimModelDropdownOption>, m_currency,
                               &SupplyClaimCreationLocalState::payingCardCurrencyTypeOptionChanged)
    Q_OBJECT_BINDABLE_PROPERTY(SupplyClaimCreationLocalState, std::optional<ClaimModelDropdownOption>, m_promoCategory,
                               &SupplyClaimCreationLocalState::promoCategoryOptionChanged)
    Q_OBJECT_BINDABLE_PROPERTY(SupplyClaimCreationLocalState, std::optional<ClaimModelDropdownOption>, m_vacancy,
                               &SupplyClaimCreationLocalState::vacancyOptionChanged)
    Q_OBJECT_BINDABLE_PROPERTY(SupplyClaimCreationLocalState, QList<ClaimModelDropdownOption>, m_payingCardOptions,
                               &SupplyClaimCreationLocalState::payingCardTypeOptionsChanged)
    Q_OBJECT_BINDABLE_PROPERTY(SupplyClaimCreationLocalState, QList<ClaimModelDropdownOption>, m_currencyOptions,
                               &SupplyClaimCreationLocalState::payingCardCurrencyTypeOptionsChanged)
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(SupplyClaimCreationLocalState, bool, m_cardsLoading, false,
                                         &SupplyClaimCreationLocalState::isPayingCardsLoadingChanged)
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(SupplyClaimCreationLocalState, bool, m_currenciesLoading, false,
                                         &SupplyClaimCreationLocalState::isCurrenciesLoadingChanged)
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(SupplyClaimCreationLocalState, int, m_amount, 1,
                                         &SupplyClaimCreationLocalState::amountChanged)
    Q_OBJECT_BINDABLE_PROPERTY(SupplyClaimCreationLocalState, std::optional<QDateTime>, m_tripDateTime,
                               &SupplyClaimCreationLocalState::tripDateTimeChanged)
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(SupplyClaimCreationLocalState, bool, m_isCommentAvailable, false,
                                         &SupplyClaimCreationLocalState::isCommentAvailableChanged)
};

} // namespace zanth::claims
