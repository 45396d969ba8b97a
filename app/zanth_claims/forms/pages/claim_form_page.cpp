/*
 * Builds the frame of a claim form and drives it from the form's store through loading, validity,
 * sending and the result. The derived constructor ends with startForm, which makes the frame,
 * subscribes to the stores and begins loading once the claims state is initialized. A change in
 * the form's readiness replaces the whole frame, and validity then decides whether the new one
 * gets a submit handler. Sending and handling the result are separate coroutines joined by the
 * store's sent signal.
 */
#include "claim_form_page.h"

#include "zanth_claims/forms/stores/claim_form_local_state.h"
#include "zanth_claims/stores/claim_creation_local_state.h"
#include "zanth_claims/stores/claims_state.h"
#include "zanth_claims/ui/claim_creation_page_wrapper.h"
#include "zanth_claims/ui/claim_skeleton.h"
#include "zanth_claims/ui/claim_submit_handler.h"
#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/utils/async/dispose_then_delete.h"
#include "zanth_common/utils/async/spawn.h"

#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace zanth::claims {

ClaimFormPage::ClaimFormPage(ClaimsPagesContext context, ClaimFormLocalState* store, ClaimPtr claim, QWidget* parent)
    : QWidget(parent), m_context(std::move(context)), m_form(store), m_claim(std::move(claim)) {
    m_form->setParent(this);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
}

ClaimFormPage::~ClaimFormPage() {
    // The store's disposal lowers what the page follows: the page no longer answers.
    m_closing = true;
    // Disposal may outlast the page, so the store leaves the page's children first; otherwise the
    // QWidget destructor would delete it along with them.
    m_form->setParent(nullptr);
    disposeThenDelete(m_form, "ClaimFormLocalState::dispose");
}

// Can't run from this class's own constructor, because buildFrame calls the pure virtual
// headline(). The frame comes before the bindings, whose loading handler dereferences m_wrapper.
void ClaimFormPage::startForm() {
    buildFrame();
    ClaimFormLocalState* store = m_form;
    bind(this, store->bindableIsFormValidated(), [this](bool) {
        if (!m_closing)
            followValidity();
    });
    bind(this, store->bindableIsLoading(), [this, store](bool loading) {
        if (!m_closing && store->isInitialized())
            m_wrapper->setLoading(loading);
    });
    bind(this, store->bindableIsInitialized(), [this](bool) {
        if (!m_closing)
            buildFrame();
    });
    connect(store, &ClaimFormLocalState::sent, this, [this] {
        spawn(this, handleSent(), "ClaimFormPage::handleSent");
    });
    if (ClaimCreationLocalState* creation = store->creation())
        bind(this, creation->bindableIsShowAlertDialog(), [this](bool) {
            if (!m_closing)
                maybeShowDialog();
        });
    if (ClaimsState* claims = m_context.state) {
        bind(this, claims->bindableIsInitialized(), [this](bool) { startWhenClaimsReady(); });
        spawn(this, [claims] { return ClaimsStateManagementMixin::ensureClaimsStateInitialized(*claims); },
              "ClaimFormPage::ensureClaimsStateInitialized");
    }
    startWhenClaimsReady();
}

void ClaimFormPage::startWhenClaimsReady() {
    if (!m_context.state || !m_context.state->isInitialized() || m_form->stateInitStarted())
        return;
    // Raised before the timer fires, so the binding and the direct call from startForm can't start
    // the store twice.
    m_form->setStateInitStarted(true);
    QPointer<ClaimFormPage> self(this);
    // After the frame: the page stands before a draft's question.
    QTimer::singleShot(0, this, [self] {
        if (self)
            spawn(self.data(), [self] { return self->m_form->initialize(self->m_claim); }, "ClaimFormLocalState::initialize");
    });
}

void ClaimFormPage::buildFrame() {
    KitContext& kit = *m_context.kit;
    const bool ready = m_form->isInitialized();
    ClaimCreationPageWrapper::Settings frame;
    frame.title = QStringLiteral("Создать заявку");
    frame.buttonTitle = QStringLiteral("Создать заявку");
    frame.headline = headline();
    frame.padding = QMargins(24, 0, 24, 28);
    frame.headlinePadding = QMargins(0, 28, 0, 20);
    frame.children << (ready ? content() : claimCreationSkeleton(kit, skeletonMargins()));
    frame.isLoading = ready && m_form->isLoading();
    m_wrapper = replaceClaimFrame(m_layout, m_wrapper, new ClaimCreationPageWrapper(kit, std::move(frame), this));
    followValidity();
}

void ClaimFormPage::followValidity() {
    if (!m_wrapper)
        return;
    QPointer<ClaimFormPage> self(this);
    // The handler is swapped rather than tested on a press: while the form is not ready or not
    // valid, the wrapper holds an empty function.
    m_wrapper->setOnSubmit(m_form->isInitialized() && m_form->isFormValidated()
                               ? std::function<void()>([self] {
                                     if (self)
                                         spawn(self.data(), self->send(), "ClaimFormPage::send");
                                 })
                               : std::function<void()>());
}

void ClaimFormPage::maybeShowDialog() {
    ClaimCreationLocalState* creation = m_form->creation();
    if (!creation || !creation->isShowAlertDialog() || creation->claimDialogType() == ClaimsAlertDialogType::none)
        return;
    // Lowering the flag can bring the binding back here, and that nested call ends at the check
    // above. The dialog type is left in place for showDialog to read.
    creation->setShowAlertDialog(false);
    QPointer<ClaimFormPage> self(this);
    // After the frame: each dialog once, over the page as it stands.
    QTimer::singleShot(0, this, [self] {
        if (self)
            spawn(self.data(), self->showDialog(), "ClaimFormPage::showDialog");
    });
}

QCoro::Task<void> ClaimFormPage::send() {
    // A second press while the first sends, or while its result is shown, is ignored.
    if (m_sending || m_handling || m_form->isLoading())
        co_return;
    m_sending = true;
    QPointer<ClaimFormPage> self(this);
    // The result is handled on the store's sent(), so a retry from the no-connection page ends
    // the same way as this press.
    auto submitting = m_form->submit();
    co_await std::move(submitting);
    // The page may have closed during the wait, so its member is written only if it still exists.
    if (self)
        m_sending = false;
}

QCoro::Task<void> ClaimFormPage::handleSent() {
    if (m_handling || m_closing)
        co_return;
    // Until the result has been shown, a further sent() is dropped above and send() refuses a new
    // press.
    m_handling = true;
    QPointer<ClaimFormPage> self(this);
    ClaimFormLocalState* store = m_form;
    const ClaimSubmitHandlerMixin handler({{m_context.kit, m_context.modals, m_context.state}, m_context.state,
                                           m_context.popUntilRoute});
    auto handling = handler.handleClaimCreationSubmit(store->sentClaim(), store->sentError());
    co_await std::move(handling);
    if (!self)
        co_return;
    // The page holds the store until its own destructor, so the check on the page covers this
    // pointer too.
    store->clearSent();
    m_handling = false;
}

} // namespace zanth::claims
