#include "crash_report_sender.h"

#include "zanth_common/services/network/http_transport.h"
#include "zanth_common/services/settings/deployment.h"
#include "zanth_common/utils/json.h"

#include <boost/json/array.hpp>
#include <boost/json/serialize.hpp>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcCrashSender, "lumo.crash.sender")

namespace zanth {

namespace {

QString kindName(CrashReport::Kind kind) {
    switch (kind) {
    case CrashReport::Kind::Message:
        return QStringLiteral("message");
    case CrashReport::Kind::Exception:
        return QStringLiteral("exception");
    case CrashReport::Kind::Transaction:
        return QStringLiteral("transaction");
    }
    return QStringLiteral("message");
}

// Pairs as an object in their order; a repeated key keeps its last value.
boost::json::object pairsObject(const QList<QPair<QString, QString>>& pairs) {
    boost::json::object o;
    for (const auto& [key, value] : pairs)
        o[json::fromQString(key)] = json::fromQString(value);
    return o;
}

} // namespace

CrashReportSender::CrashReportSender(const QUrl& dsn, std::shared_ptr<HttpTransport> transport)
    : m_transport(transport ? std::move(transport) : std::make_shared<HttpTransport>()) {
    if (!dsn.isValid() || dsn.isEmpty() || dsn.host().isEmpty())
        return;
    // The key and the reports travel in the clear over http: only to this machine, as for origins.
    QUrl origin;
    origin.setScheme(dsn.scheme());
    origin.setHost(dsn.host());
    origin.setPort(dsn.port());
    if (!Deployment::parseOrigin(origin.toString()))
        return;
    m_key = dsn.userName(QUrl::FullyDecoded);
    m_endpoint = dsn.adjusted(QUrl::RemoveUserInfo);
}

QUrl CrashReportSender::configuredDsn() {
    return QUrl(Deployment::current().value({"crashReports", "dsn"}).trimmed());
}

boost::json::object CrashReportSender::toJson(const CrashReport& report) {
    boost::json::object o;
    o["kind"] = json::fromQString(kindName(report.kind));
    o["message"] = json::fromQString(report.message);
    if (!report.exceptionType.isEmpty())
        o["exceptionType"] = json::fromQString(report.exceptionType);
    if (!report.operation.isEmpty())
        o["operation"] = json::fromQString(report.operation);
    if (!report.status.isEmpty())
        o["status"] = json::fromQString(report.status);
    o["time"] = json::fromQString(report.time.toUTC().toString(Qt::ISODateWithMs));
    o["tags"] = pairsObject(report.tags);
    boost::json::object contexts;
    for (const CrashContext& context : report.contexts)
        contexts[json::fromQString(context.name)] = pairsObject(context.values);
    o["contexts"] = std::move(contexts);
    o["extra"] = pairsObject(report.extra);
    boost::json::array crumbs;
    for (const QString& crumb : report.breadcrumbs)
        crumbs.push_back(json::fromQString(crumb));
    o["breadcrumbs"] = std::move(crumbs);
    if (!report.stackTrace.isEmpty())
        o["stackTrace"] = json::fromQString(report.stackTrace);
    return o;
}

QCoro::Task<bool> CrashReportSender::send(CrashReport report) {
    if (!isConfigured()) {
        qCDebug(lcCrashSender) << "crash report (no service configured):" << report.message;
        co_return false;
    }
    auto sending = sendJson(toJson(report));
    co_return co_await std::move(sending);
}

QCoro::Task<bool> CrashReportSender::sendJson(boost::json::object report) {
    if (!isConfigured())
        co_return false;
    HttpRequest request;
    request.method = "POST";
    request.url = m_endpoint.toString();
    request.json = std::move(report);
    if (!m_key.isEmpty())
        headers::set(request.headers, QString::fromLatin1(kKeyHeader), m_key);
    // Held by the task: the transport outlives a sender replaced while a send is running.
    const std::shared_ptr<HttpTransport> transport = m_transport;
    try {
        auto sending = transport->send(std::move(request));
        co_await std::move(sending);
        co_return true;
    } catch (const std::exception& e) {
        qCWarning(lcCrashSender).noquote() << "crash report not sent:" << e.what();
    } catch (...) {
        qCWarning(lcCrashSender) << "crash report not sent";
    }
    co_return false;
}

void CrashReportSender::installOutbox(const QString& folder, CrashReporter& reporter) {
    reporter.setFatalSink([folder](const CrashReport& report) { writeToOutbox(folder, report); });
}

bool CrashReportSender::writeToOutbox(const QString& folder, const CrashReport& report) {
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return false;
    // Named by the time, so that the next start sends them oldest first; a counter for two of one
    // millisecond.
    const QString stem = QString::number(QDateTime::currentMSecsSinceEpoch()) + QLatin1Char('-') +
                         QString::number(QCoreApplication::applicationPid());
    QString path = QDir(folder).filePath(stem + QStringLiteral(".json"));
    for (int n = 1; QFile::exists(path); ++n)
        path = QDir(folder).filePath(stem + QLatin1Char('-') + QString::number(n) + QStringLiteral(".json"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const std::string text = boost::json::serialize(toJson(report));
    const bool written = file.write(text.data(), static_cast<qint64>(text.size())) == static_cast<qint64>(text.size());
    file.flush();
    file.close();
    return written;
}

QCoro::Task<int> CrashReportSender::sendOutbox(QString folder) {
    if (folder.isEmpty() || !isConfigured())
        co_return 0;
    QDir dir(folder);
    const QStringList names = dir.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
    int sent = 0;
    for (const QString& name : names) {
        const QString path = dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray bytes = file.readAll();
        file.close();
        const auto parsed = json::parse(bytes);
        if (!parsed || !parsed->is_object()) {
            qCWarning(lcCrashSender).noquote() << "the kept crash report" << name << "is no report: removed";
            QFile::remove(path);
            continue;
        }
        auto sending = sendJson(parsed->as_object());
        const bool took = co_await std::move(sending);
        if (!took)
            break;
        QFile::remove(path);
        ++sent;
    }
    co_return sent;
}

void CrashReportSender::install(std::shared_ptr<CrashReportSender> sender, CrashReporter& reporter) {
    reporter.setSink([sender = std::move(sender)](const CrashReport& report) {
        // Not awaited: the task runs on by itself and keeps the sender alive until it ends.
        auto running = [](std::shared_ptr<CrashReportSender> owner, CrashReport copy) -> QCoro::Task<void> {
            auto sending = owner->send(std::move(copy));
            co_await std::move(sending);
        }(sender, report);
    });
}

} // namespace zanth
