#pragma once

#include "zanth_claims/models/claim.h"
#include "zanth_claims/pages/claims_pages_context.h"

#include <QCoroTask>
#include <QWidget>

class QVBoxLayout;

namespace zanth::claims {

class ClaimCreationPageDropdown;
class ClaimCreationPageWrapper;
class Request8888ClaimCreationLocalState;

// The service-desk appeal of one type: its cause (the portal app's only), its category, the
// problem described and up to three photos; a draft of the type or the claim opened is continued.
class Request8888CreationPage : public QWidget {
    Q_OBJECT
public:
    Request8888CreationPage(ClaimsPagesContext context, ClaimType type, ClaimPtr claim, QWidget* parent = nullptr);
    ~Request8888CreationPage() override;

    Request8888ClaimCreationLocalState& store() const { return *m_store; }
    ClaimCreationPageWrapper* wrapper() const { return m_wrapper; }
    ClaimCreationPageDropdown* categoryDropdown() const { return m_category; }

private:
    void startWhenClaimsReady();
    void buildFrame();
    QWidget* content();
    void followValidity();
    void maybeShowDialog();
    QCoro::Task<void> showDialog();
    QCoro::Task<void> send();

    ClaimsPagesContext m_context;
    ClaimPtr m_claim;
    Request8888ClaimCreationLocalState* m_store = nullptr;
    QVBoxLayout* m_layout = nullptr;
    ClaimCreationPageWrapper* m_wrapper = nullptr;
    ClaimCreationPageDropdown* m_category = nullptr;
    bool m_sending = false;
    bool m_closing = false;
};

} // namespace zanth::claims
