#pragma once

#include "zanth_claims/models/claim.h"
#include "zanth_claims/pages/claims_pages_context.h"

#include <QCoroTask>
#include <QMargins>
#include <QWidget>

class QVBoxLayout;

namespace zanth::claims {

class ClaimCreationPageWrapper;
class ClaimFormLocalState;

// The frame every claim form stands in: the skeleton until the claims store and the form's own
// store are ready, then the form's fields; the button live only while the form is valid; the
// sending and its result; the dialogs the shared creation store asks for; the store disposed
// with the page.
class ClaimFormPage : public QWidget {
    Q_OBJECT
public:
    ~ClaimFormPage() override;

    ClaimCreationPageWrapper* wrapper() const { return m_wrapper; }

protected:
    // Takes the store; the claim is the one opened to be continued, if any.
    ClaimFormPage(ClaimsPagesContext context, ClaimFormLocalState* store, ClaimPtr claim, QWidget* parent);

    // Called last by the form's own constructor: the frame, what it follows, and the start.
    void startForm();
    // The frame again, from the store as it stands.
    void buildFrame();
    bool closing() const { return m_closing; }
    ClaimFormLocalState* formStore() const { return m_form; }

    virtual QString headline() const = 0;
    // The fields of the form, built for the frame; the skeleton stands in before.
    virtual QWidget* content() = 0;
    virtual QMargins skeletonMargins() const { return {}; }
    // The dialog the shared creation store asked for.
    virtual QCoro::Task<void> showDialog() { co_return; }

    ClaimsPagesContext m_context;

private:
    void startWhenClaimsReady();
    void followValidity();
    void maybeShowDialog();
    QCoro::Task<void> send();
    QCoro::Task<void> handleSent();

    ClaimFormLocalState* m_form = nullptr;
    ClaimPtr m_claim;
    QVBoxLayout* m_layout = nullptr;
    ClaimCreationPageWrapper* m_wrapper = nullptr;
    bool m_sending = false;
    bool m_handling = false;
    bool m_closing = false;
};

} // namespace zanth::claims
