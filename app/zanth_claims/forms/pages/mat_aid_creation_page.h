#pragma once

#include "zanth_claims/forms/pages/claim_form_page.h"
#include "zanth_claims/models/claim.h"
#include "zanth_claims/pages/claims_pages_context.h"

#include <QCoroTask>
#include <QWidget>

namespace zanth::claims {

class ClaimCreationPageDropdown;
class MatAidCreationLocalState;
struct MatAidDropdownOption;

// A material-aid claim: the reason (a birth asks the years of service), the documents it needs,
// their photos and the notice of how long the right lasts; a draft found or the claim opened is
// continued.
class MatAidCreationPage : public ClaimFormPage {
    Q_OBJECT
public:
    MatAidCreationPage(ClaimsPagesContext context, ClaimPtr claim, QWidget* parent = nullptr);

    MatAidCreationLocalState& store() const { return *m_store; }
    ClaimCreationPageDropdown* reasonDropdown() const { return m_reason; }

protected:
    QString headline() const override { return QStringLiteral("Материальная помощь"); }
    QWidget* content() override;
    QCoro::Task<void> showDialog() override;

private:
    QCoro::Task<void> choose(MatAidDropdownOption option);

    MatAidCreationLocalState* m_store = nullptr;
    ClaimCreationPageDropdown* m_reason = nullptr;
};

} // namespace zanth::claims
