#pragma once

#include "zanth_common/models/app_exceptions.h"
#include "zanth_common/services/event_bus.h"
#include "zanth_common/utils/timers.h"

#include <QObject>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace zanth {

struct NotificationPayload;

// The one listener of the application's events: each becomes a page, a message, a lock or a
// logout. Collaborators come as hooks; an empty one does nothing (a subsystem not built yet).
class AppMessageRenderer : public QObject {
    Q_OBJECT
public:
    static inline const QString kUnexpectedText = QStringLiteral("Произошла непредвиденная ошибка");
    static constexpr char32_t kUnexpectedIcon = 59754;
    static inline const QString kTokenExpiredText =
        QStringLiteral("Ваш авторизационный токен устарел. Выполните авторизацию заново.");
    static inline const QString kNoConnectRoute = QStringLiteral("no_connect");
    static constexpr std::chrono::milliseconds kTapReplayDelay{500};

    struct Hooks {
        std::function<bool()> isPinStored;
        // The unlock of this run.
        std::function<bool()> isUnlocked;
        std::function<void()> clearUnlocked;
        std::function<bool()> storesInitialized;
        std::function<void(bool disposeStores, const QString& message)> logoutAndMessage;
        std::function<void()> incorrectApiVersion;
        std::function<void()> doRedirect;
        // The root navigator's last route name, none when it holds none.
        std::function<std::optional<QString>()> lastRootRouteName;
        std::function<void(const QString& name, const QVariant& extra)> pushRoot;
        std::function<void(const QString& name, const QVariant& extra)> replaceRoot;
        std::function<void(ConnectionRetry retry)> addConnectionRetry;
        // No icon when icon is none; action for a snack bar that offers one.
        std::function<void(const QString& text, std::optional<char32_t> icon, std::function<void()> action)>
            showSnackBar;
        std::function<void(const StorageFileException&)> showStorageFileDialog;
        // Opens what a tapped notification points to.
        std::function<void(const NotificationPayload&)> openTap;
        std::function<void(const QString& error)> report;
    };

    explicit AppMessageRenderer(Hooks hooks, EventBus& bus = EventBus::instance(), QObject* parent = nullptr);

    // The tap that waits for the unlock, if any.
    std::shared_ptr<const NotificationPayload> pendingTap() const { return m_pendingTap; }
    // Keeps a tap to open after the unlock, or drops it (null).
    void setPendingTap(std::shared_ptr<const NotificationPayload> tap) { m_pendingTap = std::move(tap); }
    // After an unlock: a kept tap is posted again 500 ms later (read when the timer fires).
    void replayPendingTapLater();

private:
    template <typename E> void listen(EventBus& bus, void (AppMessageRenderer::*handler)(const E&));
    void failed(const QString& error);

    void unauthorized(const UnauthorizedException&);
    void incorrectApiVersion(const IncorrectApiVersionException&);
    void tooMuchRetries(const TooMuchRetriesException& event);
    void appException(const AppException& event);
    void logStatAppException(const LogStatAppException& event);
    void tapped(const FcmTapEvent& event);
    void secure(const SecureAppEvent&);
    void noConnection(const WithCallbackException& event);
    void noInternet(const NoInternetConnectionException& event);
    void noConfigs(const NoConfigsLoadedException& event);
    void serverUpdate(const ServerUpdateInProgressException& event);
    void storageFile(const StorageFileException& event);
    void showAppException(const AppException& event, std::function<void()> action);

    Hooks m_hooks;
    std::vector<Subscription> m_subscriptions;
    std::shared_ptr<const NotificationPayload> m_pendingTap;
    TimerPtr m_replay;
};

} // namespace zanth
