#pragma once

#include "zanth_claims/models/claim.h"
#include "zanth_claims/pages/claims_pages_context.h"

#include <QCoroTask>
#include <QWidget>

class QVBoxLayout;

namespace zanth::claims {

class ClaimCreationPageDropdown;
class ClaimCreationPageWrapper;
class MatAidCreationLocalState;
struct MatAidDropdownOption;

// A material-aid claim: the reason (a birth asks the years of service), the documents it needs,
// their photos and the notice of how long the right lasts; a draft found or the claim opened is
// continued.
class MatAidCreationPage : public QWidget {
    Q_OBJECT
public:
    MatAidCreationPage(ClaimsPagesContext context, ClaimPtr claim, QWidget* parent = nullptr);
    ~MatAidCreationPage() override;

    MatAidCreationLocalState& store() const { return *m_store; }
    ClaimCreationPageWrapper* wrapper() const { return m_wrapper; }
    ClaimCreationPageDropdown* reasonDropdown() const { return m_reason; }

private:
    void startWhenClaimsReady();
    void buildFrame();
    QWidget* content();
    void followValidity();
    void maybeShowDialog();
    QCoro::Task<void> showDialog();
    QCoro::Task<void> choose(MatAidDropdownOption option);
    QCoro::Task<void> send();

    ClaimsPagesContext m_context;
    ClaimPtr m_claim;
    MatAidCreationLocalState* m_store = nullptr;
    QVBoxLayout* m_layout = nullptr;
    ClaimCreationPageWrapper* m_wrapper = nullptr;
    ClaimCreationPageDropdown* m_reason = nullptr;
    bool m_closing = false;
};

} // namespace zanth::claims
