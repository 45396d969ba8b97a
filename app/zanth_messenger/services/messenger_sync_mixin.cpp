#include "messenger_sync_mixin.h"

#include "matrix_api_ext.h"
#include "matrix_exception_ext.h"
#include "matrix_paths.h"

#include "zanth_common/services/crash_reports/crash_reporter.h"
#include "zanth_common/services/network/load_result_mixin.h"

#include <QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cstdint>
#include <memory>

namespace zanth {

namespace {

// The failure's own text, as the sync's error texts carry it.
QString failureText(const std::exception_ptr& thrown) {
    try {
        std::rethrow_exception(thrown);
    } catch (const HttpClientException& e) {
        return fetchExceptionDetails(e.failure());
    } catch (const MatrixException& e) {
        return fetchMatrixErrorDescriprion(e);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

} // namespace

MessengerSyncMixin::MessengerSyncMixin(SyncClientProvider client) : m_syncClient(std::move(client)) {}

namespace {

// What the worker makes of the reply's bytes: the reply, or why it cannot be read.
struct ReadReply {
    std::optional<SyncReply> reply;
    QString error;
};

// Behind a pointer: the awaited future hands out a copy of its result, and a copy of the reply's
// document would cost the UI thread what the worker saved it.
std::shared_ptr<ReadReply> readOnWorker(QByteArray bytes, bool sections) {
    auto read = std::make_shared<ReadReply>();
    try {
        if (sections)
            read->reply = SyncReply::stream(std::move(bytes));
        else
            read->reply = SyncReply::parse(std::string_view(bytes.constData(), std::size_t(bytes.size())));
    } catch (const std::exception& e) {
        read->error = QString::fromUtf8(e.what());
    }
    return read;
}

// The server's own wait of a refusal for too many requests.
std::optional<std::chrono::milliseconds> retryAfterOf(const std::exception_ptr& thrown) {
    try {
        std::rethrow_exception(thrown);
    } catch (const MatrixException& e) {
        if (e.errcode() != QLatin1String("M_LIMIT_EXCEEDED"))
            return std::nullopt;
        const boost::json::value* wait = e.raw().if_contains("retry_after_ms");
        if (wait && wait->is_int64() && wait->get_int64() >= 0)
            return std::chrono::milliseconds(wait->get_int64());
        if (wait && wait->is_uint64())
            return std::chrono::milliseconds(std::int64_t(std::min<std::uint64_t>(wait->get_uint64(), INT64_MAX)));
    } catch (...) {
    }
    return std::nullopt;
}

} // namespace

QCoro::Task<SyncLoadResult> MessengerSyncMixin::fetchSync(std::optional<QString> filter, bool forceFull,
                                                          std::optional<QString> lastSyncId) {
    return requestSync(std::move(filter), forceFull, std::move(lastSyncId), false);
}

QCoro::Task<SyncLoadResult> MessengerSyncMixin::fetchSyncSections(std::optional<QString> filter, bool forceFull,
                                                                  std::optional<QString> lastSyncId) {
    return requestSync(std::move(filter), forceFull, std::move(lastSyncId), true);
}

QCoro::Task<SyncLoadResult> MessengerSyncMixin::requestSync(std::optional<QString> filter, bool forceFull,
                                                            std::optional<QString> lastSyncId, bool sections) {
    const QString failure = QStringLiteral("Не удалось получить дельту синхронизации");
    MatrixApiExt* client = m_syncClient ? m_syncClient() : nullptr;
    if (!client) {
        SyncLoadResult none = LoadResult<SyncReply>::failure(failure + QLatin1Char('.'));
        none.relatedId = lastSyncId;
        co_return none;
    }
    const bool fullState = forceFull || !lastSyncId;
    QueryParameters query;
    if (filter)
        query.append({QStringLiteral("filter"), *filter});
    if (!forceFull && lastSyncId)
        query.append({QStringLiteral("since"), *lastSyncId});
    query.append(
        {QStringLiteral("full_state"), fullState ? QStringLiteral("true") : QStringLiteral("false")});
    std::exception_ptr thrown;
    QString unreadable;
    try {
        MatrixApiExt::Call call{"GET", QStringLiteral("_matrix/client/v3/sync"), std::move(query), std::nullopt};
        call.keepReplyBytes = true;
        auto sending = client->sendForBytes(std::move(call));
        QByteArray bytes = co_await std::move(sending);
        // A cold sync's reply runs to tens of megabytes: its JSON is read on a worker, and the
        // bytes go with it, freed there (read by sections, they go as the sections are taken).
        auto reading = QtConcurrent::run(readOnWorker, std::move(bytes), sections);
        const std::shared_ptr<ReadReply> read = co_await std::move(reading);
        if (read->reply) {
            SyncLoadResult result = LoadResult<SyncReply>::success(std::move(*read->reply));
            result.relatedId = lastSyncId;
            co_return result;
        }
        unreadable = read->error;
    } catch (...) {
        thrown = std::current_exception();
    }
    SyncLoadResult failed = LoadResult<SyncReply>::failure(
        failure + QStringLiteral(". ") + (thrown ? failureText(thrown) : unreadable));
    failed.relatedId = lastSyncId;
    if (thrown)
        failed.retryAfter = retryAfterOf(thrown);
    co_return failed;
}

QCoro::Task<LoadResult<QString>> MessengerSyncMixin::defineFilter(QString userId,
                                                                  boost::json::object filter) {
    const QString failure = QStringLiteral("Не удалось сохранить фильтр");
    MatrixApiExt* client = m_syncClient ? m_syncClient() : nullptr;
    if (!client)
        co_return LoadResult<QString>::failure(failure + QLatin1Char('.'));
    std::exception_ptr thrown;
    try {
        auto sending = client->sendForObject(
            {"POST",
             QStringLiteral("_matrix/client/v3/user/") + pathSegment(userId) + QStringLiteral("/filter"),
             {},
             std::move(filter)});
        const boost::json::object reply = co_await std::move(sending);
        const boost::json::value* id = reply.if_contains("filter_id");
        if (!id || !id->is_string())
            throw std::runtime_error("the filter reply has no filter_id");
        co_return LoadResult<QString>::success(
            QString::fromUtf8(id->get_string().data(), static_cast<qsizetype>(id->get_string().size())));
    } catch (...) {
        thrown = std::current_exception();
    }
    const QString text = failureText(thrown);
    CrashReporter::instance().captureException(text);
    co_return LoadResult<QString>::failure(failure + QStringLiteral(". ") + text);
}

} // namespace zanth
