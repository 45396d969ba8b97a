#pragma once

// What the test notification server and the tests that drive it agree on.
namespace notificationhost {

// Set for the program the host runs.
inline constexpr const char* environmentVariable = "LUMO_NOTIFICATION_HOST";
inline constexpr const char* service = "org.freedesktop.Notifications";
inline constexpr const char* controlPath = "/NotificationHost";
inline constexpr const char* controlInterface = "org.lumo.TestNotificationHost";

// Control methods:
//   Reset()                         forget the calls, answer normally, no capabilities
//   SetCapabilities(as)
//   SetMode(s)                      "answer", "error" (Notify fails) or "silent" (Notify never answered)
//   NotifyCount() -> i
//   NotifyCall(i) -> a{sv}          the keys below
//   Closed() -> au                  the ids CloseNotification was called with
//   EmitActionInvoked(u, s), EmitActivationToken(u, s), EmitClosed(u, u), EmitReplied(u, s)
//   Release(), Acquire()            give the service name up and take it back
inline constexpr const char* keyAppName = "app_name";
inline constexpr const char* keyReplacesId = "replaces_id";
inline constexpr const char* keySummary = "summary";
inline constexpr const char* keyBody = "body";
inline constexpr const char* keyActions = "actions";
inline constexpr const char* keyDesktopEntry = "desktop-entry";
// The id the call was answered with (0 when it was not).
inline constexpr const char* keyId = "id";

} // namespace notificationhost
