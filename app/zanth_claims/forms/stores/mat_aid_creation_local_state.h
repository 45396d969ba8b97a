#pragma once

#include "zanth_claims/forms/stores/claim_form_local_state.h"
#include "zanth_claims/models/claim_enums.h"
#include "zanth_claims/stores/claim_creation_local_state.h"
#include "zanth_common/stores/base/network_state.h"
#include "zanth_common/utils/async/lifetime.h"

#include <QCoroTask>
#include <QProperty>

#include <functional>
#include <optional>

namespace zanth::claims {

// A reason for material aid as its list offers it.
struct MatAidDropdownOption {
    MatAidType matAidType = MatAidType::childBirth;
    QString title;

    static QList<MatAidDropdownOption> all();
    static MatAidDropdownOption of(MatAidType type);
    bool operator==(const MatAidDropdownOption&) const = default;
};

// The claim type a reason is sent as.
ClaimType matAidClaimType(MatAidType type);
// The line under the documents that says how long the right lasts.
QString matAidNotice(MatAidType type);

// A material-aid claim being written: its reason (a birth asked about the years of service once),
// its documents' photos, a draft continued, and the sending through the shared creation store.
class MatAidCreationLocalState : public ClaimPhotoFormLocalState {
    Q_OBJECT
public:
    struct Collaborators {
        ClaimCreationLocalState::Collaborators creation;
        std::function<void(QString name)> goNamed;
    };

    explicit MatAidCreationLocalState(Collaborators collaborators, QObject* parent = nullptr);
    ~MatAidCreationLocalState() override;

    std::optional<MatAidDropdownOption> option() const { return m_option; }
    QBindable<std::optional<MatAidDropdownOption>> bindableOption() { return &m_option; }
    bool birthConfirmed() const { return m_birthConfirmed; }
    void setBirthConfirmed(bool confirmed) { m_birthConfirmed = confirmed; }

    QCoro::Task<void> initialize(ClaimPtr claim) override;
    void setCurrentOption(std::optional<MatAidDropdownOption> option);
    // Ignored while a sending runs or the form is not valid.
    QCoro::Task<void> submit() override;
    QCoro::Task<void> dispose() override;

Q_SIGNALS:
    void optionChanged();
    void birthConfirmedChanged();

protected:
    void clearFields() override;

private:
    void fillingOutForms();
    void navigateToInitialPageBasedOnClaimType();

    Collaborators m_collaborators;
    Q_OBJECT_BINDABLE_PROPERTY(MatAidCreationLocalState, std::optional<MatAidDropdownOption>, m_option,
                               &MatAidCreationLocalState::optionChanged)
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(MatAidCreationLocalState, bool, m_birthConfirmed, false,
                                         &MatAidCreationLocalState::birthConfirmedChanged)
};

} // namespace zanth::claims
