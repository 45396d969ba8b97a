#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>

#include <functional>

namespace zanth::helpers {

enum class AlertLevel { info, attention, error, success };
enum class AlertFormat { singleButton, doubleButton, custom };

// What a ZanthAlertDialog shows; the kit's dialog draws it.
struct AlertDialogRequest {
    QString title;
    QString text;
    QString confirmText;
    AlertLevel level = AlertLevel::info;
    AlertFormat format = AlertFormat::singleButton;
    bool operator==(const AlertDialogRequest&) const = default;
};

// The screen and the platform's notifications, which the UI and the notification plug-in set
// once they exist. Without a hook the routines below do nothing.
struct ScreenHooks {
    // Shows the dialog and completes when it closes.
    std::function<QCoro::Task<void>(AlertDialogRequest request)> showAlertDialog;
    // The ids of the local notifications shown now.
    std::function<QCoro::Task<QList<int>>()> activeNotificationIds;
    std::function<QCoro::Task<void>(int id)> cancelNotification;
};
ScreenHooks& screenHooks();

AlertDialogRequest underConstructionDialog();
// Completes when the dialog closes.
QCoro::Task<void> showUnderConstruction();
// Cancels the shown notification with the id; nothing when none has it.
QCoro::Task<void> cancelLocalPushNotificationById(int id);

} // namespace zanth::helpers
