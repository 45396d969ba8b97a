/*
 * Lets a coroutine wait on a modal dialog: one routine turns a two-button alert into a bool, the
 * other shows an error with a copyable request id and ends once it is closed. Neither shows
 * anything when there are no modals.
 */
#include "room_page_dialogs.h"

#include "zanth_common/ui/kit/copy_to_clipboard_button.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/ui/kit/zanth_overlay_host.h"

#include <QPointer>

#include <memory>

namespace zanth::messenger {

QCoro::Task<bool> askRoomPageQuestion(ZanthModals* modals, KitContext& kit, ZanthAlertDialog::Settings dialog) {
    if (!modals)
        co_return false;
    dialog.format = AlertFormat::doubleButton;
    // The callbacks are copied into the dialog before the widget exists, so they share a cell that
    // is filled right after construction.
    auto shown = std::make_shared<QPointer<QWidget>>();
    KitContext* context = &kit;
    dialog.onConfirm = [context, shown] { modalPop(*context, *shown, true); };
    dialog.onCancel = [context, shown] { modalPop(*context, *shown, false); };
    dialog.onClose = dialog.onCancel;
    auto* content = new ZanthAlertDialog(kit, dialog);
    *shown = content;
    auto showing = modals->showDialog(content);
    const QVariant answer = co_await std::move(showing);
    // Anything but a bool, such as an invalid QVariant, counts as false.
    co_return answer.typeId() == QMetaType::Bool && answer.toBool();
}

QCoro::Task<void> showRoomPageFailure(ZanthModals* modals, KitContext& kit, QString title, QString error,
                                      QString requestId) {
    if (!modals)
        co_return;
    ZanthAlertDialog::Settings dialog;
    dialog.title = title;
    dialog.level = AlertLevel::error;
    dialog.format = AlertFormat::singleButton;
    dialog.description = error;
    dialog.copyButton = new CopyToClipboardButton(kit, requestId, QStringLiteral("x-request-id"));
    dialog.confirmText = QStringLiteral("Хорошо");
    auto showing = modals->showAlertDialog(dialog);
    co_await std::move(showing);
}

} // namespace zanth::messenger
