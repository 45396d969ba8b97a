/*
 * Builds the two confirmation dialogs for assistants and turns the way they close into an answer.
 * The texts and settings go through confirmation(), whose buttons close the dialog with a bool;
 * the two coroutines show it, wait for that result and read it with answerOf().
 */
#include "assistants_dialogs.h"

#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_alert_dialog.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/ui/kit/zanth_overlay_host.h"

#include <QPointer>

#include <memory>

namespace zanth::profile {

namespace {

// A two-button confirmation whose buttons answer true and false and whose cross answers false.
ZanthAlertDialog* confirmation(KitContext& kit, ZanthAlertDialog::Settings dialog) {
    // The handlers must exist before the dialog they close, so they share a holder that is filled
    // once the dialog is built. The QPointer in it turns null if the dialog is destroyed first.
    auto shown = std::make_shared<QPointer<QWidget>>();
    KitContext* context = &kit;
    dialog.level = AlertLevel::info;
    dialog.format = AlertFormat::doubleButton;
    dialog.barrierDismissible = false;
    dialog.onConfirm = [context, shown] { modalPop(*context, *shown, true); };
    dialog.onCancel = [context, shown] { modalPop(*context, *shown, false); };
    dialog.onClose = dialog.onCancel;
    auto* content = new ZanthAlertDialog(kit, std::move(dialog));
    *shown = content;
    return content;
}

// Tells a "no" apart from a dialog that closed without a button: false stays false, while an empty
// result or one of another type, such as an int 1, gives nothing.
std::optional<bool> answerOf(const QVariant& result) {
    if (!result.isValid() || result.typeId() != QMetaType::Bool)
        return std::nullopt;
    return result.toBool();
}

} // namespace

QString AssistantsDialogs::addText(const QList<ZanthUser>& users) {
    QStringList names;
    // A name never breaks between the surname and its initials: "Смирнова О. П." stays on one line.
    for (const ZanthUser& user : users)
        names << user.shortName().replace(QLatin1Char(' '), QChar(0x00A0));
    // Only exactly one user gets the singular; an empty list would give the plural with no names
    // after it. The separator keeps its ordinary space, so a long list can wrap between names.
    return QStringLiteral("Вы действительно хотите назначить ") +
           (users.size() == 1 ? QStringLiteral("своим ассистентом") : QStringLiteral("своими ассистентами")) +
           QLatin1Char(' ') + names.join(QStringLiteral(", "));
}

QString AssistantsDialogs::deleteText(const ZanthUser& user) {
    return QStringLiteral("Вы действительно хотите удалить из ассистентов ") + user.fullName();
}

ZanthAlertDialog* AssistantsDialogs::addDialog(KitContext& kit, const QList<ZanthUser>& users) {
    ZanthAlertDialog::Settings dialog;
    dialog.title = QStringLiteral("Назначить ассистентом");
    dialog.description = addText(users);
    dialog.confirmText = QStringLiteral("Подтвердить");
    dialog.cancelText = QStringLiteral("Отмена");
    return confirmation(kit, std::move(dialog));
}

ZanthAlertDialog* AssistantsDialogs::deleteDialog(KitContext& kit, const ZanthUser& user) {
    ZanthAlertDialog::Settings dialog;
    dialog.title = QStringLiteral("Убрать из ассистентов");
    dialog.description = deleteText(user);
    dialog.customImage = ZanthAlertDialogCustomImage{
        QStringLiteral("packages/zanth_common/assets/images/dialogs/dialog_attention.png"), {}, {}};
    dialog.confirmText = QStringLiteral("Удалить");
    dialog.cancelText = QStringLiteral("Отмена");
    return confirmation(kit, std::move(dialog));
}

QCoro::Task<std::optional<bool>> AssistantsDialogs::onAddAssistants(ZanthModals& modals, KitContext& kit,
                                                                   QList<ZanthUser> users,
                                                                   std::function<void()> closePicker) {
    // The list is taken by value because the coroutine outlives the call; modals and kit are
    // references and must stay alive until the dialog closes.
    auto showing = modals.showDialog(addDialog(kit, users));
    const std::optional<bool> answer = answerOf(co_await std::move(showing));
    // An empty optional does not equal true, so the picker stays open after a "no" and after any
    // other way of closing.
    if (answer == true && closePicker)
        closePicker();
    co_return answer;
}

QCoro::Task<bool> AssistantsDialogs::onDeleteAssistant(ZanthModals& modals, KitContext& kit, ZanthUser user) {
    auto showing = modals.showDialog(deleteDialog(kit, user));
    const std::optional<bool> answer = answerOf(co_await std::move(showing));
    // Unlike onAddAssistants, this folds "no" and "no answer" into false, so nothing but a clear
    // yes lets the caller go on.
    co_return answer == true;
}

} // namespace zanth::profile
