/*
 * Ties an answer form to the ClaimCommentState it creates: the state's bindable properties drive
 * the submit button, the loading look and the dialogs, and the button runs send(). send() awaits
 * the store's submit(), reads the claim and the error it left, and passes both to
 * handleClaimCommentCreationSubmit, which updates the claims store and then shows the failure or
 * goes back to a detail route. The page can be destroyed while one of its coroutines waits, so
 * they hold a QPointer and test it before using members again. The store outlives the page,
 * because the destructor detaches it to let dispose() finish.
 */
#include "claim_comment_creation_page.h"

#include "zanth_claims/comments/ui/claim_comments_dialogs.h"
#include "zanth_claims/pages/claim_photos_node.h"
#include "zanth_claims/stores/claims_state.h"
#include "zanth_claims/ui/claim_creation_page_wrapper.h"
#include "zanth_common/stores/text_field/zanth_text_field_state_local.h"
#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/components/zanth_text_field_long.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/theme/claims_styles.h"
#include "zanth_common/ui/theme/zanth_theme.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_media/stores/attach_files_state.h"
#include "zanth_media/ui/attach_files_node.h"

#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace zanth::claims {

// The lists are tried from top to bottom and the first match wins, so the order matters if a type
// is ever put in two of them. Salary and work types share one route.
std::optional<QString> claimCommentReturnRoute(ClaimType type) {
    if (request8888ClaimTypes().contains(type))
        return QStringLiteral("request_8888_detail");
    if (materialAidTypes().contains(type))
        return QStringLiteral("material_aid_detail");
    if (feedbackClaimTypes().contains(type))
        return QStringLiteral("feedback_detail_page");
    if (salaryTypes().contains(type) || workTypes().contains(type))
        return QStringLiteral("work_and_salary_detail");
    if (supplyClaimTypes().contains(type))
        return QStringLiteral("claim_supply_detail");
    return std::nullopt;
}

QCoro::Task<void> handleClaimCommentCreationSubmit(ClaimsPagesContext context, ClaimPtr claim, QString error) {
    // The claim goes into the store before the error is looked at and before any route is popped,
    // so the page underneath already finds the new claim when it comes back into view.
    if (claim && context.state) {
        context.state->setCurrentClaim(claim);
        context.state->handleClaim(claim);
    }
    if (!error.isEmpty()) {
        auto showing = ClaimsDialogs::showCreateClaimFailed({context.kit, context.modals, context.state}, error);
        co_await std::move(showing);
        co_return;
    }
    // Neither a claim nor an error is a normal outcome: submit() may have ended by asking for a
    // dialog about the files. The page then stays open with its contents.
    if (!claim)
        co_return;
    // A type from salaryTypes(), for example, pops to "work_and_salary_detail" and then reports
    // success. A type in no list does neither, so the page stays.
    if (const std::optional<QString> route = claimCommentReturnRoute(claim->claimType)) {
        if (context.popUntilRoute)
            context.popUntilRoute(*route);
        if (context.showSuccess)
            context.showSuccess(QStringLiteral("Ответ отправлен"));
    }
}

ClaimCommentCreationPage::ClaimCommentCreationPage(ClaimsPagesContext context, std::int64_t claimId,
                                                   CreateClaimCommentsMode mode, std::optional<ClaimComment> comment,
                                                   QWidget* parent)
    : QWidget(parent), m_context(std::move(context)) {
    setObjectName(QStringLiteral("ClaimCommentCreationPage"));
    // Dereferenced without a test, so the context must come with a kit.
    KitContext& kit = *m_context.kit;
    ClaimCommentState::Collaborators c;
    c.repository = m_context.commentsRepository;
    c.storage = m_context.storage;
    ClaimsState* claims = m_context.state;
    c.claims = [claims] { return claims; };
    c.picker = m_context.picker;
    m_store = new ClaimCommentState(claimId, std::move(c), this);
    ClaimCommentState* store = m_store;
    // The closure holds its own copies of the store pointer and the comment, so it doesn't depend
    // on the constructor's arguments staying alive.
    spawn(this, [store, comment] { return store->initialize(comment); }, "ClaimCommentState::initialize");

    ZanthTextField_long::Settings field;
    field.hint = QStringLiteral("Комментарий");
    field.minLines = 10;
    field.maxLines = 10;
    // The field's own counter, which refuses what goes beyond the maximum, typed or pasted.
    field.maxLength = ClaimCommentState::kMaxLength;
    field.filled = true;
    field.borderRadius = 10;
    auto* text = new ZanthTextField_long(kit, store->textFieldState(), field);
    text->setObjectName(QStringLiteral("ClaimCommentText"));
    text->setAccessibleName(QStringLiteral("Комментарий"));

    auto* photos = claimPhotosNode(m_context, store->attachFilesState());
    photos->setObjectName(QStringLiteral("ClaimCommentPhotos"));

    const bool edit = mode == CreateClaimCommentsMode::edit;
    ClaimCreationPageWrapper::Settings frame;
    frame.title = edit ? QStringLiteral("Редактирование ответа") : QStringLiteral("Подготовка ответа");
    frame.buttonTitle = edit ? QStringLiteral("Обновить ответ") : QStringLiteral("Отправить ответ");
    frame.padding = QMargins(24, 28, 24, 28);
    frame.backgroundColor = qcolor(kit.theme().pick(kClaimsStyle.answerPage));
    frame.children << text << photos;
    m_wrapper = new ClaimCreationPageWrapper(kit, std::move(frame), this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_wrapper);

    QPointer<ClaimCommentCreationPage> self(this);
    // Reads the validity from the store rather than from the binding's argument. An invalid form
    // gets an empty function in place of a handler, so there is nothing for the button to call.
    auto follow = [this, self] {
        if (!self)
            return;
        const bool valid = m_store->isFormValidated();
        m_wrapper->setOnSubmit(valid ? std::function<void()>([self] {
            if (self)
                spawn(self.data(), self->send(), "ClaimCommentCreationPage::send");
        })
                                     : std::function<void()>());
    };
    bind(this, store->bindableIsFormValidated(), [follow](bool) { follow(); });
    bind(this, store->bindableIsLoading(), [this](bool loading) { m_wrapper->setLoading(loading); });
    // The value is ignored because maybeShowDialog() reads the store itself. It also lowers the
    // flag, which may bring it back here with false, and its first test ends that second call.
    bind(this, store->bindableIsShowAlertDialog(), [this](bool) { maybeShowDialog(); });
}

ClaimCommentCreationPage::~ClaimCommentCreationPage() {
    // The claim is loaded again for the thread under this page; the store goes once that is done.
    ClaimCommentState* store = m_store;
    // Must come before the widget's base destructor, which deletes the remaining children and
    // would take the store with it. For the same reason the task below is spawned on the store and
    // captures nothing of the page.
    store->setParent(nullptr);
    spawn(store, [store]() -> QCoro::Task<void> {
        auto ending = store->dispose();
        co_await std::move(ending);
        // Deferred to the event loop because this coroutine, spawned on the store, is still
        // running.
        store->deleteLater();
    }, "ClaimCommentState::dispose");
}

void ClaimCommentCreationPage::maybeShowDialog() {
    if (!m_store->isShowAlertDialog() || m_store->dialogType() == ClaimCommentDialogType::none)
        return;
    // Lowered as soon as it is seen: the property notifies only on a change, so a flag left at
    // true would hide the next request for a dialog.
    m_store->setShowAlertDialog(false);
    QPointer<ClaimCommentCreationPage> self(this);
    // After the frame: the page stands before its first dialog.
    QTimer::singleShot(0, this, [self] {
        if (self)
            spawn(self.data(), self->showDialog(), "ClaimCommentCreationPage::showDialog");
    });
}

QCoro::Task<void> ClaimCommentCreationPage::showDialog() {
    QPointer<ClaimCommentCreationPage> self(this);
    const ClaimsDialogsContext dialogs{m_context.kit, m_context.modals, m_context.state};
    ClaimCommentState* store = m_store;
    // "Create" empties the form and the store's comment, so what is sent next becomes a new
    // comment.
    auto onCreate = [self, store] {
        if (self)
            store->reset();
    };
    auto onClose = [context = m_context] {
        if (context.popUntilRoute)
            context.popUntilRoute(QStringLiteral("request_8888_detail"));
    };
    // A draft or an infected comment opens a choice dialog first. The file errors match neither
    // branch and go straight to the second pair below.
    const ClaimCommentDialogType type = m_store->dialogType();
    if (type == ClaimCommentDialogType::draft) {
        auto showing = ClaimCommentsDialogs::commentsDraftAlert(dialogs, onCreate, onClose);
        co_await std::move(showing);
    } else if (type == ClaimCommentDialogType::containsViruses) {
        auto showing = ClaimCommentsDialogs::commentsContainsVirusesAlert(dialogs, onCreate, onClose);
        co_await std::move(showing);
    }
    if (!self)
        co_return;
    // Read again because the first dialog may have changed it: a draft whose user chose to create
    // a new answer is now none, after reset(), and no second dialog follows.
    const ClaimCommentDialogType now = store->dialogType();
    if (now == ClaimCommentDialogType::errorFile) {
        auto showing = ClaimCommentsDialogs::failedToLoadFilesAlert(dialogs);
        co_await std::move(showing);
    } else if (now == ClaimCommentDialogType::virusFile) {
        auto showing = ClaimCommentsDialogs::virusFileAlert(dialogs);
        co_await std::move(showing);
    }
}

QCoro::Task<void> ClaimCommentCreationPage::send() {
    // Stops a second press from submitting the same answer while the first is still under way.
    if (m_sending)
        co_return;
    m_sending = true;
    QPointer<ClaimCommentCreationPage> self(this);
    ClaimCommentState* store = m_store;
    auto submitting = store->submit();
    co_await std::move(submitting);
    if (!self)
        co_return;
    // Both are copied out ahead of clearState(), and the reads must stay before it.
    const ClaimPtr claim = store->payloadClaim();
    const QString error = store->error();
    store->clearState();
    // Handling the result may pop this page, so it works on a copy of the context, and m_sending
    // is released beforehand. No member is touched after the await.
    ClaimsPagesContext context = m_context;
    m_sending = false;
    auto handling = handleClaimCommentCreationSubmit(context, claim, error);
    co_await std::move(handling);
}

} // namespace zanth::claims
