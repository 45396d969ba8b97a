#include "before_send.h"

#include "zanth_common/models/app_exceptions.h"
#include "zanth_common/services/settings/settings.h"
#include "zanth_common/utils/json.h"

#include <QRandomGenerator>

namespace zanth {

namespace {

bool isInvalidTokenReport(const CrashReport& report) {
    if (report.kind != CrashReport::Kind::Exception)
        return false;
    // Detached tasks name the type with its namespace.
    if (report.exceptionType == QLatin1String("TokenInvalidException") ||
        report.exceptionType.endsWith(QLatin1String("::TokenInvalidException")))
        return true;
    // The load-result runner reports it by its text alone.
    return report.exceptionType.isEmpty() && report.message == TokenInvalidException().toString();
}

QString randomHex(int bytes) {
    QByteArray random(bytes, Qt::Uninitialized);
    for (char& c : random)
        c = static_cast<char>(QRandomGenerator::global()->bounded(256));
    return QString::fromLatin1(random.toHex());
}

std::optional<QString> upnOf(const Settings& settings) {
    const auto user = settings.user();
    const boost::json::value* upn = user ? user->if_contains("userPrincipalName") : nullptr;
    if (!upn || !upn->is_string() || upn->get_string().empty())
        return std::nullopt;
    return json::toQString(upn->get_string());
}

} // namespace

std::optional<CrashReport> beforeSend(CrashReport report, const Settings* settings) {
    if (isInvalidTokenReport(report))
        return std::nullopt;

    QList<QPair<QString, QString>> tags;
    const auto uri = settings ? settings->backendUri() : std::nullopt;
    tags.append(
        {QStringLiteral("backendName"), settings ? BackendsName::name(settings->backend()) : QString()});
    tags.append({QStringLiteral("backendUrl"), uri ? uri->toString() : QString()});
    if (const auto upn = settings ? upnOf(*settings) : std::nullopt) {
        tags.append({QStringLiteral("userUpn"), *upn});
    } else if (const auto login = settings ? settings->login() : std::nullopt;
               login && !login->trimmed().isEmpty()) {
        tags.append({QStringLiteral("userPrevUpn"), *login + settings->domain().value_or(QString())});
    }
    tags.append({QStringLiteral("platform"), QStringLiteral("desktop")});
    report.tags = std::move(tags);

    report.contexts = {CrashContext{QStringLiteral("trace"),
                                    {{QStringLiteral("trace_id"), randomHex(16)},
                                     {QStringLiteral("span_id"), randomHex(8)},
                                     {QStringLiteral("op"), QString()}}}};
    return report;
}

void configureCrashReports(std::weak_ptr<const Settings> settings, double tracesSampleRate) {
    CrashReporter& reporter = CrashReporter::instance();
    reporter.setBeforeSend([settings = std::move(settings)](CrashReport report) {
        const std::shared_ptr<const Settings> current = settings.lock();
        return beforeSend(std::move(report), current.get());
    });
    reporter.setTracesSampleRate(tracesSampleRate);
}

} // namespace zanth
