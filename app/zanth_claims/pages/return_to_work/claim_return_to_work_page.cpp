/*
 * Sends a claim back into work together with a reason the user types. The page creates the store,
 * starts it, and then builds the text field on the store's comment state. The text drives the
 * form's validity, which decides whether the button has a submit handler. submit() sends the new
 * status, puts the returned claim into the shared ClaimsState and then runs the page's success
 * callback, while a failure reaches the page through the bound error property and is shown in a
 * dialog.
 */
#include "claim_return_to_work_page.h"

#include "zanth_claims/services/claims_repository.h"
#include "zanth_claims/stores/claims_state.h"
#include "zanth_claims/ui/claim_creation_page_wrapper.h"
#include "zanth_common/stores/text_field/zanth_text_field_state_local.h"
#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/components/zanth_text_field_long.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_action_button.h"
#include "zanth_common/ui/theme/zanth_theme.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_common/stores/base/binding_storage.h"

#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace zanth::claims {

// The claims state is held by reference and must outlive this store. The repository comes as a
// function, called anew on each submit, and may yield null.
ClaimReturnToWorkPageStateLocal::ClaimReturnToWorkPageStateLocal(ClaimPtr claim, ClaimsState& claims,
                                                                 std::function<ClaimsRepository*()> repository,
                                                                 QObject* parent)
    : NetworkState(parent), m_claim(std::move(claim)), m_claims(claims), m_repository(std::move(repository)),
      m_comment(std::make_unique<ZanthTextFieldStateLocal>()) {
    reserveBindingStorage(this, m_isFormValidated);
    ZanthTextFieldStateLocal* comment = m_comment.get();
    // Validity follows the text by itself: three spaces trim to nothing and give false, while "
    // late " gives true.
    m_isFormValidated.setBinding([comment] { return !comment->bindableText().value().trimmed().isEmpty(); });
}

// Defined here because the unique_ptr member needs the complete ZanthTextFieldStateLocal type to
// delete it.
ClaimReturnToWorkPageStateLocal::~ClaimReturnToWorkPageStateLocal() = default;

QCoro::Task<void> ClaimReturnToWorkPageStateLocal::initialize() {
    auto starting = m_comment->initialize();
    co_await std::move(starting);
}

QCoro::Task<void> ClaimReturnToWorkPageStateLocal::dispose() {
    auto ending = m_comment->dispose();
    co_await std::move(ending);
}

QCoro::Task<void> ClaimReturnToWorkPageStateLocal::submit(std::function<void()> onSuccess) {
    // Checked here as well as in rebuildButton(), since the retry below calls submit() without
    // going through the button. An unmet condition ends the call before loading starts.
    if (!isFormValidated() || !m_claim)
        co_return;
    ClaimsRepository* repository = m_repository ? m_repository() : nullptr;
    if (!repository)
        co_return;
    // Taken before the await, so that the resumed coroutine can tell whether the store still
    // exists before it touches a member.
    const auto guard = m_lifetime.guard();
    setLoading(true);
    // The reason goes as typed, its blanks included.
    auto returning = repository->updateClaimStatus(m_claim->id, ClaimStatus::inWork,
                                                   repository->baseUrl() + QStringLiteral("/status"), m_comment->text());
    const LoadResult<ClaimPtr> result = co_await std::move(returning);
    if (!guard.alive())
        co_return;
    // Success needs three things: a successful result, data in it, and a non-null claim pointer. A
    // successful reply with a null claim leaves the current claim alone and does not call
    // onSuccess.
    const bool returned = result.isSuccess() && result.data && *result.data;
    if (returned)
        m_claims.setCurrentClaim(*result.data);
    // The retry may run after the store is gone, so it holds a QPointer. It repeats the whole
    // submit and therefore sends the text as it stands at that moment.
    QPointer<ClaimReturnToWorkPageStateLocal> self(this);
    finish(result, [self, onSuccess] {
        if (self)
            spawn(self.data(), [self, onSuccess] { return self->submit(onSuccess); }, "ClaimReturnToWorkPageStateLocal::submit");
    });
    setPayload(returned ? QVariant::fromValue(*result.data) : QVariant());
    // Comes last because the callback navigates back, by which time the shared state already holds
    // the returned claim.
    if (returned && onSuccess)
        onSuccess();
}

ClaimReturnToWorkPage::ClaimReturnToWorkPage(ClaimsPagesContext context, ClaimPtr claim, QWidget* parent)
    : QWidget(parent), m_context(std::move(context)) {
    setObjectName(QStringLiteral("ClaimReturnToWorkPage"));
    KitContext& kit = *m_context.kit;
    m_store = new ClaimReturnToWorkPageStateLocal(std::move(claim), *m_context.state, m_context.repository, this);
    ClaimReturnToWorkPageStateLocal* store = m_store;
    // The field binds to the store's controller, which its start makes: it waits for none.
    spawn(this, [store] { return store->initialize(); }, "ClaimReturnToWorkPageStateLocal::initialize");

    ZanthTextField_long::Settings field;
    field.hint = QStringLiteral("Причина возврата заявки");
    // Equal limits keep the field eight lines high.
    field.minLines = 8;
    field.maxLines = 8;
    field.filled = false;
    field.borderRadius = 10;
    field.autofocus = true;
    auto* reason = new ZanthTextField_long(kit, store->commentState(), field);
    reason->setObjectName(QStringLiteral("ClaimReturnReason"));
    reason->setAccessibleName(QStringLiteral("Причина возврата заявки"));

    ClaimCreationPageWrapper::Settings frame;
    frame.title = QStringLiteral("Вернуть заявку в работу");
    frame.buttonTitle = QStringLiteral("Вернуть в работу");
    frame.padding = QMargins(24, 28, 24, 28);
    frame.children << reason;
    m_wrapper = new ClaimCreationPageWrapper(kit, std::move(frame), this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_wrapper);

    rebuildButton();
    bind(this, store->bindableIsFormValidated(), [this](bool) { rebuildButton(); });
    bind(this, store->bindableIsLoading(), [this](bool) { rebuildButton(); });
    // The service's refusal (a second return, say) says why in the standard dialog.
    bind(this, store->bindableError(), [this](const QString& error) {
        // An empty error is the cleared state, which clearError() below brings about, and must not
        // open a dialog. The flag keeps a second dialog from opening over the first.
        if (error.isEmpty() || m_errorShowing || !m_context.showError)
            return;
        m_errorShowing = true;
        // The page may be closed while the dialog is open; the pointer is then null and the flag
        // and store are left alone.
        QPointer<ClaimReturnToWorkPage> self(this);
        spawn(this, [self, show = m_context.showError, error, requestId = m_store->requestId()]() -> QCoro::Task<void> {
            auto showing = show(error, requestId);
            co_await std::move(showing);
            if (!self)
                co_return;
            self->m_errorShowing = false;
            self->m_store->clearError();
        }, "ClaimReturnToWorkPage::showError");
    });
}

ClaimReturnToWorkPage::~ClaimReturnToWorkPage() {
    // The store is a child of the page, so it still exists here and is deleted by the base
    // destructor after this body.
    if (m_store)
        spawn(m_store, [store = m_store] { return store->dispose(); }, "ClaimReturnToWorkPageStateLocal::dispose");
}

ZanthActionButton* ClaimReturnToWorkPage::button() const { return m_wrapper->button(); }

void ClaimReturnToWorkPage::rebuildButton() {
    // Set before the validity check, so the loading state is passed on even when the form is
    // invalid and the method returns early.
    m_wrapper->setLoading(m_store->isLoading());
    if (!m_store->isFormValidated()) {
        m_wrapper->setOnSubmit({});
        return;
    }
    QPointer<ClaimReturnToWorkPage> self(this);
    m_wrapper->setOnSubmit([self] {
        if (!self)
            return;
        // The context is copied because back() may close the page, and showSuccess is still needed
        // after that.
        ClaimsPagesContext context = self->m_context;
        spawn(self.data(), self->m_store->submit([context] {
            if (context.back)
                context.back();
            if (context.showSuccess)
                context.showSuccess(QStringLiteral("Заявка отправлена в работу"));
        }), "ClaimReturnToWorkPageStateLocal::submit");
    });
}

} // namespace zanth::claims
