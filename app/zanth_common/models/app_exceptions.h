#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace zanth {

struct NotificationPayload;

// The application-wide failures and events posted on the event bus.

struct AppException {
    std::optional<QString> message;
    std::optional<QString> error;
    std::optional<QString> stackTrace;
    bool show = false;

    QString toString() const { return message.value_or(QStringLiteral("Ошибка в работе приложения")); }
};

struct LogStatAppException : AppException {
    std::function<void()> action;
};

struct WithCallbackException {
    std::function<void()> callback;
    QString title;
    QString message;
    QString buttonText;
};

struct NoInternetConnectionException : WithCallbackException {
    static NoInternetConnectionException make(std::function<void()> retry) {
        return {{std::move(retry), QStringLiteral("Нет соединения с интернетом"),
                 QStringLiteral("Проверьте подключение к сети и нажмите «Обновить»"),
                 QStringLiteral("Обновить")}};
    }
};

struct NoConfigsLoadedException : WithCallbackException {};

struct ServerUpdateInProgressException : WithCallbackException {
    static ServerUpdateInProgressException make(std::function<void()> retry) {
        return {{std::move(retry), QStringLiteral("Регламентные работы"),
                 QStringLiteral(
                     "На сервере проводятся регламентные работы, пожалуйста повторите попытку позднее."),
                 QStringLiteral("Повторить")}};
    }
};

struct UnauthorizedException {
    QString message;
    QString toString() const { return QStringLiteral("Ошибка авторизации\n"); }
};

struct IncorrectApiVersionException {
    QString message;
    QString toString() const { return QStringLiteral("Incorrect API version"); }
};

// Thrown by the HTTP client, never posted.
struct TokenInvalidException : std::exception {
    QString message = QStringLiteral("Авторизационный токен устарел");
    QString toString() const { return QStringLiteral("Авторизационный токен устарел"); }
    const char* what() const noexcept override { return "Авторизационный токен устарел"; }
};

struct TooMuchRetriesException {
    QString message;
};

struct StorageFileException {
    QString title;
    std::optional<QString> message;
};

// The application events that are no failure; only their kinds exist, never a bare event.
struct AppEvent {
    virtual ~AppEvent() = 0;

protected:
    AppEvent() = default;
    AppEvent(const AppEvent&) = default;
    AppEvent& operator=(const AppEvent&) = default;
};

inline AppEvent::~AppEvent() = default;

// A tapped notification: what it points to opens, or waits until the user is signed in.
struct FcmTapEvent final : AppEvent {
    explicit FcmTapEvent(std::shared_ptr<const NotificationPayload> tapped) : payload(std::move(tapped)) {}
    std::shared_ptr<const NotificationPayload> payload;
};

// The application came back after a long absence: lock it if it is unlocked.
struct SecureAppEvent final : AppEvent {};

} // namespace zanth
