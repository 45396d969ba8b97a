#include "logs_state.h"

#include "zanth_common/models/app_exceptions.h"
#include "zanth_common/models/base_response.h"
#include "zanth_common/services/crash_reports/crash_reporter.h"
#include "zanth_common/services/event_bus.h"
#include "zanth_common/services/network/load_result_mixin.h"

#include <QCryptographicHash>
#include <QLoggingCategory>

#include <algorithm>

Q_LOGGING_CATEGORY(lcLogs, "lumo.logs")

namespace zanth {

namespace {

const QString kMasked = QStringLiteral("...");
const QString kMaskedBearer = QStringLiteral("Bearer ...");

bool isTokenEndpoint(const QString& url) {
    return url.contains(QLatin1String("openid-connect/token"));
}

QString headersText(const HeaderList& headers) {
    QStringList parts;
    for (const auto& [k, v] : headers)
        parts << k + QStringLiteral(": ") + v;
    return QLatin1Char('{') + parts.join(QStringLiteral(", ")) + QLatin1Char('}');
}

QString queryText(const QueryParameters& query) {
    QStringList parts;
    for (const auto& [k, v] : query)
        parts << k + QStringLiteral(": ") + v;
    return QLatin1Char('{') + parts.join(QStringLiteral(", ")) + QLatin1Char('}');
}

// Local date and time to the millisecond, as the reports write them.
QString reportTime(const QDateTime& time) {
    return time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}

void maskJsonKeys(boost::json::value& value, std::initializer_list<const char*> keys) {
    if (!value.is_object())
        return;
    for (const char* key : keys) {
        if (auto* v = value.get_object().if_contains(key))
            *v = "...";
    }
}

} // namespace

LogsState::LogsState(QObject* parent) : QObject(parent) {}

LogsState::~LogsState() = default;

void LogsState::initialize() {
    search(QString());
}

HttpRequest LogsState::maskRequest(const HttpRequest& request) {
    HttpRequest masked = request;
    masked.onReceiveProgress = nullptr;
    for (auto& [name, value] : masked.headers) {
        if (name.compare(QLatin1String("authorization"), Qt::CaseInsensitive) == 0)
            value = kMaskedBearer;
    }
    if (isTokenEndpoint(request.url)) {
        static const QStringList secretFields = {"password", "client_secret", "refresh_token", "auth_code"};
        if (masked.form) {
            for (auto& field : *masked.form) {
                if (secretFields.contains(field.name))
                    field.value = kMasked;
            }
        }
        if (masked.json)
            maskJsonKeys(*masked.json, {"password", "client_secret", "refresh_token", "auth_code"});
        if (masked.raw)
            masked.raw = kMasked.toUtf8();
    }
    return masked;
}

HttpReply LogsState::maskReply(const HttpReply& reply) {
    HttpReply masked = reply;
    masked.request = maskRequest(reply.request);
    if (isTokenEndpoint(reply.request.url)) {
        if (masked.json) {
            maskJsonKeys(*masked.json, {"access_token", "refresh_token"});
            masked.rawBody = QByteArray::fromStdString(boost::json::serialize(*masked.json));
        } else if (!masked.rawBody.isEmpty()) {
            masked.rawBody = kMasked.toUtf8();
        }
    }
    return masked;
}

QByteArray LogsState::signatureHash(const HttpRequest& request) {
    const QString signature = request.url + QString::fromUtf8(request.method) +
                              queryText(request.queryParameters) + request.bodyText();
    return QCryptographicHash::hash(signature.toUtf8(), QCryptographicHash::Sha256);
}

bool LogsState::isNotLoggable(const HttpRequest& request) {
    if (!request.url.contains(QLatin1String("/rest/centernotification/history/count")) || !request.json)
        return false;
    const auto* data = json::find(&*request.json, "data");
    return data && data->is_object() && !data->get_object().empty() && !data->get_object().contains("entry");
}

void LogsState::addLogRequest(const HttpRequest& request) {
    if (isNotLoggable(request))
        return;
    const HttpRequest masked = maskRequest(request);
    const QByteArray hash = signatureHash(request);
    m_transactions.insert(
        hash, CrashReporter::instance().startTransaction(
                  QString::fromUtf8(masked.method) + QStringLiteral(": ") + masked.url, masked.bodyText()));
    RequestResponseLog entry;
    entry.request = masked;
    entry.time = QDateTime::currentDateTime();
    entry.serial = request.serial;
    entry.signatureHash = hash;
    m_allLogs.append(std::move(entry));
    if (m_allLogs.size() > kMaxEntries)
        deleteLastLogs();
    Q_EMIT changed();
}

void LogsState::deleteLastLogs() {
    if (!m_allLogs.isEmpty())
        m_allLogs.removeFirst();
}

RequestResponseLog* LogsState::findEntry(const HttpRequest& request) {
    for (auto& entry : m_allLogs) {
        if (!entry.response && request.serial != 0 && entry.serial == request.serial)
            return &entry;
    }
    const QByteArray hash = signatureHash(request);
    for (auto& entry : m_allLogs) {
        if (!entry.response && entry.signatureHash == hash)
            return &entry;
    }
    return nullptr;
}

void LogsState::addLogResponse(const HttpReply& reply) {
    if (isNotLoggable(reply.request))
        return;
    const QDateTime now = QDateTime::currentDateTime();
    const HttpReply masked = maskReply(reply);
    if (auto transaction = m_transactions.take(signatureHash(reply.request))) {
        // Bodies stay on this machine: the report carries the address and the status only.
        transaction->setData(QStringLiteral("Полный URL запроса"), masked.request.url);
        transaction->setData(QStringLiteral("Query параметры запроса"),
                             queryText(masked.request.queryParameters));
        transaction->setData(QStringLiteral("Код ответа"), QString::number(masked.statusCode));
        transaction->finish();
    }
    RequestResponseLog* entry = findEntry(reply.request);
    if (!entry) {
        qCDebug(lcLogs).noquote() << "НЕ СМОГЛИ НАЙТИ ЛОГ ДЛЯ УСПЕШНОГО ЗАПРОСА\n"
                                  << QString::fromUtf8(masked.request.method) + QStringLiteral(": ") +
                                         masked.request.url + QStringLiteral("\nс параметрами ") +
                                         queryText(masked.request.queryParameters) + QLatin1Char('\n') +
                                         masked.request.bodyText();
        return;
    }
    entry->response = masked;
    entry->delay = entry->time.msecsTo(now);
}

void LogsState::addLogError(const HttpFailure& failure) {
    const QDateTime now = QDateTime::currentDateTime();
    HttpFailure masked = failure;
    masked.request = maskRequest(failure.request);
    if (masked.reply)
        masked.reply = maskReply(*failure.reply);
    RequestResponseLog* entry = findEntry(failure.request);
    if (!entry) {
        qCDebug(lcLogs).noquote() << "НЕ СМОГЛИ НАЙТИ ЛОГ ДЛЯ ЗАПРОСА С ОШИБКОЙ\n"
                                  << masked.description + QLatin1Char('\n') +
                                         QString::fromUtf8(masked.request.method) + QStringLiteral(": ") +
                                         masked.request.url + QStringLiteral("\nс параметрами ") +
                                         queryText(masked.request.queryParameters) + QLatin1Char('\n') +
                                         masked.request.bodyText();
        return;
    }
    entry->error = masked;
    entry->delay = entry->time.msecsTo(now);
    CrashReporter::instance().captureMessage(
        masked.request.url, {{QStringLiteral("time: "), reportTime(entry->time)},
                             {QStringLiteral("delay: "), QString::number(*entry->delay)},
                             {QStringLiteral("error: "), masked.toString()},
                             {QStringLiteral("path: "), masked.request.url},
                             {QStringLiteral("type: "), QString::fromUtf8(masked.request.method)},
                             {QStringLiteral("request_headers: "), headersText(masked.request.headers)}});
    if (isViewLogs()) {
        LogStatAppException event;
        event.message = fetchExceptionDetails(failure, false) + QLatin1Char('\n') + masked.request.url;
        event.show = false;
        EventBus::instance().post(std::move(event));
    }
}

void LogsState::logToSentryUnsuccess(const HttpReply& reply) {
    if (!reply.json || !reply.json->is_object())
        return;
    try {
        if (BaseResponse::fromJson(&*reply.json).success)
            return;
    } catch (const json::ReadError&) {
        return;
    }
    const HttpRequest masked = maskRequest(reply.request);
    CrashReporter::instance().captureMessage(
        QStringLiteral("Ошибочный ответ сервера: ") + masked.fullUrl(),
        {{QStringLiteral("time: "), reportTime(QDateTime::currentDateTime())},
         {QStringLiteral("path: "), masked.url},
         {QStringLiteral("methodType: "), QString::fromUtf8(masked.method)},
         {QStringLiteral("queryParameters: "), queryText(masked.queryParameters)},
         {QStringLiteral("requestHeaders: "), headersText(masked.headers)}});
}

int LogsState::tapLabel() {
    const int before = m_countTapLabel++;
    Q_EMIT changed();
    return before;
}

void LogsState::hideLogs() {
    m_countTapLabel = 0;
    Q_EMIT changed();
}

bool LogsState::toggleHideSuccessLogs() {
    m_hideSuccessLogs = !m_hideSuccessLogs;
    Q_EMIT changed();
    return m_hideSuccessLogs;
}

void LogsState::clear() {
    m_allLogs.clear();
    hideLogs();
}

void LogsState::search(const QString& text) {
    m_term = text.trimmed().toLower();
    m_filteredLogs.clear();
    for (const auto& entry : m_allLogs) {
        if (entry.request.url.toLower().contains(m_term) ||
            entry.request.bodyText().toLower().contains(m_term))
            m_filteredLogs.append(entry);
    }
    Q_EMIT changed();
}

QList<RequestResponseLog> LogsState::availableLogs() const {
    QList<RequestResponseLog> source = isSearchInProgress() ? m_filteredLogs : m_allLogs;
    if (m_hideSuccessLogs) {
        source.removeIf([](const RequestResponseLog& e) {
            return e.response && e.response->statusCode == 200 && (!e.delay || *e.delay <= kSlowReplyMs);
        });
    }
    return source;
}

QList<RequestResponseLog> LogsState::sortLogs() const {
    QList<RequestResponseLog> sorted = availableLogs();
    std::stable_sort(
        sorted.begin(), sorted.end(),
        [](const RequestResponseLog& a, const RequestResponseLog& b) { return a.time > b.time; });
    return sorted;
}

} // namespace zanth
