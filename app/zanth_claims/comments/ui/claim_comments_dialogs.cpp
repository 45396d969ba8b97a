/*
 * Shows the dialogs of the answer page. The draft and virus alerts share choice(), which offers to
 * change the comment or create a new one and returns when the dialog's task ends; the two file
 * alerts pass straight to ClaimsDialogs. The caller's callbacks run from the dialog's buttons,
 * before the dialog is popped.
 */
#include "claim_comments_dialogs.h"

#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_alert_dialog.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/ui/kit/zanth_overlay_host.h"

#include <QPointer>

#include <memory>

namespace zanth::claims {

namespace {

QCoro::Task<void> choice(ClaimsDialogsContext context, QString title, QString objectName, std::function<void()> onCreate,
                         std::function<void()> onClose) {
    // Without a kit or modals nothing is shown and neither callback runs.
    if (!context.kit || !context.modals)
        co_return;
    ClaimsDialogs::unfocus();
    KitContext* kit = context.kit;
    // The handlers are built before the dialog they close exists, so they share a holder that is
    // filled in once the widget is made.
    auto shown = std::make_shared<QPointer<QWidget>>();
    // The callback runs first and may itself remove the dialog, for instance by popping the route.
    // The QPointer is then null and the pop is skipped.
    auto closing = [kit, shown](std::function<void()> then) {
        return [kit, shown, then] {
            if (then)
                then();
            if (*shown)
                modalPop(*kit, *shown);
        };
    };
    ZanthAlertDialog::Settings s;
    s.title = std::move(title);
    s.description = ClaimCommentsDialogs::choiceText();
    s.level = AlertLevel::attention;
    s.format = AlertFormat::doubleButton;
    s.confirmText = QStringLiteral("Изменить");
    s.cancelText = QStringLiteral("Создать");
    s.barrierDismissible = true;
    // "Change" has no callback: closing the dialog leaves the form as it is for editing. "Create"
    // takes the cancel slot, so onCreate is wired to onCancel, while onClose has a handler of its
    // own.
    s.onConfirm = closing({});
    s.onCancel = closing(std::move(onCreate));
    s.onClose = closing(std::move(onClose));
    auto* content = new ZanthAlertDialog(*kit, std::move(s));
    content->setObjectName(objectName);
    *shown = content;
    auto showing = context.modals->showDialog(content);
    co_await std::move(showing);
}

} // namespace

// The no-break space keeps the conjunction on the same line as the word after it when the text
// wraps.
QString ClaimCommentsDialogs::choiceText() {
    return QStringLiteral("Желаете изменить комментарий или") + QChar(0x00A0) + QStringLiteral("создать новый?");
}

QCoro::Task<void> ClaimCommentsDialogs::virusFileAlert(ClaimsDialogsContext context) {
    return ClaimsDialogs::virusFileAlert(context);
}

QCoro::Task<void> ClaimCommentsDialogs::failedToLoadFilesAlert(ClaimsDialogsContext context) {
    return ClaimsDialogs::failedToLoadFilesAlert(context);
}

// Differs from the draft alert only in its title and object name; the buttons and their effects
// are the same.
QCoro::Task<void> ClaimCommentsDialogs::commentsContainsVirusesAlert(ClaimsDialogsContext context,
                                                                     std::function<void()> onCreate,
                                                                     std::function<void()> onClose) {
    return choice(context, QStringLiteral("Некоторые файлы содержат вирусы"), QStringLiteral("ClaimCommentVirusesDialog"),
                  std::move(onCreate), std::move(onClose));
}

QCoro::Task<void> ClaimCommentsDialogs::commentsDraftAlert(ClaimsDialogsContext context, std::function<void()> onCreate,
                                                           std::function<void()> onClose) {
    return choice(context, QStringLiteral("Не удалось отправить комментарий"), QStringLiteral("ClaimCommentDraftDialog"),
                  std::move(onCreate), std::move(onClose));
}

} // namespace zanth::claims
