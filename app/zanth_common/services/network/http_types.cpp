#include "http_types.h"

#include "secret_masking.h"

#include <QRandomGenerator>
#include <QUrl>
#include <QUrlQuery>

#include <atomic>

namespace zanth {

namespace headers {

namespace {
// Case folding maps code unit to code unit: names of different lengths never match, and most
// names are told apart by their length alone. ASCII names (all but broken ones) compare by their
// letters' case bit; beyond ASCII, Unicode folding decides ("ſ" is an "s").
bool sameHeaderName(const QString& a, const QString& b) {
    if (a.size() != b.size())
        return false;
    const QChar* x = a.constData();
    const QChar* y = b.constData();
    for (qsizetype i = 0; i < a.size(); ++i) {
        const char16_t c = x[i].unicode();
        const char16_t d = y[i].unicode();
        if (c == d)
            continue;
        if (c >= 0x80 || d >= 0x80)
            return a.compare(b, Qt::CaseInsensitive) == 0;
        const char16_t lower = c | 0x20;
        if (lower != (d | 0x20) || lower < u'a' || lower > u'z')
            return false;
    }
    return true;
}
} // namespace

std::optional<QString> find(const HeaderList& list, const QString& name) {
    for (const auto& [key, value] : list) {
        if (sameHeaderName(key, name))
            return value;
    }
    return std::nullopt;
}

void set(HeaderList& list, const QString& name, const QString& value) {
    bool placed = false;
    for (auto it = list.begin(); it != list.end();) {
        if (sameHeaderName(it->first, name)) {
            if (!placed) {
                *it = {name, value};
                placed = true;
                ++it;
            } else {
                it = list.erase(it);
            }
        } else {
            ++it;
        }
    }
    if (!placed)
        list.append({name, value});
}

void remove(HeaderList& list, const QString& name) {
    list.removeIf([&](const auto& h) { return sameHeaderName(h.first, name); });
}

} // namespace headers

quint64 newRequestSerial() {
    static std::atomic<quint64> next{1};
    return next++;
}

QByteArray encodeForm(const QList<FormField>& fields) {
    QByteArray out;
    for (const auto& field : fields) {
        if (!out.isEmpty())
            out += '&';
        out += QUrl::toPercentEncoding(field.name) + '=' + QUrl::toPercentEncoding(field.value);
    }
    return out;
}

MultipartPart MultipartPart::text(QString name, QString value) {
    MultipartPart part;
    part.name = std::move(name);
    part.value = std::move(value);
    return part;
}

MultipartPart MultipartPart::file(QString name, QString filePath, QString fileName, QString contentType) {
    MultipartPart part;
    part.name = std::move(name);
    part.filePath = std::move(filePath);
    part.fileName = std::move(fileName);
    part.contentType = std::move(contentType);
    return part;
}

QString multipartContentType(const QByteArray& boundary) {
    return QStringLiteral("multipart/form-data; boundary=\"%1\"").arg(QString::fromLatin1(boundary));
}

QString originOf(const QString& url) {
    const QUrl parsed(url);
    if (!parsed.isValid() || parsed.host().isEmpty())
        return {};
    const QString scheme = parsed.scheme().toLower();
    const int port = parsed.port(scheme == QLatin1String("http") ? 80 : 443);
    return scheme + QStringLiteral("://") + parsed.host() + QLatin1Char(':') + QString::number(port);
}

bool isSameOrigin(const QString& url, const QString& origin) {
    const QString a = originOf(url);
    return !a.isEmpty() && a == originOf(origin);
}

QString tooManyRequestsText(qint64 waitSeconds) {
    if (waitSeconds <= 0)
        return QStringLiteral("Слишком много запросов, повторите попытку позднее");
    return QStringLiteral("Слишком много запросов, повторите попытку через %1 с").arg(waitSeconds);
}

bool isIdempotent(const QByteArray& method) {
    // Asked for every request: compared in place, without an upper-case copy.
    for (const char* safe : {"GET", "HEAD", "PUT", "DELETE", "OPTIONS", "TRACE"}) {
        if (method.compare(QByteArrayView(safe), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QByteArray newMultipartBoundary() {
    QByteArray random(16, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(random.data()), random.size() / 4);
    return "lumo-boundary-" + random.toHex();
}

QByteArray HttpRequest::bodyBytes() const {
    if (json)
        return QByteArray::fromStdString(boost::json::serialize(*json));
    if (form)
        return encodeForm(*form);
    if (raw)
        return *raw;
    return {};
}

QString HttpRequest::bodyText() const {
    if (json)
        return json::serialize(*json);
    if (form) {
        QString text = QStringLiteral("{");
        for (int i = 0; i < form->size(); ++i)
            text += (i ? QStringLiteral(", ") : QString()) + form->at(i).name + QStringLiteral(": ") +
                    form->at(i).value;
        return text + QLatin1Char('}');
    }
    if (raw)
        return QString::fromUtf8(*raw);
    if (multipart) {
        // Names and values only: a file part shows its file name, never its bytes.
        QString text = QStringLiteral("{");
        for (int i = 0; i < multipart->parts.size(); ++i) {
            const MultipartPart& part = multipart->parts.at(i);
            text += (i ? QStringLiteral(", ") : QString()) + part.name + QStringLiteral(": ") +
                    (part.isFile() ? QStringLiteral("file ") + part.fileName : part.value);
        }
        return text + QLatin1Char('}');
    }
    return QStringLiteral("null");
}

QString HttpRequest::fullUrl() const {
    if (queryParameters.isEmpty())
        return url;
    QUrlQuery query;
    for (const auto& [k, v] : queryParameters)
        query.addQueryItem(QString::fromLatin1(QUrl::toPercentEncoding(k)),
                           QString::fromLatin1(QUrl::toPercentEncoding(v)));
    return url + (url.contains(QLatin1Char('?')) ? QLatin1Char('&') : QLatin1Char('?')) +
           query.toString(QUrl::FullyEncoded);
}

QString HttpReply::bodyText() const {
    if (json)
        return json::serialize(*json);
    return QString::fromUtf8(rawBody);
}

QString HttpFailure::toString() const {
    // Qt's own descriptions quote the address, query and all: the text goes to logs and reports.
    QString text = masking::maskPairsInText(description);
    if (reply)
        text += QStringLiteral(" (HTTP %1)").arg(reply->statusCode);
    return text;
}

HttpClientException::HttpClientException(HttpFailure failure)
    : m_failure(std::move(failure)), m_what(m_failure.toString().toUtf8()) {}

} // namespace zanth
