#pragma once

#include "zanth_claims/forms/pages/claim_form_page.h"
#include "zanth_claims/models/claim.h"
#include "zanth_claims/pages/claims_pages_context.h"

#include <QCoroTask>
#include <QWidget>

namespace zanth::claims {

class ClaimCreationPageDropdown;
class Request8888ClaimCreationLocalState;

// The service-desk appeal of one type: its cause (the portal app's only), its category, the
// problem described and up to three photos; a draft of the type or the claim opened is continued.
class Request8888CreationPage : public ClaimFormPage {
    Q_OBJECT
public:
    Request8888CreationPage(ClaimsPagesContext context, ClaimType type, ClaimPtr claim, QWidget* parent = nullptr);

    Request8888ClaimCreationLocalState& store() const { return *m_store; }
    ClaimCreationPageDropdown* categoryDropdown() const { return m_category; }

protected:
    QString headline() const override;
    QWidget* content() override;
    QMargins skeletonMargins() const override { return QMargins(0, 28, 0, 0); }
    QCoro::Task<void> showDialog() override;

private:
    Request8888ClaimCreationLocalState* m_store = nullptr;
    ClaimCreationPageDropdown* m_category = nullptr;
};

} // namespace zanth::claims
