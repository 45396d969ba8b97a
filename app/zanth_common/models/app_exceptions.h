#pragma once

#include "zanth_common/utils/async/lifetime.h"

#include <QObject>
#include <QPointer>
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

// Whose failure a retry repeats: a run of a store (its lifetime's guard) or an object. The retry
// dies with it, so a page that is gone never has its action run.
class RetryOwner {
public:
    RetryOwner(Lifetime::Guard run) : m_run(std::move(run)), m_byRun(true) {}
    RetryOwner(const QObject* object) : m_object(const_cast<QObject*>(object)) {}
    template <typename T>
    RetryOwner(const QPointer<T>& object) : RetryOwner(static_cast<const QObject*>(object.data())) {}

    bool alive() const { return m_byRun ? m_run.alive() : !m_object.isNull(); }

private:
    Lifetime::Guard m_run;
    QPointer<QObject> m_object;
    bool m_byRun = false;
};

// The action to run again once the connection is back. It never runs after its owner is gone;
// there is no way to make one without an owner.
class ConnectionRetry {
public:
    ConnectionRetry() = default;
    ConnectionRetry(RetryOwner owner, std::function<void()> run)
        : m_owner(std::move(owner)), m_run(std::move(run)) {}

    // Holds an action at all (alive or not).
    explicit operator bool() const { return bool(m_run); }
    bool alive() const { return m_run && m_owner && m_owner->alive(); }
    // Runs the action while its owner lives; false when it did not run.
    bool operator()() const {
        if (!alive())
            return false;
        // Copied: the action may post a new failure that replaces this very retry.
        const std::function<void()> run = m_run;
        run();
        return true;
    }

private:
    std::optional<RetryOwner> m_owner;
    std::function<void()> m_run;
};

struct WithCallbackException {
    ConnectionRetry callback;
    QString title;
    QString message;
    QString buttonText;
};

struct NoInternetConnectionException : WithCallbackException {
    static NoInternetConnectionException make(RetryOwner owner, std::function<void()> retry) {
        return {{ConnectionRetry(std::move(owner), std::move(retry)), QStringLiteral("Нет соединения с интернетом"),
                 QStringLiteral("Проверьте подключение к сети и нажмите «Обновить»"),
                 QStringLiteral("Обновить")}};
    }
    static NoInternetConnectionException make(ConnectionRetry retry) {
        NoInternetConnectionException event = make(nullptr, {});
        event.callback = std::move(retry);
        return event;
    }
};

struct NoConfigsLoadedException : WithCallbackException {};

struct ServerUpdateInProgressException : WithCallbackException {
    static ServerUpdateInProgressException make(ConnectionRetry retry) {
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
