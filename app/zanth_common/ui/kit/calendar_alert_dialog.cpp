/*
 * Shows a one-button warning through the given modals and finishes once the dialog's own task has
 * finished.
 */
#include "calendar_alert_dialog.h"

#include "zanth_modals.h"

namespace zanth {

QCoro::Task<void> CalendarAlertDialog::showTooLateWarning(ZanthModals& modals) {
    ZanthAlertDialog::Settings dialog;
    dialog.title = QString::fromUtf8(kTooLateTitle);
    dialog.description = QStringLiteral("У вас могут быть встречи, которые начинаются раньше установленного "
                                        "напоминания. О них уже не успеем напомнить, проверьте их в Календаре");
    dialog.confirmText = QStringLiteral("Понятно");
    dialog.level = AlertLevel::attention;
    dialog.format = AlertFormat::singleButton;
    auto showing = modals.showAlertDialog(std::move(dialog));
    // Awaited for its timing alone: a single button leaves nothing to choose, so the result is
    // dropped.
    const QVariant closed = co_await std::move(showing);
    Q_UNUSED(closed);
}

} // namespace zanth
