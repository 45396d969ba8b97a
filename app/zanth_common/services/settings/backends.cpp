#include "backends.h"

#include "deployment.h"
#include "string_to_base64.h"

namespace zanth {

namespace {

const char* backendKey(Backends backend) {
    switch (backend) {
    case Backends::prod:
        return "prod";
    case Backends::fakeProd:
        return "fakeProd";
    case Backends::dev:
        return "dev";
    case Backends::mtest:
        return "mtest";
    case Backends::vesk:
        return "vesk";
    case Backends::veskProd:
        return "veskProd";
    case Backends::custom:
        return "custom";
    }
    return "custom";
}

bool isKeptInBase64(Backends backend) {
    return backend != Backends::mtest && backend != Backends::custom;
}

std::optional<Deployment::Origin> originOf(Backends backend) {
    QString text = Deployment::current().value({"environments", backendKey(backend), "origin"});
    if (isKeptInBase64(backend))
        text = StringToBase64().decode(text);
    return Deployment::parseOrigin(text);
}

QString originText(const QString& scheme, const QString& host) {
    QUrl url;
    url.setScheme(scheme);
    url.setHost(host);
    return url.toString();
}

} // namespace

QString BackendsName::name(Backends backend) {
    return QString::fromLatin1(backendKey(backend));
}

QString BackendsName::toString(Backends backend) {
    return QStringLiteral("Backends.") + name(backend);
}

QString BackendsName::url(Backends backend) {
    const auto origin = originOf(backend);
    return origin ? originText(origin->scheme, origin->host) : QString();
}

QString BackendsName::fullUrl(Backends backend) {
    const auto origin = originOf(backend);
    if (!origin)
        return {};
    const QString base = originText(origin->scheme, origin->host) + QLatin1Char(':');
    if (backend == Backends::custom)
        return origin->explicitPort ? base + QString::number(origin->port) : base;
    return base + QString::number(origin->port);
}

std::optional<int> BackendsName::port(Backends backend) {
    const auto origin = originOf(backend);
    if (!origin)
        return std::nullopt;
    return origin->port;
}

QString BackendsName::realm(Backends backend) {
    if (backend != Backends::custom) {
        const QString deployed = Deployment::current().value({"environments", backendKey(backend), "realm"});
        if (!deployed.isEmpty())
            return deployed;
    }
    switch (backend) {
    case Backends::prod:
        return QStringLiteral("lumo_prod");
    case Backends::fakeProd:
        return QStringLiteral("lumo-tst");
    case Backends::dev:
        return QStringLiteral("lumo_preprod");
    case Backends::mtest:
        return QStringLiteral("lumobe");
    case Backends::vesk:
    case Backends::veskProd:
        return QStringLiteral("vesk");
    case Backends::custom:
        return {};
    }
    return {};
}

QString BackendsName::clientId(Backends backend) {
    if (backend == Backends::vesk || backend == Backends::veskProd) {
        const QString deployed =
            Deployment::current().value({"environments", backendKey(backend), "clientId"});
        if (!deployed.isEmpty())
            return deployed;
    }
    switch (backend) {
    case Backends::vesk:
        return QStringLiteral("dev-vesk-app");
    case Backends::veskProd:
        return QStringLiteral("prod-vesk-app");
    default:
        return StringToBase64().decode(Deployment::current().value({"mainClientId"}));
    }
}

QString BackendsName::clientSecret(Backends backend) {
    switch (backend) {
    case Backends::prod:
    case Backends::fakeProd:
    case Backends::dev:
        return Deployment::current().value({"environments", backendKey(backend), "clientSecret"});
    case Backends::vesk:
    case Backends::veskProd:
        return Deployment::current().value({"veskClientSecret"});
    case Backends::mtest:
    case Backends::custom:
        return {};
    }
    return {};
}

int defaultPortOf(const QString& scheme) {
    if (scheme.compare(QLatin1String("https"), Qt::CaseInsensitive) == 0)
        return 443;
    if (scheme.compare(QLatin1String("http"), Qt::CaseInsensitive) == 0)
        return 80;
    return -1;
}

std::optional<QUrl> normalizeBackendUri(const QString& text) {
    // Read before every request, while the stored text hardly ever changes.
    thread_local QString lastText;
    thread_local std::optional<QUrl> lastUri;
    if (!lastText.isNull() && text == lastText)
        return lastUri;
    const QString trimmed = text.trimmed();
    lastUri = trimmed.isEmpty() ? std::nullopt : normalizeBackendUri(QUrl(trimmed));
    lastText = text.isNull() ? QStringLiteral("") : text;
    return lastUri;
}

std::optional<QUrl> normalizeBackendUri(const QUrl& uri) {
    if (uri.isEmpty() || !uri.isValid())
        return std::nullopt;
    QUrl normalized = uri;
    if (normalized.port() != -1 && normalized.port() == defaultPortOf(normalized.scheme()))
        normalized.setPort(-1);
    return normalized;
}

} // namespace zanth
