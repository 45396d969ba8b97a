#include "messenger_sync_mixin.h"

#include "matrix_api_ext.h"
#include "matrix_exception_ext.h"
#include "matrix_paths.h"

#include "zanth_common/services/crash_reports/crash_reporter.h"
#include "zanth_common/services/network/load_result_mixin.h"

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

QCoro::Task<LoadResult<SyncReply>> MessengerSyncMixin::fetchSync(std::optional<QString> filter,
                                                                 bool forceFull,
                                                                 std::optional<QString> lastSyncId) {
    const QString failure = QStringLiteral("Не удалось получить дельту синхронизации");
    MatrixApiExt* client = m_syncClient ? m_syncClient() : nullptr;
    if (!client) {
        auto none = LoadResult<SyncReply>::failure(failure + QLatin1Char('.'));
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
    try {
        auto sending =
            client->send({"GET", QStringLiteral("_matrix/client/v3/sync"), std::move(query), std::nullopt});
        boost::json::value body = co_await std::move(sending);
        auto result = LoadResult<SyncReply>::success(SyncReply::read(std::move(body)));
        result.relatedId = lastSyncId;
        co_return result;
    } catch (...) {
        thrown = std::current_exception();
    }
    auto failed = LoadResult<SyncReply>::failure(failure + QStringLiteral(". ") + failureText(thrown));
    failed.relatedId = lastSyncId;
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
