/*
 * Runs the teststand program as a child process, learns its port from the first line it prints,
 * and drives it over HTTP on 127.0.0.1. The constructor returns only with a port in hand, so
 * control calls can follow at once. Those calls build a route, and a JSON body where one is
 * needed, and go through control(), which blocks in a local event loop and reports failure as
 * std::runtime_error. stop() drops the network manager before ending the process, and control()
 * throws from then on.
 */
#include "teststand_process.h"

#include "clone_paths.h"

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>
#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrlQuery>

#include <stdexcept>

namespace testsupport {

namespace {

constexpr int kStartTimeoutMs = 10000;
constexpr int kStopTimeoutMs = 3000;
constexpr int kControlTimeoutMs = 10000;

std::runtime_error failure(const QString& message) {
    return std::runtime_error(("TestStand: " + message).toStdString());
}

// as_string() throws when the value is not a string; requests() catches that and reports the
// record as unreadable.
QString textOf(const boost::json::value& value) {
    const boost::json::string& text = value.as_string();
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// There is no default label, so a compiler can warn when a new StandFault value has no name here.
const char* faultName(StandFault fault) {
    switch (fault) {
    case StandFault::Drop:
        return "drop";
    case StandFault::Partial:
        return "partial";
    case StandFault::Hang:
        return "hang";
    case StandFault::None:
        break;
    }
    return "none";
}

// Boost.JSON strings hold UTF-8. The bytes are copied into the result, so the local buffer may go
// away on return.
boost::json::string jsonText(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    return boost::json::string(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

} // namespace

QString RecordedRequest::header(QStringView name) const {
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

TestStand::TestStand() : TestStand(Options{}) {}

TestStand::TestStand(Options options) {
    // The port is passed even when it is 0, while an empty directory leaves its option out.
    QStringList arguments = {QStringLiteral("--port"), QString::number(options.port)};
    if (!options.fixturesDir.isEmpty())
        arguments << QStringLiteral("--fixtures") << options.fixturesDir;
    if (!options.stateDir.isEmpty())
        arguments << QStringLiteral("--state") << options.stateDir;
    // The stand's stderr goes straight to the test's own output; stdout stays on the pipe, because
    // the port line is read from it.
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(teststandBinary(), arguments);
    if (!process_.waitForStarted(kStartTimeoutMs))
        throw failure("cannot start " + teststandBinary() + ": " + process_.errorString());

    // One deadline covers the whole wait. Output can arrive in pieces, so a round that brings half
    // a line waits again, but just for the time that is left.
    const QDeadlineTimer deadline(kStartTimeoutMs);
    QByteArray line;
    while (!process_.canReadLine()) {
        // waitForReadyRead() also returns false when the process ends, so the state tells an early
        // exit from a timeout.
        if (deadline.hasExpired() || !process_.waitForReadyRead(static_cast<int>(deadline.remainingTime()))) {
            const QString reason = process_.state() == QProcess::NotRunning
                                       ? QStringLiteral("it exited with code %1").arg(process_.exitCode())
                                       : QStringLiteral("no port line within 10 s");
            // The destructor does not run when the constructor throws, so stop() is not reached
            // and the child has to be ended here.
            process_.kill();
            process_.waitForFinished(kStopTimeoutMs);
            throw failure("teststand did not come up: " + reason);
        }
    }
    line = process_.readLine().trimmed();
    const QByteArray prefix = "teststand port ";
    bool ok = false;
    // "teststand port 40213" gives 40213. Without the prefix `ok` stays false, and the range check
    // below keeps the cast to quint16 from cutting a larger number short.
    const uint port = line.startsWith(prefix) ? line.mid(prefix.size()).toUInt(&ok) : 0;
    if (!ok || port == 0 || port > 65535) {
        process_.kill();
        process_.waitForFinished(kStopTimeoutMs);
        throw failure("unexpected first line from teststand: " + QString::fromUtf8(line));
    }
    port_ = static_cast<quint16>(port);
    network_ = std::make_unique<QNetworkAccessManager>();
    // Otherwise a proxy set for the application could be asked to carry these loopback calls.
    network_->setProxy(QNetworkProxy::NoProxy);
}

TestStand::~TestStand() {
    stop();
}

// Can be called again, as the destructor does after a test has stopped the stand: a process that
// is already gone gives its exit code once more, or -1 if it crashed.
int TestStand::stop() {
    // An empty network_ is also the mark by which control() knows that the stand was stopped.
    network_.reset();
    if (process_.state() == QProcess::NotRunning)
        return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
    // terminate() asks and kill() forces. With 3000 ms for each wait, a stuck stand holds the
    // caller for about 6 s.
    process_.terminate();
    if (!process_.waitForFinished(kStopTimeoutMs)) {
        process_.kill();
        process_.waitForFinished(kStopTimeoutMs);
        return -1;
    }
    return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
}

QUrl TestStand::baseUrl() const {
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port_));
}

QUrl TestStand::url(const QString& pathAndQuery) const {
    // The base URL ends with the port number, so a path without its slash would run into it.
    const QString path = pathAndQuery.startsWith(u'/') ? pathAndQuery : u'/' + pathAndQuery;
    return QUrl(baseUrl().toString() + path);
}

bool TestStand::isRunning() const {
    return process_.state() == QProcess::Running;
}

QByteArray TestStand::control(const QByteArray& verb, const QString& pathAndQuery, const QByteArray& body) {
    QNetworkRequest request(url(pathAndQuery));
    // QNetworkAccessManager would otherwise have to guess a content type for the body; a call
    // without a body sends none.
    if (!body.isEmpty())
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    if (!network_)
        throw failure("the stand was stopped");
    QNetworkReply* reply = network_->sendCustomRequest(request, verb, body);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // The answer or this timer ends the loop, whichever comes first. The loop is the timer's
    // context object, so a timer still pending on return goes with it.
    QTimer::singleShot(kControlTimeoutMs, &loop, &QEventLoop::quit);
    // The nested loop delivers the test's other events too, so unrelated slots and timers may run
    // during a control call.
    if (!reply->isFinished())
        loop.exec();
    // From here the reply is deleted on each way out, the throws included.
    const std::unique_ptr<QNetworkReply> owned(reply);
    if (!reply->isFinished()) {
        reply->abort();
        throw failure(QStringLiteral("%1 %2 got no answer").arg(QString::fromLatin1(verb), pathAndQuery));
    }
    // Without an HTTP answer, as on a refused connection, the attribute is unset and reads as 0,
    // so it fails the range check like a bad status.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QByteArray answer = reply->readAll();
    if (status < 200 || status > 299)
        throw failure(QStringLiteral("%1 %2 failed: %3 %4 %5")
                          .arg(QString::fromLatin1(verb), pathAndQuery)
                          .arg(status)
                          .arg(reply->errorString(), QString::fromUtf8(answer)));
    return answer;
}

std::vector<RecordedRequest> TestStand::requests(const QString& pathPrefix) {
    QString path = QStringLiteral("/_stand/requests");
    // Encoding keeps the prefix one query value: "/a&b" goes out as ?path=%2Fa%26b, where a bare
    // "&" would start a second parameter.
    if (!pathPrefix.isEmpty())
        path += QStringLiteral("?path=") + QString::fromLatin1(QUrl::toPercentEncoding(pathPrefix));
    const QByteArray answer = control("GET", path);
    std::vector<RecordedRequest> out;
    // at() and the as_ calls throw on a missing or wrongly typed field, so one odd record fails
    // the whole call instead of giving a partial list.
    try {
        const boost::json::value document =
            boost::json::parse(std::string_view(answer.constData(), static_cast<std::size_t>(answer.size())));
        for (const boost::json::value& item : document.as_array()) {
            const boost::json::object& fields = item.as_object();
            RecordedRequest request;
            request.id = fields.at("id").as_int64();
            request.connectionId = fields.at("connection").as_int64();
            request.method = textOf(fields.at("method"));
            request.path = textOf(fields.at("path"));
            request.query = textOf(fields.at("query"));
            for (const boost::json::value& header : fields.at("headers").as_array())
                request.headers.emplace_back(textOf(header.at("name")), textOf(header.at("value")));
            request.bodyWasBinary = fields.at("bodyBase64").as_bool();
            // Copied with its size, since a body may contain NUL characters. For a binary body
            // these bytes are still base64 text and are decoded below.
            const boost::json::string& body = fields.at("body").as_string();
            request.body = QByteArray(body.data(), static_cast<qsizetype>(body.size()));
            if (request.bodyWasBinary)
                request.body = QByteArray::fromBase64(request.body);
            request.receivedAt = QDateTime::fromMSecsSinceEpoch(fields.at("receivedMs").as_int64(), Qt::UTC);
            out.push_back(std::move(request));
        }
    } catch (const std::exception& error) {
        throw failure(QStringLiteral("unreadable request records: %1").arg(QString::fromUtf8(error.what())));
    }
    return out;
}

void TestStand::clearRequests() {
    control("DELETE", QStringLiteral("/_stand/requests"));
}

std::int64_t TestStand::script(const StandScript& script) {
    // Path, status, fault, delayMs and times are sent whatever they hold; the other fields go out
    // only when they differ from their defaults.
    boost::json::object fields;
    if (!script.method.isEmpty())
        fields["method"] = jsonText(script.method);
    fields["path"] = jsonText(script.path);
    fields["status"] = script.status;
    if (!script.headers.empty()) {
        // An object holds a name once, so for a name listed twice the last value is sent.
        boost::json::object headers;
        for (const auto& [name, value] : script.headers)
            headers[jsonText(name)] = jsonText(value);
        fields["headers"] = std::move(headers);
    }
    // JSON text wins over `body` when both are set. It is parsed here so that it travels as a
    // nested value, not as a quoted string, and a typo in a test fails before anything is sent.
    if (!script.json.empty()) {
        boost::system::error_code error;
        boost::json::value body = boost::json::parse(script.json, error);
        if (error)
            throw failure("script json is not valid JSON: " + QString::fromStdString(script.json));
        fields["json"] = std::move(body);
    } else if (!script.body.isEmpty()) {
        fields["body"] = jsonText(script.body);
    }
    fields["fault"] = faultName(script.fault);
    fields["delayMs"] = script.delayMs;
    fields["times"] = script.times;
    if (script.sendBytes > 0)
        fields["sendBytes"] = script.sendBytes;
    if (script.chunked)
        fields["chunked"] = true;
    if (script.repeat != 1)
        fields["repeat"] = script.repeat;
    const QByteArray answer = control("POST", QStringLiteral("/_stand/script"),
                                      QByteArray::fromStdString(boost::json::serialize(fields)));
    // Covers an answer that is not JSON as well as one without a whole-number id.
    try {
        return boost::json::parse(
                   std::string_view(answer.constData(), static_cast<std::size_t>(answer.size())))
            .at("id")
            .as_int64();
    } catch (const std::exception& error) {
        throw failure(QStringLiteral("unreadable script answer: %1").arg(QString::fromUtf8(answer)));
    }
}

void TestStand::removeScript(std::int64_t id) {
    control("DELETE", QStringLiteral("/_stand/script/%1").arg(id));
}

QByteArray TestStand::matrixViolations() {
    const QByteArray answer = control("GET", QStringLiteral("/_stand/homeserver/violations"));
    boost::system::error_code error;
    const boost::json::value parsed =
        boost::json::parse(std::string_view(answer.constData(), answer.size()), error);
    // The checks come first so that get_object() and at() below have an object with that key to
    // work on.
    if (error || !parsed.is_object() || !parsed.get_object().contains("violations"))
        throw std::runtime_error("teststand: violations unreadable: " + answer.toStdString());
    // Boost.JSON serializes without whitespace, so the result does not depend on how the stand
    // laid out its answer.
    return QByteArray::fromStdString(boost::json::serialize(parsed.get_object().at("violations")));
}

void TestStand::clearMatrixViolations() {
    control("DELETE", QStringLiteral("/_stand/homeserver/violations"));
}

void TestStand::reset() {
    control("POST", QStringLiteral("/_stand/reset"));
}

} // namespace testsupport
