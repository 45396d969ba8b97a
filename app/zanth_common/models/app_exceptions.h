#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace zanth {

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

} // namespace zanth
