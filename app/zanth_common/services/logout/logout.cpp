/*
 * Ends a session in a fixed order: the subsystems' steps and the user's data first, then the move
 * to sign-in, then the wait for the network steps, and the tokens at the very end. The network
 * steps start early and run side by side, each under its own time limit. A process-wide flag, held
 * for the life of the coroutine, lets one logout run at a time. Failures are reported to the log
 * and the crash reporter instead of reaching the caller.
 */
#include "logout.h"

#include "zanth_common/models/app_exceptions.h"
#include "zanth_common/services/crash_reports/crash_reporter.h"
#include "zanth_common/services/event_bus.h"
#include "zanth_common/services/files/download_attachment.h"
#include "zanth_common/services/version/private_folder.h"
#include "zanth_common/services/settings/settings.h"
#include "zanth_common/utils/completer.h"
#include "zanth_common/utils/timers.h"

#include <QLoggingCategory>

#include <exception>
#include <memory>
#include <stdexcept>
#include <vector>

Q_LOGGING_CATEGORY(lcLogout, "lumo.logout")

namespace zanth {

namespace {

// Rethrowing is the way to get at the type and text behind an exception_ptr. The pointer must not
// be null.
QString textOf(const std::exception_ptr& thrown) {
    try {
        std::rethrow_exception(thrown);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

void report(const QString& what, const std::exception_ptr& thrown) {
    const QString text = what + QStringLiteral(": ") + textOf(thrown);
    qCWarning(lcLogout).noquote() << text;
    CrashReporter::instance().captureException(text);
}

// Steps are optional; calling an empty std::function would throw bad_function_call.
void run(const std::function<void()>& step) {
    if (step)
        step();
}

bool& logoutRunning() {
    static bool running = false;
    return running;
}

// Clears the running flag however the logout's coroutine ends.
struct RunningLogout {
    // Made only after the check in runLogout, so a refused second logout never clears the flag of
    // the one still running.
    RunningLogout() { logoutRunning() = true; }
    ~RunningLogout() { logoutRunning() = false; }
    RunningLogout(const RunningLogout&) = delete;
    RunningLogout& operator=(const RunningLogout&) = delete;
};

// Keeps the task's exception for withTimeout to rethrow, and completes in both cases: an exception
// that escaped here would leave the waiter idle until the limit.
QCoro::Task<void> completeWhenDone(QCoro::Task<void> task, std::shared_ptr<Completer> done,
                                   std::shared_ptr<std::exception_ptr> error) {
    try {
        co_await std::move(task);
    } catch (...) {
        *error = std::current_exception();
    }
    done->complete();
}

// A step that never answers must not keep the tokens: after the limit it counts as failed.
QCoro::Task<void> withTimeout(QCoro::Task<void> task, std::chrono::milliseconds limit) {
    // Both are shared because the task may still be running, and will write to them, after the
    // limit has ended withTimeout.
    auto done = std::make_shared<Completer>();
    auto error = std::make_shared<std::exception_ptr>();
    auto running = completeWhenDone(std::move(task), done, error);
    bool timedOut = false;
    TimerPtr timer = timers::singleShot(limit, [done, &timedOut] {
        // Set only when the task has not completed yet, so an answer that came before the timer is
        // not taken for a late one.
        timedOut = !done->isCompleted();
        done->complete();
    });
    auto waiting = done->wait();
    co_await waiting;
    if (timedOut)
        throw std::runtime_error("no answer in time");
    if (*error)
        std::rethrow_exception(*error);
}

// The co_return after the throw is never reached, but it makes this a coroutine: the exception is
// stored in the task and surfaces when awaited, not at the call.
QCoro::Task<void> noPushClient() {
    throw std::runtime_error("no push client is initialised");
    co_return;
}

} // namespace

// Steps not set here stay empty and are skipped.
LogoutSteps LogoutSteps::hostDefaults(Settings& settings) {
    LogoutSteps steps;
    steps.deletePushToken = &noPushClient;
    steps.clearUserFiles = [] { private_folder::removeRegularFiles(attachmentsFolder()); };
    steps.disposeStates = [&settings] { settings.setOtherStatesInitialized(false); };
    return steps;
}

// A QCoro task starts at the call and survives its handle. Everything before the first co_await,
// the request for sign-in included, has therefore run when this returns.
void logout(Settings& settings, LogoutSteps steps, bool disposeStores, bool isUserAction) {
    // Not awaited: the task runs on by itself and ends with the final step.
    auto running = runLogout(settings, std::move(steps), disposeStores, isUserAction);
}

bool isLogoutRunning() {
    return logoutRunning();
}

QCoro::Task<void> runLogout(Settings& settings, LogoutSteps steps, bool disposeStores, bool isUserAction) {
    // One at a time: a second logout while one runs would report, redirect and clear twice.
    if (logoutRunning()) {
        qCInfo(lcLogout) << "a logout is running already";
        co_return;
    }
    const RunningLogout running;
    CrashReporter::instance().captureMessage(
        QStringLiteral("---logout---") +
        (isUserAction ? QStringLiteral(" По инициативе пользователя") : QStringLiteral("Из-за 401 ошибки")));

    struct Awaited {
        QString name;
        QCoro::Task<void> task;
    };
    std::vector<Awaited> awaited;
    bool blockFailed = false;
    try {
        run(steps.clearMessengerCache);
        run(steps.clearUserFiles);
        run(steps.forgetNotificationTap);
        // The push token is looked up before clearUserData below runs.
        if (!settings.pushToken().isEmpty() && steps.deletePushToken) {
            try {
                awaited.push_back({QStringLiteral("push token deletion"),
                                   withTimeout(steps.deletePushToken(), kMessengerLogoutTimeout)});
            } catch (...) {
                // Catches a step that throws at the call itself, before it has returned a task.
                // Caught here, it does not fail the whole block; a failure inside the task is
                // reported in the loop further down.
                report(QStringLiteral("push token deletion"), std::current_exception());
            }
        }
        run(steps.marketingLogout);
        settings.clearUserData(false);
        run(steps.disposeInitializedStates);
        // Without disposeStores the homeserver logout is not sent at all.
        if (disposeStores) {
            if (steps.messengerLogout)
                awaited.push_back({QStringLiteral("homeserver logout"),
                                   withTimeout(steps.messengerLogout(), kMessengerLogoutTimeout)});
            run(steps.disposeStates);
        }
    } catch (...) {
        blockFailed = true;
        report(QStringLiteral("logout"), std::current_exception());
        settings.clearUserData(true);
    }

    // Whatever happened above, the user goes to sign-in now.
    try {
        run(steps.clearRouteStack);
        run(steps.requestSignIn);
    } catch (...) {
        report(QStringLiteral("logout navigation"), std::current_exception());
    }
    // After a failed block the started tasks are not awaited and the final step is left out.
    if (blockFailed)
        co_return;

    // The homeserver logout is sent while the tokens are still stored; the tokens go after
    // every awaited step, whatever each one answered, so none outlives the session here.
    for (Awaited& step : awaited) {
        try {
            auto task = std::move(step.task);
            co_await std::move(task);
        } catch (...) {
            report(step.name, std::current_exception());
        }
    }
    try {
        settings.setAccessToken({});
        settings.setRefreshToken({});
        run(steps.unregisterMessengerApi);
        run(steps.initializeLoginState);
    } catch (...) {
        report(QStringLiteral("logout final step"), std::current_exception());
    }
}

// The steps are copied into logout because openRoute is still needed afterwards.
QCoro::Task<void> logoutAndMessage(Settings& settings, LogoutSteps steps, bool disposeStores,
                                   QString message) {
    // Checked here as well, since logout would quietly do nothing and this call would still open
    // the route and post its message.
    if (logoutRunning())
        co_return;
    logout(settings, steps, disposeStores, false);
    try {
        if (steps.openRoute)
            steps.openRoute(QStringLiteral("login_page"));
    } catch (...) {
        report(QStringLiteral("logout navigation"), std::current_exception());
    }
    if (message.isEmpty())
        co_return;
    auto pause = timers::delay(kLogoutMessageDelay);
    co_await std::move(pause);
    AppException event;
    event.message = std::move(message);
    event.show = true;
    EventBus::instance().post(event);
}

} // namespace zanth
