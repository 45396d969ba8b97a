#pragma once

#include "zanth_claims/models/claim.h"
#include "zanth_claims/pages/claims_pages_context.h"
#include "zanth_common/stores/base/network_state.h"
#include "zanth_common/utils/async/lifetime.h"

#include <QProperty>
#include <QWidget>

#include <memory>

namespace zanth {
class ZanthActionButton;
class ZanthTextFieldStateLocal;
} // namespace zanth

namespace zanth::claims {

class ClaimCreationPageWrapper;

// The reason a completed claim goes back to work with, and its sending.
class ClaimReturnToWorkPageStateLocal : public NetworkState {
    Q_OBJECT
public:
    ClaimReturnToWorkPageStateLocal(ClaimPtr claim, ClaimsState& claims, std::function<ClaimsRepository*()> repository,
                                    QObject* parent = nullptr);
    ~ClaimReturnToWorkPageStateLocal() override;

    const ClaimPtr& claim() const { return m_claim; }
    ZanthTextFieldStateLocal& commentState() const { return *m_comment; }
    bool isFormValidated() const { return m_isFormValidated; }
    QBindable<bool> bindableIsFormValidated() { return &m_isFormValidated; }

    QCoro::Task<void> initialize();
    QCoro::Task<void> dispose();
    // Sends the reason as typed; onSuccess runs once the service returned the claim in work.
    QCoro::Task<void> submit(std::function<void()> onSuccess);

Q_SIGNALS:
    void isFormValidatedChanged();

private:
    ClaimPtr m_claim;
    ClaimsState& m_claims;
    std::function<ClaimsRepository*()> m_repository;
    std::unique_ptr<ZanthTextFieldStateLocal> m_comment;
    Lifetime m_lifetime;
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(ClaimReturnToWorkPageStateLocal, bool, m_isFormValidated, false,
                                         &ClaimReturnToWorkPageStateLocal::isFormValidatedChanged)
};

// "Вернуть заявку в работу": the reason and the button that sends it.
class ClaimReturnToWorkPage : public QWidget {
    Q_OBJECT
public:
    ClaimReturnToWorkPage(ClaimsPagesContext context, ClaimPtr claim, QWidget* parent = nullptr);
    ~ClaimReturnToWorkPage() override;

    ClaimReturnToWorkPageStateLocal& store() const { return *m_store; }
    ZanthActionButton* button() const;

private:
    void rebuildButton();

    ClaimsPagesContext m_context;
    ClaimReturnToWorkPageStateLocal* m_store = nullptr;
    ClaimCreationPageWrapper* m_wrapper = nullptr;
    bool m_errorShowing = false;
};

} // namespace zanth::claims
