#pragma once

#include <QCoroTask>
#include <QString>

#include <chrono>

#include <functional>
#include <utility>
#include <vector>

namespace zanth {

class Settings;

// The steps of a logout that belong to other subsystems (messenger, notifications, marketing,
// the app-wide stores, the router). The composition root registers the host's defaults; the
// subsystems fill in their steps on that object. An empty step does nothing (an awaited one
// completes at once).
struct LogoutSteps {
    // Started, not awaited.
    std::function<void()> clearMessengerCache;
    // What the session left in the program's cache folder (attachments viewed, photos taken),
    // which the next user of the computer must not find; started, not awaited.
    std::function<void()> clearUserFiles;
    // Forgets a tapped notification waiting to be opened and the opened-from-notification flag.
    std::function<void()> forgetNotificationTap;
    // Awaited, only when a push token is stored.
    std::function<QCoro::Task<void>()> deletePushToken;
    // Started, not awaited.
    std::function<void()> marketingLogout;
    // The stores that initialise on demand; started, not awaited.
    std::function<void()> disposeInitializedStates;
    // The homeserver logout of every session; awaited, only when the stores are disposed.
    std::function<QCoro::Task<void>()> messengerLogout;
    // The other app-wide stores; started, not awaited; ends with otherStatesInitialized false.
    std::function<void()> disposeStates;
    // The features' stores that end in disposeStates' group, each under its store's name. Kept
    // apart from disposeStates, which the start-up sets after the modules have added their steps.
    std::vector<std::pair<QString, std::function<QCoro::Task<void>()>>> disposeStoreEnds;
    // Empties the route stack the workspace's navigator observer keeps.
    std::function<void()> clearRouteStack;
    // The router re-evaluates its redirects: with no user and no PIN, the user lands on sign-in.
    std::function<void()> requestSignIn;
    // Unregisters the messenger's API client wrapper, so the next sign-in builds a new one.
    std::function<void()> unregisterMessengerApi;
    // Re-initialises the sign-in store.
    std::function<void()> initializeLoginState;
    // Opens a named route; logoutAndMessage opens "login_page" with it.
    std::function<void(const QString& routeName)> openRoute;

    // This host: no push client (deleting a push token fails), a marketing logout that
    // completes at once, the session's files removed from the attachments folder, and disposing
    // the app-wide stores only marks them uninitialised in the given settings, which must
    // outlive the steps.
    static LogoutSteps hostDefaults(Settings& settings);
};

// The longest the homeserver logout is waited for; the tokens go afterwards in any case.
inline constexpr std::chrono::seconds kMessengerLogoutTimeout{10};

// True while a logout runs; another one started meanwhile does nothing.
bool isLogoutRunning();

// Ends the session on this device and returns at once: reports the logout, clears the user's
// data (the tokens last, once the awaited steps have completed, whatever they answered) and
// sends the user to sign-in. The settings must outlive the logout.
void logout(Settings& settings, LogoutSteps steps, bool disposeStores, bool isUserAction = false);

// The same; the task ends after the tokens are cleared.
QCoro::Task<void> runLogout(Settings& settings, LogoutSteps steps, bool disposeStores,
                            bool isUserAction = false);

// The root screen's logout on an application event: logout(disposeStores), "login_page", and
// when the message is not empty, 300 ms later, a shown AppException with the message. The task
// ends after the message was posted.
inline constexpr std::chrono::milliseconds kLogoutMessageDelay{300};
QCoro::Task<void> logoutAndMessage(Settings& settings, LogoutSteps steps, bool disposeStores,
                                   QString message);

} // namespace zanth
