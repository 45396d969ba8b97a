/*
 * Wraps the alert's handlers so that each first closes the dialog with true or false and then runs
 * the caller's own handler, and waits for that answer; a dialog closed without a value reads as
 * false.
 */
#include "form_alert.h"

#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/ui/kit/zanth_overlay_host.h"

#include <QPointer>

#include <memory>

namespace zanth::claims {

QCoro::Task<bool> showFormAlert(KitContext& kit, ZanthModals& modals, ZanthAlertDialog::Settings settings,
                                QString objectName) {
    KitContext* k = &kit;
    // Shared and still empty here, because the handlers go into the settings before the dialog
    // exists. It is filled right after construction, and becomes null if the dialog is deleted.
    auto shown = std::make_shared<QPointer<QWidget>>();
    auto pop = [k, shown](bool result, std::function<void()> then) {
        return [k, shown, result, then = std::move(then)] {
            if (*shown)
                modalPop(*k, *shown, QVariant(result));
            if (then)
                then();
        };
    };
    settings.onConfirm = pop(true, std::move(settings.onConfirm));
    if (settings.format == AlertFormat::doubleButton)
        settings.onCancel = pop(false, std::move(settings.onCancel));
    if (settings.showCloseButton)
        settings.onClose = pop(false, std::move(settings.onClose));
    auto* content = new ZanthAlertDialog(kit, std::move(settings));
    content->setObjectName(objectName);
    *shown = content;
    QPointer<ZanthModals> guard(&modals);
    auto showing = modals.showDialog(content);
    const QVariant answer = co_await std::move(showing);
    co_return answer.toBool();
}

} // namespace zanth::claims
