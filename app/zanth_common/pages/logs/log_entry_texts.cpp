#include "log_entry_texts.h"

#include "zanth_common/services/network/load_result_mixin.h"
#include "zanth_common/utils/helpers.h"
#include "zanth_common/utils/json.h"

#include <boost/json.hpp>

#include <QStringDecoder>

namespace zanth::logs {

namespace {

bool isHexDigit(QChar c) {
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
           (c >= QLatin1Char('a') && c <= QLatin1Char('f')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
}

std::optional<QString> utf8Text(const QByteArray& bytes) {
    if (bytes.contains('\0'))
        return std::nullopt;
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

// A body as a person can read it: JSON as JSON, text as text, bytes as their size.
boost::json::value bytesValue(const QByteArray& bytes) {
    if (bytes.isEmpty())
        return boost::json::string();
    if (auto parsed = json::parse(bytes))
        return std::move(*parsed);
    if (auto text = utf8Text(bytes))
        return json::fromQString(*text);
    return json::fromQString(QStringLiteral("[двоичные данные: %1 байт]").arg(bytes.size()));
}

QString timeText(const QDateTime& time) {
    return time.toLocalTime().toString(QStringLiteral("HH:mm:ss"));
}

QString delayText(const RequestResponseLog& entry) {
    return entry.delay ? QString::number(*entry.delay) + QStringLiteral(" ms")
                       : kMissing + QStringLiteral(" ms");
}

} // namespace

QString decodedUrl(const QString& url) {
    for (qsizetype i = 0; i < url.size(); ++i) {
        if (url.at(i) != QLatin1Char('%'))
            continue;
        if (i + 2 >= url.size() || !isHexDigit(url.at(i + 1)) || !isHexDigit(url.at(i + 2)))
            return url;
    }
    if (!url.contains(QLatin1Char('%')))
        return url;
    const QByteArray bytes = QByteArray::fromPercentEncoding(url.toUtf8());
    return utf8Text(bytes).value_or(url);
}

QString cardTitle(const RequestResponseLog& entry) {
    return QString::fromUtf8(entry.request.method) + QStringLiteral(": ") + decodedUrl(entry.request.url);
}

QString cardTimeLine(const RequestResponseLog& entry) {
    return timeText(entry.time) + QStringLiteral(" - ") + delayText(entry);
}

bool isSlow(const RequestResponseLog& entry) {
    return entry.delay && *entry.delay > 3000;
}

std::optional<int> statusCode(const RequestResponseLog& entry) {
    if (entry.response)
        return entry.response->statusCode;
    if (entry.error && entry.error->reply)
        return entry.error->reply->statusCode;
    return std::nullopt;
}

QString cardStatusLine(const RequestResponseLog& entry) {
    const auto code = statusCode(entry);
    return QStringLiteral("Статус: ") + (code ? QString::number(*code) : kMissing);
}

bool isSuccessStatus(const RequestResponseLog& entry) {
    return entry.response && entry.response->statusCode == 200;
}

bool canOpen(const RequestResponseLog& entry) {
    return !entry.isPending();
}

QString failureDescription(const HttpFailure& failure) {
    // These two statuses would post their application events from the shared routine.
    switch (failure.status()) {
    case 412:
        return QStringLiteral("Incorrect API version");
    case 434:
        return QStringLiteral("Регламентные работы");
    default:
        break;
    }
    if (!failure.reply && failure.isSocketFailure())
        return noConnectionText();
    return fetchExceptionDetails(failure, false);
}

QString errorRowText(const HttpFailure& failure) {
    return (failure.reply ? QString::number(failure.reply->statusCode) : kMissing) + QStringLiteral(": ") +
           failureDescription(failure);
}

QString errorDetailText(const HttpFailure& failure) {
    const QString underlying =
        failure.reply || failure.description.isEmpty() ? kMissing : failure.description;
    return underlying + QStringLiteral(": ") + failureDescription(failure);
}

bool hasRequestBody(const HttpRequest& request) {
    return request.json || request.form || request.raw || request.multipart;
}

boost::json::value requestBody(const HttpRequest& request) {
    if (request.json)
        return *request.json;
    if (request.form) {
        boost::json::object object;
        for (const FormField& field : *request.form)
            object[json::fromQString(field.name)] = json::fromQString(field.value);
        return object;
    }
    if (request.raw)
        return bytesValue(*request.raw);
    if (request.multipart) {
        boost::json::object object;
        for (const MultipartPart& part : request.multipart->parts)
            object[json::fromQString(part.name)] =
                json::fromQString(part.isFile() ? QStringLiteral("file ") + part.fileName : part.value);
        return object;
    }
    return nullptr;
}

boost::json::value replyBody(const HttpReply& reply) {
    if (reply.json)
        return *reply.json;
    return bytesValue(reply.rawBody);
}

boost::json::value requestHeaders(const HttpRequest& request) {
    boost::json::object object;
    for (const auto& [name, value] : request.headers)
        object[json::fromQString(name)] = json::fromQString(value);
    return object;
}

boost::json::value replyHeaders(const HttpReply& reply) {
    boost::json::object object;
    for (const auto& [name, value] : reply.headers) {
        boost::json::value& values = object[json::fromQString(name)];
        if (!values.is_array())
            values = boost::json::array();
        values.as_array().emplace_back(json::fromQString(value));
    }
    return object;
}

boost::json::value queryParameters(const HttpRequest& request) {
    boost::json::object object;
    for (const auto& [name, value] : request.queryParameters)
        object[json::fromQString(name)] = json::fromQString(value);
    return object;
}

QString prettyText(const boost::json::value& value) {
    return helpers::prettyJson(value);
}

QString copiedReport(const RequestResponseLog& entry) {
    boost::json::object request;
    request["Время"] = json::fromQString(timeText(entry.time));
    request["Метод HTTP запроса"] = json::fromQString(QString::fromUtf8(entry.request.method));
    request["URL запроса"] = json::fromQString(entry.request.url);
    request["Headers"] = requestHeaders(entry.request);
    request["Query параметры запроса"] = queryParameters(entry.request);
    request["Body"] = requestBody(entry.request);

    boost::json::object response;
    if (entry.delay)
        response["Время ответа"] = json::fromQString(delayText(entry));
    if (entry.response) {
        response["HTTP-код состояния"] = json::fromQString(QString::number(entry.response->statusCode));
        response["Body"] = replyBody(*entry.response);
    }

    boost::json::object error;
    if (entry.error)
        error["Ошибка"] = json::fromQString(errorDetailText(*entry.error));

    boost::json::object report;
    report["request"] = std::move(request);
    report["response"] = std::move(response);
    report["error"] = std::move(error);
    return prettyText(report);
}

} // namespace zanth::logs
