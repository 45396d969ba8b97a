#include "settings.h"

#include "deployment.h"
#include "jwt.h"
#include "package_info.h"
#include "settings_log.h"
#include "zanth_common/services/service_registry.h"

#include <QDateTime>

namespace zanth {

namespace {

SettingsStores& configuredStores() {
    static SettingsStores stores;
    return stores;
}

std::function<QString()>& cmsAppIdProvider() {
    static std::function<QString()> provider;
    return provider;
}

// The demo login whose user sees the marketplace variants of several screens, unless the
// deployment names another.
const QString kMarketPlaceLogin = QStringLiteral("pix-demo5");

} // namespace

Settings::Settings(SettingsStores stores) : StorageSettings(std::move(stores)) {}

void Settings::setStores(SettingsStores stores) {
    configuredStores() = std::move(stores);
}

std::shared_ptr<Settings> Settings::create(App app, SettingsStores stores) {
    if (app == App::vesk)
        return std::make_shared<VeskSettings>(std::move(stores));
    return std::make_shared<ZanthSettings>(std::move(stores));
}

QCoro::Task<Settings*> Settings::getOrRegister(ServiceRegistry& registry) {
    if (Settings* registered = registry.find<Settings>())
        co_return registered;
    auto findingApp = appByPackageName();
    const App app = co_await std::move(findingApp);
    std::shared_ptr<Settings> settings = create(app, configuredStores());
    settings->setCryptoProDynamicConfigsEnabled(false);
    settings->setAppUpdateStoryPending(false);
    auto initializing = settings->initStorage();
    co_await std::move(initializing);
    // Another caller may have finished first while this one awaited.
    if (Settings* registered = registry.find<Settings>())
        co_return registered;
    registry.registerSingleton<Settings>(settings);
    co_return settings.get();
}

QCoro::Task<App> Settings::appByPackageName() {
    const QString veskId = AppExt::veskPackageId();
    const QString installed = PackageInfo::installed().packageName;
    co_return !veskId.isEmpty() && installed == veskId ? App::vesk : App::zanth;
}

DefaultValues Settings::defaultValues() const {
    DefaultValues table = StorageSettings::defaultValues();
    const App flavour = app();
    table.set(QStringLiteral("appName"), AppExt::appName(flavour));
    table.set(QStringLiteral("backendUri"), BackendsName::fullUrl(AppExt::defaultBackend(flavour)));
    table.set(QStringLiteral("isCalendarPushAvailableKey"), flavour != App::vesk);
    table.set(QStringLiteral("noticesSettings"),
              flavour == App::vesk ? veskNoticesSettings() : mainNoticesSettings());
    return table;
}

Backends Settings::backend() const {
    const std::optional<QUrl> uri = backendUri();
    if (!uri)
        return Backends::custom;
    QUrl origin;
    origin.setScheme(uri->scheme());
    origin.setHost(uri->host());
    const QString originText = origin.toString();
    const int port = uri->port(defaultPortOf(uri->scheme()));
    // Where environments share an origin (a stand that serves them all), the flavour's own wins.
    for (Backends candidate : {AppExt::defaultBackend(app()), Backends::prod, Backends::mtest, Backends::dev,
                               Backends::fakeProd, Backends::vesk, Backends::veskProd}) {
        const QString url = BackendsName::url(candidate);
        if (url.isEmpty() || url != originText)
            continue;
        if (BackendsName::port(candidate) == port)
            return candidate;
    }
    return Backends::custom;
}

std::optional<QUrl> Settings::baseMatrixUri() const {
    const std::optional<QUrl> uri = backendUri();
    if (!uri)
        return std::nullopt;
    const QUrl matrix(uri->toString() + QStringLiteral("/_matrix"));
    if (!matrix.isValid())
        return std::nullopt;
    return matrix;
}

qint64 Settings::nowMs() const {
    return m_nowMs ? m_nowMs() : QDateTime::currentMSecsSinceEpoch();
}

bool Settings::isAccessTokenValid() const {
    return isTokenValid(accessToken(), TokenKind::access, nowMs());
}

bool Settings::isRefreshTokenValid() const {
    return isTokenValid(refreshToken(), TokenKind::refresh, nowMs());
}

bool Settings::isCryptoBackend() const {
    const Backends current = backend();
    return current == Backends::mtest || current == Backends::dev;
}

bool Settings::isMarketPlaceUser() const {
    const auto record = user();
    if (!record)
        return false;
    const boost::json::value* upn = record->if_contains("userPrincipalName");
    if (!upn || !upn->is_string())
        return false;
    const auto& raw = upn->get_string();
    const QString login = QString::fromUtf8(raw.data(), static_cast<qsizetype>(raw.size()));
    return login.section(QLatin1Char('@'), 0, 0) == marketPlaceLogin();
}

QString Settings::marketPlaceLogin() {
    const QString configured = Deployment::current().value({"marketPlaceLogin"}).trimmed();
    return configured.isEmpty() ? kMarketPlaceLogin : configured;
}

QMap<QString, QString> Settings::cmsImageHeaders() {
    static const QMap<QString, QString> headers = [] {
        const auto& provider = cmsAppIdProvider();
        return QMap<QString, QString>{{QStringLiteral("App-Id"), provider ? provider() : QString()}};
    }();
    return headers;
}

void Settings::setCmsAppIdProvider(std::function<QString()> provider) {
    cmsAppIdProvider() = std::move(provider);
}

QStringList ZanthSettings::appTabs() const {
    return {QStringLiteral("home"), QStringLiteral("chat"), QStringLiteral("calendar"),
            QStringLiteral("services"), QStringLiteral("contacts")};
}

QStringList VeskSettings::appTabs() const {
    return {QStringLiteral("home"), QStringLiteral("chat"), QStringLiteral("services"),
            QStringLiteral("contacts")};
}

} // namespace zanth
