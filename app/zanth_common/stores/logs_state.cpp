#include "logs_state.h"

#include "zanth_common/models/app_exceptions.h"
#include "zanth_common/models/base_response.h"
#include "zanth_common/services/crash_reports/crash_reporter.h"
#include "zanth_common/services/event_bus.h"
#include "zanth_common/services/network/load_result_mixin.h"
#include "zanth_common/services/network/secret_masking.h"
#include "zanth_common/stores/base/property_batch.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_common/stores/base/binding_storage.h"

#include <QCryptographicHash>
#include <QLoggingCategory>
#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <limits>
#include <string_view>

Q_LOGGING_CATEGORY(lcLogs, "lumo.logs")

namespace zanth {

namespace {

const QString kMasked = QStringLiteral("...");
// What a transaction of the request log measures; the request itself stays on this machine.
const QString kTransactionOperation = QStringLiteral("http.client");

using masking::hasSecret;
using masking::isTokenEndpoint;
using masking::maskHeaders;
using masking::maskJson;
using masking::maskPairsInText;

// An address as reports name it: no query, no fragment, no user.
QString withoutQuery(const QString& url) {
    const auto cut = std::find_if(url.cbegin(), url.cend(),
                                  [](QChar c) { return c == QLatin1Char('?') || c == QLatin1Char('#'); });
    QString bare = cut == url.cend() ? url : url.left(cut - url.cbegin());
    const qsizetype scheme = bare.indexOf(QLatin1String("://"));
    const qsizetype at = bare.indexOf(QLatin1Char('@'));
    const qsizetype slash = scheme < 0 ? -1 : bare.indexOf(QLatin1Char('/'), scheme + 3);
    if (scheme >= 0 && at > scheme && (slash < 0 || at < slash))
        bare.remove(scheme + 3, at - scheme - 2);
    return bare;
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

// A failed transaction's outcome: the HTTP status, or what became of the connection.
QString transactionStatus(const HttpFailure& failure) {
    if (failure.reply)
        return QString::number(failure.reply->statusCode);
    switch (failure.cause) {
    case FailureCause::Connection:
        return QStringLiteral("unavailable");
    case FailureCause::Timeout:
        return QStringLiteral("deadline_exceeded");
    case FailureCause::Cancelled:
        return QStringLiteral("cancelled");
    case FailureCause::Tls:
    case FailureCause::BadStatus:
    case FailureCause::BadReply:
    case FailureCause::Other:
        break;
    }
    return QStringLiteral("internal_error");
}

QByteArray transactionKey(const HttpRequest& request) {
    return request.serial != 0 ? QByteArray::number(request.serial) : LogsState::signatureHash(request);
}

} // namespace

LogsState::LogsState(QObject* parent) : QObject(parent) {
    reserveBindingStorage(this, m_allLogs, m_filteredLogs, m_countTapLabel, m_hideSuccessLogs, m_term,
                          m_isLoading, m_isViewLogs, m_isSearchInProgress, m_revision);
    m_isViewLogs.setBinding([this] { return m_countTapLabel.value() >= 5; });
    m_isSearchInProgress.setBinding([this] { return !m_term.value().isEmpty(); });
}

// The stored values are read without taking them as dependencies: the lists' own notifications,
// sent by listsChanged(), are what their readers follow.
LogEntries LogsState::computeAvailableLogs() const {
    if (!m_availableCache) {
        m_availableCache = availableOf(
            m_allLogs.valueBypassingBindings(), m_filteredLogs.valueBypassingBindings(),
            !m_term.valueBypassingBindings().isEmpty(), m_hideSuccessLogs.valueBypassingBindings());
    }
    return *m_availableCache;
}

LogEntries LogsState::computeSortLogs() const {
    if (!m_sortCache)
        m_sortCache = sortedOf(computeAvailableLogs());
    return *m_sortCache;
}

void LogsState::dropListCaches() {
    m_availableCache.reset();
    m_sortCache.reset();
}

void LogsState::listsChanged() {
    dropListCaches();
    m_availableLogs.notify();
    m_sortLogs.notify();
    Q_EMIT availableLogsChanged();
    Q_EMIT sortLogsChanged();
}

LogEntries LogsState::availableOf(const LogEntries& all, const LogEntries& filtered, bool searching,
                                  bool hideSuccess) {
    LogEntries source = searching ? filtered : all;
    if (hideSuccess) {
        source.removeIf([](const LogEntry& e) {
            return e->response && e->response->statusCode == 200 && (!e->delay || *e->delay <= kSlowReplyMs);
        });
    }
    return source;
}

LogEntries LogsState::sortedOf(LogEntries available) {
    // Recorded oldest first, so reversed it is nearly sorted already.
    std::reverse(available.begin(), available.end());
    // Sorted already unless the clock went back: then only a sort can order it. Checked on
    // every new entry, so on plain numbers rather than date comparisons.
    bool sorted = true;
    qint64 previous = std::numeric_limits<qint64>::max();
    for (const LogEntry& entry : available) {
        const qint64 ms =
            entry->time.isValid() ? entry->time.toMSecsSinceEpoch() : std::numeric_limits<qint64>::min();
        if (ms > previous) {
            sorted = false;
            break;
        }
        previous = ms;
    }
    if (!sorted) {
        const auto newer = [](const LogEntry& a, const LogEntry& b) { return a->time > b->time; };
        std::stable_sort(available.begin(), available.end(), newer);
    }
    return available;
}

LogEntries LogsState::shownLogs() const {
    return sortedOf(availableOf(m_allLogs.value(), m_filteredLogs.value(), !m_term.value().isEmpty(),
                                m_hideSuccessLogs.value()));
}

LogsState::~LogsState() = default;

void LogsState::initialize() {
    spawn(this, initializeSearch(), "LogsState::initialize");
}

QCoro::Task<void> LogsState::search() {
    // The mixin's step only remembers the text and is done when it returns: the list changes
    // within this call, not a turn later.
    auto remembering = SearchActions::search();
    search(term());
    co_await std::move(remembering);
}

HttpRequest LogsState::maskRequest(const HttpRequest& request) {
    return maskRequest(request, nullptr, isTokenEndpoint(request.url));
}

HttpRequest LogsState::maskRequest(const HttpRequest& request, const HeaderList* maskedHeaders,
                                   bool tokenEndpoint) {
    if (!maskedHeaders)
        return masking::maskedRequest(request, tokenEndpoint);
    // The headers masked already: the list is not masked again for every request that shares it.
    HttpRequest bare = request;
    bare.headers = HeaderList();
    HttpRequest masked = masking::maskedRequest(bare, tokenEndpoint);
    masked.headers = *maskedHeaders;
    return masked;
}

namespace {

// How much of one body an entry keeps: a cold sync's reply runs to tens of megabytes, and fifty
// of them would hold gigabytes.
constexpr qsizetype kMaxLoggedBodyBytes = 64 * 1024;

// The body as the log keeps it: the first kMaxLoggedBodyBytes, never half a character, and a
// marker that tells what was left out.
QByteArray cutBody(QByteArray body, qsizetype whole = -1) {
    if (body.size() <= kMaxLoggedBodyBytes)
        return body;
    qsizetype end = kMaxLoggedBodyBytes;
    while (end > 0 && (static_cast<unsigned char>(body.at(end)) & 0xC0) == 0x80)
        --end;
    const qsizetype left = std::max(whole, body.size()) - end;
    body.truncate(end);
    body += QStringLiteral("\n… [ещё %1 байт не сохранено]").arg(left).toUtf8();
    return body;
}

// Writes the tree as JSON text with each secret member's value as "...", as maskJson leaves it,
// and stops once the text has passed the limit: a tree of megabytes costs what the log keeps.
// False once it stopped.
bool writeMaskedJson(const boost::json::value& value, std::string& out, std::size_t limit) {
    if (const auto* object = value.if_object()) {
        out += '{';
        bool first = true;
        const bool secretPair = masking::namesSecretPair(*object);
        for (const auto& [key, inner] : *object) {
            if (out.size() > limit)
                return false;
            if (!first)
                out += ',';
            first = false;
            out += boost::json::serialize(boost::json::value(boost::json::string(key)));
            out += ':';
            if (masking::isSecretMember(std::string_view(key), secretPair) && !inner.is_null())
                out += R"("...")";
            else if (!writeMaskedJson(inner, out, limit))
                return false;
        }
        out += '}';
    } else if (const auto* array = value.if_array()) {
        out += '[';
        bool first = true;
        for (const auto& inner : *array) {
            if (out.size() > limit)
                return false;
            if (!first)
                out += ',';
            first = false;
            if (!writeMaskedJson(inner, out, limit))
                return false;
        }
        out += ']';
    } else {
        out += boost::json::serialize(value);
    }
    return out.size() <= limit;
}

// The values under secret names in a piece of JSON text that no longer parses (cut short): each
// string or scalar after such a name becomes "...", a value cut off at the end included.
QByteArray maskJsonText(const QByteArray& text) {
    static const QRegularExpression member(
        QStringLiteral(R"re("((?:[^"\\]|\\.)*)"\s*:\s*("(?:[^"\\]|\\.)*"?|[^,}\]\s"]+))re"));
    const QString source = QString::fromUtf8(text);
    QList<QRegularExpressionMatch> members;
    for (auto it = member.globalMatch(source); it.hasNext();)
        members.append(it.next());
    // A "value" is a secret when a "key" or "name" beside it, in the same object (no brace between
    // the two, either way round), names one. Members with no brace between them share a group.
    std::vector<int> group(std::size_t(members.size()), 0);
    std::vector<bool> groupNamesSecret(1, false);
    for (qsizetype i = 0; i < members.size(); ++i) {
        const QRegularExpressionMatch& match = members[i];
        if (i > 0) {
            const qsizetype from = members[i - 1].capturedEnd(0);
            const QStringView between = QStringView(source).mid(from, match.capturedStart(0) - from);
            // The member pattern takes an object's opening brace as the value of the member before it.
            const bool opensObject = members[i - 1].captured(2).startsWith(QLatin1Char('{'));
            const bool apart =
                opensObject || between.contains(QLatin1Char('{')) || between.contains(QLatin1Char('}'));
            group[std::size_t(i)] = group[std::size_t(i - 1)] + (apart ? 1 : 0);
            if (apart)
                groupNamesSecret.push_back(false);
        }
        const QString value = match.captured(2);
        if (masking::isPairNameName(match.captured(1).toStdString()) && value.startsWith(QLatin1Char('"')) &&
            masking::isSecretName(value.mid(1, value.size() - (value.size() > 1 && value.endsWith(QLatin1Char('"')) ? 2 : 1))))
            groupNamesSecret.back() = true;
    }
    const auto pairValue = [&](qsizetype i) {
        return groupNamesSecret[std::size_t(group[std::size_t(i)])] &&
               masking::isPairValueName(members[i].captured(1).toStdString());
    };
    QString out;
    out.reserve(source.size());
    qsizetype done = 0;
    for (qsizetype i = 0; i < members.size(); ++i) {
        const QRegularExpressionMatch& match = members[i];
        const QString name = match.captured(1);
        if ((!masking::isSecretName(name) && !pairValue(i)) || match.captured(2) == QLatin1String("null"))
            continue;
        out += QStringView(source).mid(done, match.capturedStart(2) - done);
        out += QStringLiteral("\"...\"");
        done = match.capturedEnd(2);
    }
    out += QStringView(source).mid(done);
    return out.toUtf8();
}

// The reply's masked copy around a request already masked; tokenEndpoint tells whether the request
// as sent went to the token endpoint.
HttpReply maskedReplyWithRequest(const HttpReply& reply, bool tokenEndpoint, HttpRequest maskedRequest) {
    HttpReply masked;
    masked.statusCode = reply.statusCode;
    masked.headers = reply.headers;
    maskHeaders(masked.headers);
    masked.request = std::move(maskedRequest);
    // The log keeps the body's text; a JSON tree is copied only when something in it is masked.
    std::optional<boost::json::value> parsed;
    const boost::json::value* json = reply.json ? &*reply.json : nullptr;
    // A JSON body its caller decodes itself (the sync's): a short one is read here to be masked,
    // a long one is masked as text in the part kept.
    if (!json && reply.request.keepReplyBytes && !reply.rawBody.isEmpty() &&
        reply.rawBody.size() <= kMaxLoggedBodyBytes && (parsed = json::parse(reply.rawBody)))
        json = &*parsed;
    if (json && reply.rawBody.size() > kMaxLoggedBodyBytes) {
        // A long tree (a cold sync's) is neither searched, copied nor written out whole for the
        // part the log keeps of it: that took the UI thread a tenth of a second at 2,000 rooms.
        std::string text;
        text.reserve(std::size_t(kMaxLoggedBodyBytes) + 1024);
        writeMaskedJson(*json, text, std::size_t(kMaxLoggedBodyBytes));
        masked.rawBody = cutBody(QByteArray::fromStdString(text), reply.rawBody.size());
    } else if (json) {
        if (hasSecret(*json)) {
            boost::json::value copy = *json;
            maskJson(copy);
            masked.rawBody = cutBody(QByteArray::fromStdString(boost::json::serialize(copy)));
        } else {
            masked.rawBody = cutBody(reply.rawBody);
        }
    } else if (tokenEndpoint && !reply.rawBody.isEmpty()) {
        masked.rawBody = kMasked.toUtf8();
    } else if (reply.request.keepReplyBytes && !reply.rawBody.isEmpty()) {
        masked.rawBody = maskJsonText(cutBody(reply.rawBody));
    } else if (!reply.rawBody.isEmpty()) {
        masked.rawBody = maskPairsInText(QString::fromUtf8(cutBody(reply.rawBody))).toUtf8();
    }
    return masked;
}

} // namespace

HttpReply LogsState::maskReply(const HttpReply& reply) {
    const bool tokenEndpoint = isTokenEndpoint(reply.request.url);
    return maskedReplyWithRequest(reply, tokenEndpoint, maskRequest(reply.request, nullptr, tokenEndpoint));
}

HttpFailure LogsState::maskFailure(const HttpFailure& failure) {
    HttpFailure masked;
    masked.request = maskRequest(failure.request);
    if (failure.reply)
        masked.reply = maskReply(*failure.reply);
    masked.cause = failure.cause;
    // Qt quotes the address, query and all, in its error texts.
    masked.description = maskPairsInText(failure.description);
    return masked;
}

namespace {

void addTextToHash(QCryptographicHash& hash, QStringView text) {
    hash.addData(QByteArrayView(reinterpret_cast<const char*>(text.utf16()), text.size() * 2));
    // A separator no text holds, so that neighbouring pieces cannot trade characters.
    hash.addData(QByteArrayView("\0\0", 2));
}

} // namespace

QByteArray LogsState::signatureHash(const HttpRequest& request) {
    // Fed piece by piece: building the request's text first cost more than the hash itself.
    QCryptographicHash hash(QCryptographicHash::Sha1);
    addTextToHash(hash, request.url);
    hash.addData(request.method);
    hash.addData(QByteArrayView("\0", 1));
    for (const auto& [name, value] : request.queryParameters) {
        addTextToHash(hash, name);
        addTextToHash(hash, value);
    }
    hash.addData(QByteArrayView("\1", 1));
    if (request.json || request.form || request.raw || request.multipart)
        addTextToHash(hash, request.bodyText());
    return hash.result();
}

bool LogsState::isNotLoggable(const HttpRequest& request) {
    if (!request.json || !request.url.contains(QLatin1String("/rest/centernotification/history/count")))
        return false;
    const auto* data = json::find(&*request.json, "data");
    return data && data->is_object() && !data->get_object().empty() && !data->get_object().contains("entry");
}

void LogsState::addLogRequest(const HttpRequest& request) {
    if (isNotLoggable(request))
        return;
    auto entry = std::make_shared<RequestResponseLog>();
    entry->tokenEndpoint = isTokenEndpoint(request.url);
    entry->request = maskRequest(request, &maskedHeadersOf(request.headers), entry->tokenEndpoint);
    entry->time = QDateTime::currentDateTimeUtc();
    entry->serial = request.serial;
    // Only an entry without a serial is ever matched by its values (a messenger request logged
    // before its transport numbered it).
    if (request.serial == 0)
        entry->signatureHash = signatureHash(request);

    // One the sample leaves out would never be sent: it is not even made.
    auto transaction = CrashReporter::instance().startSampledTransaction(
        [&entry] {
            return QString::fromUtf8(entry->request.method) + QStringLiteral(": ") +
                   withoutQuery(entry->request.url);
        },
        kTransactionOperation);
    if (transaction)
        m_transactions.insert(transactionKey(request), std::move(transaction));
    LogEntries logs = takeAllLogs();
    logs.append(std::move(entry));
    if (logs.size() > kMaxEntries)
        logs.removeFirst();
    m_allLogs = std::move(logs);
    listsChanged();
    dropStaleTransactions();
}

const HeaderList& LogsState::maskedHeadersOf(const HeaderList& headers) {
    // The very list masked last (same elements, held here so that they cannot change or go):
    // most requests of a client carry the list of the one before.
    if (headers.isEmpty() || headers.constData() != m_lastHeaders.constData() ||
        headers.size() != m_lastHeaders.size()) {
        HeaderList masked = headers;
        maskHeaders(masked);
        m_lastMaskedHeaders = std::move(masked);
        m_lastHeaders = headers;
    }
    return m_lastMaskedHeaders;
}

LogEntries LogsState::takeAllLogs() {
    // The list's only holder is then the caller, so changing it copies nothing; no one sees the
    // log empty, as the caller stores the changed list at once.
    dropListCaches();
    LogEntries logs = m_allLogs.valueBypassingBindings();
    m_allLogs.setValueBypassingBindings(LogEntries());
    return logs;
}

void LogsState::deleteLastLogs() {
    if (m_allLogs.value().isEmpty())
        return;
    LogEntries logs = takeAllLogs();
    logs.removeFirst();
    m_allLogs = std::move(logs);
    listsChanged();
}

LogEntry LogsState::findEntry(const HttpRequest& request) const {
    const LogEntries& logs = m_allLogs.value();
    if (request.serial != 0) {
        // A serial is one request's own, and the one answered is most often the newest: looked
        // for from the end, the older entries are not even touched.
        for (auto it = logs.crbegin(); it != logs.crend(); ++it) {
            if ((*it)->serial == request.serial && !(*it)->response)
                return *it;
        }
    }
    const QByteArray hash = signatureHash(request);
    for (const LogEntry& entry : logs) {
        if (entry->serial == 0 && !entry->response && entry->signatureHash == hash)
            return entry;
    }
    return nullptr;
}

std::shared_ptr<CrashTransaction> LogsState::takeTransaction(const HttpRequest& request) {
    if (m_transactions.isEmpty())
        return nullptr;
    return m_transactions.take(transactionKey(request));
}

// A request whose answer never came (a messenger failure is not recorded) leaves its transaction
// open; once its entry has left the log, so does the transaction.
void LogsState::dropStaleTransactions() {
    if (m_transactions.size() <= 2 * kMaxEntries)
        return;
    QSet<QByteArray> kept;
    for (const LogEntry& entry : m_allLogs.value())
        kept.insert(entry->serial != 0 ? QByteArray::number(entry->serial) : entry->signatureHash);
    m_transactions.removeIf([&](const auto& item) { return !kept.contains(item.key()); });
}

void LogsState::addLogResponse(const HttpReply& reply) {
    addLogResponse(reply, reply.request);
}

void LogsState::addLogResponse(const HttpReply& reply, const HttpRequest& request) {
    if (isNotLoggable(request))
        return;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const LogEntry entry = findEntry(request);
    // The entry's request is this very request, masked when it was sent; a multipart request
    // gains its content type in the transport after the messenger's log saw it.
    const bool sameRequest =
        entry && entry->serial != 0 && entry->serial == request.serial && !request.multipart;
    HttpReply masked =
        sameRequest ? maskedReplyWithRequest(reply, entry->tokenEndpoint, entry->request)
                    : maskedReplyWithRequest(reply, isTokenEndpoint(request.url), maskRequest(request));
    if (auto transaction = takeTransaction(request)) {
        // Bodies stay on this machine: the report carries the address and the status only.
        transaction->setData(QStringLiteral("Полный URL запроса"), masked.request.url);
        transaction->setData(QStringLiteral("Query параметры запроса"),
                             queryText(masked.request.queryParameters));
        transaction->setData(QStringLiteral("Код ответа"), QString::number(masked.statusCode));
        transaction->finish();
    }
    if (!entry) {
        qCDebug(lcLogs).noquote() << "НЕ СМОГЛИ НАЙТИ ЛОГ ДЛЯ УСПЕШНОГО ЗАПРОСА\n"
                                  << QString::fromUtf8(masked.request.method) + QStringLiteral(": ") +
                                         masked.request.url + QStringLiteral("\nс параметрами ") +
                                         queryText(masked.request.queryParameters) + QLatin1Char('\n') +
                                         masked.request.bodyText();
        return;
    }
    entry->response = std::move(masked);
    entry->delay = now - entry->time.toMSecsSinceEpoch();
    recorded();
}

// A recorded reply can move an entry out of the filter that hides successes, and only out of that
// one: the lists need not be worked out again for every reply.
void LogsState::recorded() {
    if (m_hideSuccessLogs.value())
        dropListCaches();
    m_revision = m_revision.value() + 1;
    if (m_hideSuccessLogs.value())
        listsChanged();
}

void LogsState::addLogError(const HttpFailure& failure) {
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const HttpFailure masked = maskFailure(failure);
    if (auto transaction = takeTransaction(failure.request)) {
        transaction->setData(QStringLiteral("Полный URL запроса"), masked.request.url);
        transaction->setData(QStringLiteral("Query параметры запроса"),
                             queryText(masked.request.queryParameters));
        if (masked.reply)
            transaction->setData(QStringLiteral("Код ответа"), QString::number(masked.reply->statusCode));
        transaction->finish(transactionStatus(failure));
    }
    const LogEntry entry = findEntry(failure.request);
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
    recorded();
    // "Not found" is the server's answer about what was asked for (a person the directory lacks),
    // not a fault of the program: the log keeps it, no report goes out.
    if (masked.reply && masked.reply->statusCode == 404)
        return;
    const QString path = withoutQuery(masked.request.url);
    CrashReporter::instance().captureMessage(
        path, {{QStringLiteral("time: "), reportTime(entry->time)},
               {QStringLiteral("delay: "), QString::number(*entry->delay)},
               {QStringLiteral("error: "), masked.toString()},
               {QStringLiteral("path: "), path},
               {QStringLiteral("type: "), QString::fromUtf8(masked.request.method)},
               {QStringLiteral("request_headers: "), headersText(masked.request.headers)}});
    if (isViewLogs()) {
        LogStatAppException event;
        event.message = fetchExceptionDetails(masked, false) + QLatin1Char('\n') + masked.request.url;
        event.show = false;
        EventBus::instance().post(std::move(event));
    }
}

void LogsState::logToSentryUnsuccess(const HttpReply& reply) {
    if (!reply.json || !reply.json->is_object())
        return;
    try {
        // Most replies say they succeeded: then their errors need not be read at all.
        if (json::boolean(reply.json->get_object(), "success", true))
            return;
        if (BaseResponse::fromJson(&*reply.json).success)
            return;
    } catch (const json::ReadError&) {
        return;
    }
    const HttpRequest masked = maskRequest(reply.request);
    CrashReporter::instance().captureMessage(
        QStringLiteral("Ошибочный ответ сервера: ") + masked.fullUrl(),
        {{QStringLiteral("time: "), reportTime(QDateTime::currentDateTimeUtc())},
         {QStringLiteral("path: "), masked.url},
         {QStringLiteral("methodType: "), QString::fromUtf8(masked.method)},
         {QStringLiteral("queryParameters: "), queryText(masked.queryParameters)},
         {QStringLiteral("requestHeaders: "), headersText(masked.headers)}});
}

int LogsState::tapLabel() {
    const int before = m_countTapLabel.value();
    m_countTapLabel = before + 1;
    return before;
}

void LogsState::hideLogs() {
    m_countTapLabel = 0;
}

bool LogsState::toggleHideSuccessLogs() {
    dropListCaches();
    m_hideSuccessLogs = !m_hideSuccessLogs.value();
    listsChanged();
    return m_hideSuccessLogs.value();
}

void LogsState::clear() {
    dropListCaches();
    m_lastHeaders = HeaderList();
    m_lastMaskedHeaders = HeaderList();
    {
        PropertyBatch batch;
        m_allLogs = LogEntries();
        hideLogs();
    }
    // Qt 6.4 can drop a list's notification written in a group: views follow the revision too.
    m_revision = m_revision.value() + 1;
    listsChanged();
}

void LogsState::search(const QString& text) {
    dropListCaches();
    {
        PropertyBatch batch;
        m_isLoading = true;
        const QString term = text.trimmed().toLower();
        LogEntries found;
        for (const LogEntry& entry : m_allLogs.value()) {
            if (entry->request.url.toLower().contains(term) ||
                entry->request.bodyText().toLower().contains(term))
                found.append(entry);
        }
        m_term = term;
        m_filteredLogs = std::move(found);
        m_isLoading = false;
    }
    m_revision = m_revision.value() + 1;
    listsChanged();
}

} // namespace zanth
