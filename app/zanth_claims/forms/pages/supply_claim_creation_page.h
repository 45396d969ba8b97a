#pragma once

#include "zanth_claims/forms/stores/claim_model_dropdown_option.h"
#include "zanth_claims/models/claim.h"
#include "zanth_claims/pages/claims_pages_context.h"

#include <QCoroTask>
#include <QWidget>

#include <functional>
#include <optional>

class QVBoxLayout;

namespace zanth::claims {

class ClaimCreationPageDropdown;
class ClaimCreationPageWrapper;
class SupplyClaimCreationLocalState;

// A supply claim of one subtype, or a recruitment request: the unit, the fields of the type and
// a comment, sent in one call.
class SupplyClaimCreationPage : public QWidget {
    Q_OBJECT
public:
    SupplyClaimCreationPage(ClaimsPagesContext context, ClaimType type, QWidget* parent = nullptr);
    ~SupplyClaimCreationPage() override;

    ClaimType type() const { return m_type; }
    SupplyClaimCreationLocalState& store() const { return *m_store; }
    ClaimCreationPageWrapper* wrapper() const { return m_wrapper; }
    // The sections of the type as the store stands now, built again at once.
    void rebuildSections();

private:
    void startWhenClaimsReady();
    void buildFrame();
    void scheduleSections();
    void addSections(QVBoxLayout* column, QWidget* box);
    QWidget* dropdown(const char* name, const QString& hint, const QList<ClaimModelDropdownOption>& options,
                      const std::optional<ClaimModelDropdownOption>& value,
                      std::function<void(std::optional<ClaimModelDropdownOption>)> onChanged, bool disabled,
                      bool expanded, QWidget* parent);
    QWidget* amountSection(QWidget* parent);
    void followValidity();
    QCoro::Task<void> send();

    ClaimsPagesContext m_context;
    ClaimType m_type;
    SupplyClaimCreationLocalState* m_store = nullptr;
    QVBoxLayout* m_layout = nullptr;
    ClaimCreationPageWrapper* m_wrapper = nullptr;
    QWidget* m_sections = nullptr;
    bool m_sectionsPending = false;
    bool m_sending = false;
    bool m_closing = false;
};

} // namespace zanth::claims
