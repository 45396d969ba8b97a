/*
 * Builds the claims area's dialogs and waits until they close. Each function that opens one fills
 * a Dialog record, often through attention() or twoButtons(), and passes it to show(), either
 * directly for an answer or through showVoid(), which drops it. show() wires the buttons so that a
 * press first closes the dialog with a result and then runs the caller's action. The text
 * functions stand apart and can be called without showing anything.
 */
#include "claims_dialogs.h"

#include "zanth_claims/stores/claims_state.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_alert_dialog.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/ui/kit/zanth_overlay_host.h"

#include <QApplication>
#include <QPointer>

#include <memory>

namespace zanth::claims {

namespace {

QString picture(const char* name) {
    return QStringLiteral("packages/zanth_common/assets/images/dialogs/") + QLatin1String(name);
}

// What one dialog shows and does; the buttons' actions run after the dialog has closed.
struct Dialog {
    ZanthAlertDialog::Settings settings;
    bool unfocus = false;
    std::function<void()> onConfirm; // after the confirm button closed it
    std::function<void()> onCancel;  // after the cancel button closed it
    std::function<void()> onClose;   // after the cross or Escape closed it
    // What the confirm button answers. Left invalid where nobody reads the answer; the yes/no
    // question sets it to true.
    QVariant confirmResult;
    QString objectName;
};

// Both parameters are taken by value because the coroutine is suspended while the dialog is up,
// when the caller's own objects may be gone.
QCoro::Task<QVariant> show(ClaimsDialogsContext context, Dialog dialog) {
    // A dialog without its claim has no title: nothing to show.
    if (!context.kit || !context.modals || dialog.settings.title.isEmpty())
        co_return QVariant();
    // Done after the check above, so a dialog that is not shown leaves the focus where it was.
    if (dialog.unfocus)
        ClaimsDialogs::unfocus();
    KitContext* kit = context.kit;
    // The handlers go into the settings before the dialog exists, so they share a slot that is
    // filled once it is built. The QPointer in it turns null when the dialog is deleted, and a
    // late call then pops nothing.
    auto shown = std::make_shared<QPointer<QWidget>>();
    // Wraps an action into a button handler. The pop comes first, so an action that opens another
    // dialog or leaves the page does not find this one still on top.
    auto pop = [kit, shown](std::function<void()> then, QVariant result = {}) {
        return [kit, shown, then = std::move(then), result] {
            if (*shown)
                modalPop(*kit, *shown, result);
            if (then)
                then();
        };
    };
    // Only the settings are moved out; the actions, the result and the object name are still read
    // from the record below.
    ZanthAlertDialog::Settings settings = std::move(dialog.settings);
    settings.onConfirm = pop(dialog.onConfirm, dialog.confirmResult);
    // Cancel and the cross both answer false, but each runs its own action: closing by the cross
    // does not run onCancel.
    if (settings.format == AlertFormat::doubleButton)
        settings.onCancel = pop(dialog.onCancel, QVariant(false));
    if (settings.showCloseButton)
        settings.onClose = pop(dialog.onClose, QVariant(false));
    auto* content = new ZanthAlertDialog(*kit, std::move(settings));
    content->setObjectName(dialog.objectName);
    *shown = content;
    auto showing = context.modals->showDialog(content);
    co_return co_await std::move(showing);
}

// A warning with one button. The last two parameters say whether the page loses the focus and
// whether a tap beside the dialog closes it. Callers may still change the returned record, as
// showMAidsBirthConfirmFailed() does with the button's label.
Dialog attention(QString title, QString text, bool unfocus, bool barrier) {
    Dialog d;
    d.settings.title = std::move(title);
    d.settings.description = std::move(text);
    d.settings.level = AlertLevel::attention;
    d.settings.format = AlertFormat::singleButton;
    d.settings.confirmText = QStringLiteral("Хорошо");
    d.settings.barrierDismissible = barrier;
    d.unfocus = unfocus;
    return d;
}

// A question with a picture and two answers. A tap beside it does not close it unless the caller
// turns that on afterwards, as claimDraftAlert() does.
Dialog twoButtons(QString title, QString text, const char* image, QString confirm, QString cancel) {
    Dialog d;
    d.settings.title = std::move(title);
    d.settings.description = std::move(text);
    d.settings.customImage = ZanthAlertDialogCustomImage{picture(image), {}, {}};
    d.settings.format = AlertFormat::doubleButton;
    d.settings.confirmText = std::move(confirm);
    d.settings.cancelText = std::move(cancel);
    d.settings.barrierDismissible = false;
    return d;
}

QCoro::Task<void> showVoid(ClaimsDialogsContext context, Dialog dialog) {
    auto showing = show(context, std::move(dialog));
    co_await std::move(showing);
}

} // namespace

void ClaimsDialogs::unfocus() {
    // There is no focus widget when nothing in the application holds the focus, hence the check.
    if (QWidget* focused = QApplication::focusWidget())
        focused->clearFocus();
}

QString ClaimsDialogs::claimTypeName(const ClaimsState* state, ClaimType type) {
    // The description known to the store is preferred; without a store, or for a type it does not
    // know, the built-in value name is used.
    if (state) {
        if (const std::optional<ClaimTypeModel> known = state->claimTypeByCode(type))
            return known->description;
    }
    return claimTypeValueName(type);
}

QString ClaimsDialogs::failedToLoadFilesText() {
    // U+2028 breaks the line inside the paragraph, and U+00A0 keeps "5" and "Мб" on the same line.
    return QStringLiteral("Пожалуйста, выберите фотографии ") + QChar(0x2028) +
           QStringLiteral("в доступном для загрузки формате: PNG, JPG, JPEG. Размер одной фотографии – не более 5") +
           QChar(0x00A0) + QStringLiteral("Мб");
}

QString ClaimsDialogs::returnToWorkText(const ClaimsState* state, const Claim& claim) {
    // The type's name is filled in last, so a percent sign in a description from the store cannot
    // be taken for a marker. confirmExecutionText() keeps the same order.
    return QStringLiteral("Вернуть заявку №%1 «%2» на доработку можно только 1 раз.")
        .arg(claim.id)
        .arg(claimTypeName(state, claim.claimType));
}

QString ClaimsDialogs::confirmExecutionText(const ClaimsState* state, const Claim& claim) {
    return QStringLiteral("Заявка №%1 «%2» будет переведена в статус Закрыто")
        .arg(claim.id)
        .arg(claimTypeName(state, claim.claimType));
}

QString ClaimsDialogs::failedToLoadTitle(const QString& names) {
    // No space is added after the names, so they must bring their own: "a.png " gives "Файл a.png
    // не загружен!".
    return QStringLiteral("Файл ") + names + QStringLiteral("не загружен!");
}

QString ClaimsDialogs::createClaimFailedText(const QString& error) {
    // The form's own refusals and some service texts open with the sentence already.
    const QString opening = QStringLiteral("Не удалось создать заявку");
    // Keeps the opening from appearing twice. "Нет связи" becomes "Не удалось создать заявку. Нет
    // связи", while a text that begins with the opening, in the same letter case, is returned
    // unchanged.
    if (error.startsWith(opening))
        return error;
    return opening + QStringLiteral(". ") + error;
}

QCoro::Task<void> ClaimsDialogs::showCreateClaimFailed(ClaimsDialogsContext context, QString error) {
    Dialog d;
    d.settings.title = QStringLiteral("Произошла ошибка");
    d.settings.description = createClaimFailedText(error);
    d.settings.level = AlertLevel::error;
    d.settings.confirmText = QStringLiteral("Хорошо");
    d.settings.barrierDismissible = false;
    d.objectName = QStringLiteral("ClaimCreateFailedDialog");
    // This function is no coroutine itself: it moves the finished record into showVoid(), whose
    // frame keeps it while the dialog is up. The other void dialogs work the same way.
    return showVoid(context, std::move(d));
}

QCoro::Task<void> ClaimsDialogs::virusFileAlert(ClaimsDialogsContext context) {
    Dialog d = attention(QStringLiteral("Подозрительный файл отклонен"),
                         QStringLiteral("Нами был обнаружен и отклонён вредоносный файл. Загружайте только безопасные файлы"),
                         true, false);
    d.objectName = QStringLiteral("ClaimVirusFileDialog");
    return showVoid(context, std::move(d));
}

QCoro::Task<void> ClaimsDialogs::failedToLoadFilesAlert(ClaimsDialogsContext context) {
    // Unlike the virus warning, this one may also be closed by a tap beside it.
    Dialog d = attention(QStringLiteral("Не удалось добавить некоторые фотографии"), failedToLoadFilesText(), true, true);
    d.objectName = QStringLiteral("ClaimFailedFilesDialog");
    return showVoid(context, std::move(d));
}

QCoro::Task<void> ClaimsDialogs::infectedFileAlert(ClaimsDialogsContext context, std::function<void()> onCancel) {
    Dialog d = twoButtons(QStringLiteral("Обнаружены вирусы"),
                          QStringLiteral("Обнаружены вирусы, замените подозрительные файлы"), "dialog_confirmation.png",
                          QStringLiteral("Продолжить"), QStringLiteral("Отменить"));
    // With no cross and no closing by a tap beside it, the user is led to one of the two buttons.
    // Only "Отменить" runs an action; "Продолжить" just closes.
    d.settings.showCloseButton = false;
    d.unfocus = true;
    d.onCancel = std::move(onCancel);
    d.objectName = QStringLiteral("ClaimInfectedDialog");
    return showVoid(context, std::move(d));
}

QCoro::Task<void> ClaimsDialogs::claimDraftAlert(ClaimsDialogsContext context, std::function<void()> onCancel,
                                                 QString description) {
    Dialog d = twoButtons(QStringLiteral("Обнаружен черновик"),
                          description.isEmpty()
                              ? QStringLiteral("Обнаружен черновик заявки, продолжить его заполнение?")
                              : description,
                          "dialog_confirmation.png", QStringLiteral("Продолжить"), QStringLiteral("Отменить"));
    // Closing by a tap beside the dialog runs no action, so it ends like "Продолжить". The task
    // carries no answer: a caller learns of a refusal only through onCancel.
    d.settings.barrierDismissible = true;
    d.unfocus = true;
    d.onCancel = std::move(onCancel);
    d.objectName = QStringLiteral("ClaimDraftDialog");
    return showVoid(context, std::move(d));
}

QCoro::Task<void> ClaimsDialogs::claimSuccessfullyCompleted(ClaimsDialogsContext context, QString text, QString title) {
    Dialog d;
    d.settings.title = std::move(title);
    // An empty text leaves the description unset instead of setting an empty one. The title has no
    // such freedom: show() skips a dialog without one.
    if (!text.isEmpty())
        d.settings.description = std::move(text);
    d.settings.customImage = ZanthAlertDialogCustomImage{picture("dialog_star.png"), {}, {}};
    d.settings.confirmText = QStringLiteral("Хорошо");
    d.settings.barrierDismissible = false;
    d.unfocus = true;
    d.objectName = QStringLiteral("ClaimSuccessDialog");
    return showVoid(context, std::move(d));
}

QCoro::Task<void> ClaimsDialogs::showReturnToWork(ClaimsDialogsContext context, ClaimPtr claim,
                                                  std::function<void()> onConfirm) {
    // An empty record has no title, so show() ends at once and onConfirm is not run. The caller
    // still gets a task it can await as usual.
    if (!claim)
        return showVoid(context, Dialog{});
    Dialog d = twoButtons(QStringLiteral("Вернуть заявку в работу?"), returnToWorkText(context.state, *claim),
                          "dialog_confirmation.png", QStringLiteral("Да"), QStringLiteral("Отмена"));
    d.onConfirm = std::move(onConfirm);
    d.objectName = QStringLiteral("ClaimReturnToWorkDialog");
    return showVoid(context, std::move(d));
}

QCoro::Task<void> ClaimsDialogs::showConfirmExecution(ClaimsDialogsContext context, ClaimPtr claim,
                                                      std::function<void()> onConfirm) {
    // Must come before the texts are composed, since confirmExecutionText() takes the claim by
    // reference.
    if (!claim)
        return showVoid(context, Dialog{});
    Dialog d = twoButtons(QStringLiteral("Подтвердить исполнение заявки"), confirmExecutionText(context.state, *claim),
                          "dialog_confirmation.png", QStringLiteral("Подтвердить"), QStringLiteral("Отмена"));
    d.onConfirm = std::move(onConfirm);
    d.objectName = QStringLiteral("ClaimConfirmExecutionDialog");
    return showVoid(context, std::move(d));
}

QCoro::Task<bool> ClaimsDialogs::showMAidsBirthConfirm(ClaimsDialogsContext context) {
    Dialog d = twoButtons(QStringLiteral("Опрос"),
                          QStringLiteral("Ваш стаж работы в компании более 1 года на дату рождения ребенка?"),
                          "dialog_attention.png", QStringLiteral("Да"), QStringLiteral("Нет"));
    // Without this the confirm button would answer an invalid value, which the check below reads
    // as "Нет".
    d.confirmResult = true;
    d.objectName = QStringLiteral("ClaimMAidsBirthDialog");
    auto showing = show(context, std::move(d));
    const QVariant answer = co_await std::move(showing);
    // The type is checked as well, so an answer that is no bool counts as false. That covers the
    // invalid value show() returns when there are no modals.
    co_return answer.typeId() == QMetaType::Bool && answer.toBool();
}

QCoro::Task<void> ClaimsDialogs::showMAidsBirthConfirmFailed(ClaimsDialogsContext context) {
    Dialog d = attention(QStringLiteral("Невозможно оформить заявку"),
                         QStringLiteral("Оформить заявку на материальную помощь при рождении, усыновлении ребенка может "
                                        "работник со стажем работы в компании более 1 года"),
                         false, false);
    // Replaces the "Хорошо" that attention() has set.
    d.settings.confirmText = QStringLiteral("Понятно");
    d.objectName = QStringLiteral("ClaimMAidsBirthFailedDialog");
    return showVoid(context, std::move(d));
}

QCoro::Task<void> ClaimsDialogs::failedToLoadAlert(ClaimsDialogsContext context, QString names,
                                                   std::function<void()> onCancel) {
    // Filled in by hand because twoButtons() sets a custom picture, while this dialog is given the
    // attention level instead.
    Dialog d;
    d.settings.title = failedToLoadTitle(names);
    d.settings.description = QStringLiteral("Загрузка прервана, попробуйте еще раз");
    d.settings.level = AlertLevel::attention;
    d.settings.format = AlertFormat::doubleButton;
    d.settings.confirmText = QStringLiteral("Продолжить");
    d.settings.cancelText = QStringLiteral("Отменить");
    d.settings.barrierDismissible = true;
    d.unfocus = true;
    // Runs for "Отменить" alone; continuing or tapping beside the dialog only closes it.
    d.onCancel = std::move(onCancel);
    d.objectName = QStringLiteral("ClaimFailedToLoadDialog");
    return showVoid(context, std::move(d));
}

} // namespace zanth::claims
