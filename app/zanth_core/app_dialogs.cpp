/*
 * Builds the file-upload failure dialog and the logout confirmation, and hands them to ZanthModals
 * to be shown. The button handlers must close a dialog that does not exist yet when they are made.
 * Each builder therefore creates a shared, empty QPointer first, lets the handlers capture it, and
 * fills it once the dialog is constructed.
 */
#include "app_dialogs.h"

#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_action_button.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/ui/kit/zanth_overlay_host.h"

#include <QHBoxLayout>
#include <QPointer>

#include <memory>

namespace zanth {

ZanthAlertDialog* buildStorageFileDialog(KitContext& kit, const StorageFileException& failure) {
    ZanthAlertDialog::Settings dialog;
    dialog.level = AlertLevel::info;
    dialog.format = AlertFormat::singleButton;
    dialog.title = failure.title;
    dialog.description = failure.message;
    dialog.customImage = ZanthAlertDialogCustomImage{
        QStringLiteral("packages/zanth_common/assets/images/billboards/billboard_delete_attention.png"),
        {},
        {}};
    dialog.confirmText = QStringLiteral("Хорошо");
    auto shown = std::make_shared<QPointer<QWidget>>();
    // The handlers keep a plain pointer to the kit, so the kit has to outlive the dialog.
    KitContext* context = &kit;
    dialog.onConfirm = [context, shown] { modalPop(*context, *shown); };
    dialog.onClose = dialog.onConfirm;
    auto* content = new ZanthAlertDialog(kit, dialog);
    *shown = content;
    return content;
}

// Not a coroutine itself: the dialog is built during the call, before the returned task is
// awaited.
QCoro::Task<QVariant> showStorageFileDialog(ZanthModals& modals, KitContext& kit,
                                            StorageFileException failure) {
    return modals.showWindowDialog(buildStorageFileDialog(kit, failure));
}

ZanthAlertDialog* buildLogoutDialog(KitContext& kit, std::function<void()> logout) {
    // If the dialog is destroyed before a handler runs, the QPointer reads as null instead of
    // dangling.
    auto shown = std::make_shared<QPointer<QWidget>>();
    KitContext* context = &kit;
    auto* buttons = new QWidget;
    auto* row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    ZanthActionButton::Settings leave;
    leave.text = QStringLiteral("Выйти");
    leave.type = ZanthActionButtonType::outlined;
    leave.semanticLabel = QStringLiteral("@idAuthCancelBtn");
    // The pop comes before logout, so the dialog is told to close before logout changes anything.
    // With an empty logout the button only closes.
    leave.onTap = [context, shown, logout = std::move(logout)] {
        modalPop(*context, *shown);
        if (logout)
            logout();
    };
    ZanthActionButton::Settings stay;
    stay.text = QStringLiteral("Не выходить");
    stay.type = ZanthActionButtonType::main;
    stay.semanticLabel = QStringLiteral("@idAuthConfirmBtn");
    stay.onTap = [context, shown] { modalPop(*context, *shown); };
    auto* leaveButton = new ZanthActionButton(kit, leave);
    auto* stayButton = new ZanthActionButton(kit, stay);
    row->addWidget(leaveButton, 1);
    row->addWidget(stayButton, 1);

    ZanthAlertDialog::Settings dialog;
    dialog.level = AlertLevel::info;
    // The custom format goes with customButtons below; confirmText and onConfirm stay unset
    // because the row's buttons carry their own handlers.
    dialog.format = AlertFormat::custom;
    dialog.title = QStringLiteral("Подтвердите выход");
    dialog.description =
        QStringLiteral("Вы уверены, что хотите выйти из приложения и войти при помощи логина и пароля?");
    dialog.customButtons = buttons;
    dialog.onClose = [context, shown] { modalPop(*context, *shown); };
    auto* content = new ZanthAlertDialog(kit, dialog);
    *shown = content;
    return content;
}

QCoro::Task<QVariant> showLogoutDialog(ZanthModals& modals, KitContext& kit, std::function<void()> logout) {
    return modals.showDialog(buildLogoutDialog(kit, std::move(logout)));
}

} // namespace zanth
