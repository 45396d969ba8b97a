#pragma once

#include "http_transport.h"
#include "http_types.h"
#include "zanth_common/models/app_exceptions.h"
#include "zanth_common/models/load_result.h"
#include "zanth_common/services/crash_reports/crash_reporter.h"
#include "zanth_common/services/network/user_errors.h"

#include <QCoroFuture>
#include <QCoroTask>
#include <QtConcurrent/QtConcurrentRun>
#include <QElapsedTimer>
#include <QLoggingCategory>

#include <functional>
#include <memory>

Q_DECLARE_LOGGING_CATEGORY(lcLoad)

namespace zanth {

// The retry the server-maintenance event offers; set by the app runner in the
// main flavour (a reload of the remote configuration), empty in the other.
ConnectionRetry& serverUpdateRetryAction();

// The text that follows a failure text for a transport failure; posts the
// application-wide events some statuses call for.
QString fetchExceptionDetails(const HttpFailure& failure, bool doLogoutOn401 = true,
                              bool fromKeyCloak = false);

QString capitalizeFirstLetter(const QString& text);

// "Нет соединения с интернетом…": the details of a failure whose connection did not work out.
QString noConnectionText();

namespace detail {

inline std::optional<QString> requestIdOf(const HttpRequest& request) {
    return headers::find(request.headers, QStringLiteral("x-request-id"));
}

inline QString codedErrorTexts(const UserErrors& userErrors, const QList<BaseResponseError>& errors,
                               const QString& failureText) {
    if (auto texts = userErrors.fetchErrorMessagesByErrorCode(errors))
        return *texts;
    return failureText;
}

template <typename Result>
Result failedResult(const QString& failureText, const std::exception_ptr& thrown,
                    std::optional<QString> requestId, bool logThrown) {
    try {
        std::rethrow_exception(thrown);
    } catch (const HttpClientException& e) {
        if (logThrown)
            qCDebug(lcLoad).noquote() << e.failure().toString();
        const QString details = fetchExceptionDetails(e.failure());
        return Result::failure(failureText + QLatin1Char('\n') + details, requestIdOf(e.failure().request),
                               e.failure().isSocketFailure());
    } catch (const TokenInvalidException& e) {
        CrashReporter::instance().captureException(e.toString(), {}, QStringLiteral("TokenInvalidException"));
        return Result::failure(failureText + QLatin1Char('\n') + e.toString(), std::move(requestId), false);
    } catch (const std::exception& e) {
        // A reader's or the library's own words ("\"success\" is not a bool") are English and
        // mean nothing to the user: they go to the log and the crash report, the user reads the
        // operation's text alone.
        const QString text = QString::fromUtf8(e.what());
        qCWarning(lcLoad).noquote() << failureText << text;
        CrashReporter::instance().captureException(text);
        return Result::failure(failureText, std::move(requestId), false);
    } catch (...) {
        qCWarning(lcLoad).noquote() << failureText << "unknown error";
        CrashReporter::instance().captureException(QStringLiteral("unknown error"));
        return Result::failure(failureText, std::move(requestId), false);
    }
}

// What a reply's body reads as: the reader's value, or why there is none.
template <typename R>
struct ReadBody {
    std::optional<R> parsed;
    const char* notAnEnvelope = nullptr; // why the body is no envelope at all
    std::exception_ptr thrown;           // the reader's own failure
};

// Runs on a worker for a long body, so reads nothing but the reply and its own arguments.
template <typename R>
ReadBody<R> readBody(const std::function<R(const boost::json::value*)>& fromJson, const HttpReply& reply) {
    ReadBody<R> read;
    try {
        const boost::json::value empty = boost::json::object();
        const boost::json::value* body = reply.json ? &*reply.json : &empty;
        // A body that is not JSON (a maintenance page) is no envelope at all; JSON sent under
        // another content type still is one. Only "no content" stands for an empty envelope: a
        // 200 without a body is a reply cut off or a proxy's, and would read as success without
        // data.
        std::optional<boost::json::value> untyped;
        if (!reply.json && reply.rawBody.isEmpty() && reply.statusCode != 204) {
            read.notAnEnvelope = "пустой ответ";
            return read;
        }
        if (!reply.json && !reply.rawBody.isEmpty()) {
            untyped = json::parse(reply.rawBody);
            if (!untyped) {
                read.notAnEnvelope = "ответ не JSON";
                return read;
            }
            body = &*untyped;
        }
        // An envelope is an object; a list or a plain value would only fail in the reader, in
        // its own words.
        if (!body->is_object()) {
            read.notAnEnvelope = "ответ не объект JSON";
            return read;
        }
        read.parsed.emplace(fromJson(body));
    } catch (...) {
        read.thrown = std::current_exception();
    }
    return read;
}

// What a read reply comes to. Apart from the coroutine, so that what it needs only here lives on
// the stack, not in the coroutine's frame.
template <typename Result, typename R>
Result resultOf(const UserErrors& userErrors, const QString& failureText, ReadBody<R> read,
                const std::function<Result(const R&)>& onSuccess, const QString& operationName,
                const std::function<std::optional<bool>(const R&)>& successCondition,
                const std::optional<QString>& requestId, const QElapsedTimer& timer) {
    if (read.thrown)
        std::rethrow_exception(read.thrown);
    if (read.notAnEnvelope) {
        qCDebug(lcLoad).noquote()
            << QStringLiteral("<<< Операция \"%1\": %2").arg(operationName, QString::fromUtf8(read.notAnEnvelope));
        return Result::failure(failureText, requestId, false);
    }
    const R& parsed = *read.parsed;
    qCDebug(lcLoad).noquote() << QStringLiteral("<<< Операция \"%1\" выполнена за %2 мс")
                                     .arg(capitalizeFirstLetter(operationName))
                                     .arg(timer.elapsed());
    std::optional<bool> decision;
    if (successCondition)
        decision = successCondition(parsed);
    if (decision.value_or(parsed.success))
        return onSuccess(parsed).copyWith(requestId);
    return Result::failure(codedErrorTexts(userErrors, parsed.errors, failureText), requestId, false);
}

// The body read on a worker: the reader's value comes back, by pointer (a future gives its result
// as a copy), and the reply, its JSON tree too, is freed there.
template <typename R>
QFuture<std::shared_ptr<ReadBody<R>>> readOnWorker(std::function<R(const boost::json::value*)> fromJson,
                                                   HttpReply reply) {
    return QtConcurrent::run([fromJson = std::move(fromJson), reply = std::move(reply)]() mutable {
        const HttpReply held = std::move(reply);
        return std::make_shared<ReadBody<R>>(readBody<R>(fromJson, held));
    });
}

template <typename Result, typename R>
QCoro::Task<Result>
run(const UserErrors& userErrors, QString failureText, std::function<R(const boost::json::value*)> fromJson,
    std::function<QCoro::Task<HttpReply>()> request, std::function<Result(const R&)> onSuccess,
    QString operationName, std::function<std::optional<bool>(const R&)> successCondition, bool logThrown) {
    std::optional<QString> requestId;
    std::exception_ptr thrown;
    qCDebug(lcLoad).noquote() << QStringLiteral(">>> Выполняется операция \"%1\"").arg(operationName);
    try {
        QElapsedTimer timer;
        timer.start();
        auto sending = request();
        HttpReply reply = co_await std::move(sending);
        requestId = requestIdOf(reply.request);
        if (reply.rawBody.size() >= http_limits::kReadOnWorkerBytes) {
            // A long list's reply: read off the UI thread, which only takes what it came to.
            auto reading = readOnWorker<R>(fromJson, std::move(reply));
            const std::shared_ptr<ReadBody<R>> read = co_await std::move(reading);
            co_return resultOf<Result, R>(userErrors, failureText, std::move(*read), onSuccess, operationName,
                                          successCondition, requestId, timer);
        }
        co_return resultOf<Result, R>(userErrors, failureText, readBody<R>(fromJson, reply), onSuccess,
                                      operationName, successCondition, requestId, timer);
    } catch (...) {
        thrown = std::current_exception();
    }
    co_return failedResult<Result>(failureText, thrown, requestId, logThrown);
}

} // namespace detail

// Runs one request and always ends in a load result; never throws. A refused reply's error codes
// take their texts from userErrors, which must outlive the task.
template <typename T, typename R>
QCoro::Task<LoadResult<T>> loadResult(const UserErrors& userErrors, QString failureText,
                                      std::function<R(const boost::json::value*)> fromJson,
                                      std::function<QCoro::Task<HttpReply>()> request,
                                      std::function<LoadResult<T>(const R&)> onSuccess, QString operationName,
                                      std::function<std::optional<bool>(const R&)> successCondition = {}) {
    return detail::run<LoadResult<T>, R>(userErrors, std::move(failureText), std::move(fromJson),
                                         std::move(request), std::move(onSuccess), std::move(operationName),
                                         std::move(successCondition), true);
}

template <typename T, typename R>
QCoro::Task<ListLoadResult<T>> loadListResult(
    const UserErrors& userErrors, QString failureText, std::function<R(const boost::json::value*)> fromJson,
    std::function<QCoro::Task<HttpReply>()> request, std::function<ListLoadResult<T>(const R&)> onSuccess,
    QString operationName, std::function<std::optional<bool>(const R&)> successCondition = {}) {
    return detail::run<ListLoadResult<T>, R>(userErrors, std::move(failureText), std::move(fromJson),
                                             std::move(request), std::move(onSuccess),
                                             std::move(operationName), std::move(successCondition), false);
}

} // namespace zanth
