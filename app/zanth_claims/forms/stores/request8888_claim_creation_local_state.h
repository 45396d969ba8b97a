#pragma once

#include "zanth_claims/forms/stores/claim_form_local_state.h"
#include "zanth_claims/forms/stores/claim_model_dropdown_option.h"
#include "zanth_claims/models/claims_responses.h"
#include "zanth_claims/stores/claim_creation_local_state.h"
#include "zanth_common/models/settings_groups/ui_value_models.h"
#include "zanth_common/stores/base/network_state.h"
#include "zanth_common/utils/async/lifetime.h"

#include <QCoroTask>
#include <QProperty>

#include <functional>
#include <memory>
#include <optional>

namespace zanth {
class ZanthTextFieldStateLocal;
} // namespace zanth

namespace zanth::claims {

// The cause of a service-desk appeal about the portal app: only ever "Ошибка".
struct ClaimCauseDropdownOption {
    ClaimCause cause = ClaimCause::error;
    QString title = QStringLiteral("Ошибка");

    ZanthDropdownOption option() const { return {std::nullopt, title}; }
    bool operator==(const ClaimCauseDropdownOption&) const = default;
};

// The subtype list a service-desk type's categories come in; none for another type.
std::optional<ClaimSubtype> request8888Subtype(ClaimType type);

// The service-desk appeal being written: its category, its description and its photos, a draft of
// its type continued, and the sending through the shared creation store.
class Request8888ClaimCreationLocalState : public ClaimPhotoFormLocalState {
    Q_OBJECT
public:
    struct Collaborators {
        ClaimCreationLocalState::Collaborators creation;
        // The guid of the signed-in user's unit; none when the record holds none.
        std::function<std::optional<QString>()> unitGuid;
        // Goes to a named route in place of the page.
        std::function<void(QString name)> goNamed;
    };

    Request8888ClaimCreationLocalState(ClaimType type, Collaborators collaborators, QObject* parent = nullptr);
    ~Request8888ClaimCreationLocalState() override;

    ClaimType type() const { return m_type; }
    const std::optional<ClaimTypeModel>& claimType() const { return m_claimType; }
    ZanthTextFieldStateLocal& descriptionState() const { return *m_description; }
    const QString& title() const { return m_title; }
    const std::optional<QString>& vspNumber() const { return m_vspNumber; }
    ClaimCauseDropdownOption claimCause() const { return {}; }
    // The categories of the type, in the server's order; empty without a list.
    QList<ClaimModelDropdownOption> categories() const;
    std::optional<ClaimModelDropdownOption> categoryOption() const { return m_category; }
    void setCategoryOption(std::optional<ClaimModelDropdownOption> option);

    // The server's entry of the type, the draft search or the claim continued, its fields filled in.
    QCoro::Task<void> initialize(ClaimPtr claim) override;
    QCoro::Task<void> submit() override;
    QCoro::Task<void> dispose() override;

Q_SIGNALS:
    void categoryOptionChanged();

protected:
    void clearFields() override;

private:
    void fillingOutForms();
    void navigateToInitialPageBasedOnClaimType();

    ClaimType m_type;
    Collaborators m_collaborators;
    std::unique_ptr<ZanthTextFieldStateLocal> m_description;
    std::optional<ClaimTypeModel> m_claimType;
    QString m_title;
    std::optional<QString> m_vspNumber;
    std::optional<ClaimModelDropdownOption> m_category;
    QProperty<QString> m_categoryCode;
    QProperty<QString> m_titleText;
};

} // namespace zanth::claims
