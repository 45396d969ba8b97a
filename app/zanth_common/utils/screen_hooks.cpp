/*
 * Runs dialogs and notification cancelling through callbacks held in one shared ScreenHooks
 * object. The coroutines copy the hooks they need before waiting, so the shared object may change
 * meanwhile.
 */
#include "screen_hooks.h"

namespace zanth::helpers {

// Callers get the one instance by reference and set hooks by assigning to its members.
ScreenHooks& screenHooks() {
    static ScreenHooks hooks;
    return hooks;
}

AlertDialogRequest underConstructionDialog() {
    AlertDialogRequest request;
    request.title = QStringLiteral("Раздел в разработке");
    request.text = QStringLiteral("Мы сообщим, когда здесь появится что-то интересное");
    request.confirmText = QStringLiteral("Хорошо");
    request.level = AlertLevel::error;
    request.format = AlertFormat::singleButton;
    return request;
}

QCoro::Task<void> showUnderConstruction() {
    // A copy: a hook replaced while the dialog is open must not be destroyed under it.
    const auto show = screenHooks().showAlertDialog;
    if (!show)
        co_return;
    auto shown = show(underConstructionDialog());
    co_await std::move(shown);
}

QCoro::Task<void> cancelLocalPushNotificationById(int id) {
    // Both hooks come from the same copy, so replacing them during the listing does not affect the
    // cancelling that follows.
    const ScreenHooks hooks = screenHooks();
    if (!hooks.activeNotificationIds || !hooks.cancelNotification)
        co_return;
    auto listing = hooks.activeNotificationIds();
    const QList<int> shown = co_await std::move(listing);
    if (!shown.contains(id))
        co_return;
    auto cancelling = hooks.cancelNotification(id);
    co_await std::move(cancelling);
}

} // namespace zanth::helpers
