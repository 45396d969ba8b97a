#pragma once

#include "zanth_claims/forms/pages/claim_form_page.h"
#include "zanth_claims/forms/stores/claim_model_dropdown_option.h"
#include "zanth_claims/models/claim.h"
#include "zanth_claims/pages/claims_pages_context.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QVBoxLayout;

namespace zanth::claims {

class ClaimCreationPageDropdown;
class SupplyClaimCreationLocalState;

// A supply claim of one subtype, or a recruitment request: the unit, the fields of the type and
// a comment, sent in one call.
class SupplyClaimCreationPage : public ClaimFormPage {
    Q_OBJECT
public:
    SupplyClaimCreationPage(ClaimsPagesContext context, ClaimType type, QWidget* parent = nullptr);

    ClaimType type() const { return m_type; }
    SupplyClaimCreationLocalState& store() const { return *m_store; }
    // The sections of the type as the store stands now, built again at once.
    void rebuildSections();

protected:
    QString headline() const override;
    QWidget* content() override;
    QMargins skeletonMargins() const override { return QMargins(0, 28, 0, 0); }

private:
    void scheduleSections();
    void addSections(QVBoxLayout* column, QWidget* box);
    QWidget* dropdown(const char* name, const QString& hint, const QList<ClaimModelDropdownOption>& options,
                      const std::optional<ClaimModelDropdownOption>& value,
                      std::function<void(std::optional<ClaimModelDropdownOption>)> onChanged, bool disabled,
                      bool expanded, QWidget* parent);
    QWidget* amountSection(QWidget* parent);

    ClaimType m_type;
    SupplyClaimCreationLocalState* m_store = nullptr;
    QPointer<QWidget> m_sections;
    bool m_sectionsPending = false;
    bool m_sectionsShown = false;
};

} // namespace zanth::claims
