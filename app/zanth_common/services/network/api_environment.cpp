#include "api_environment.h"

#include "zanth_common/services/service_registry.h"
#include "zanth_common/services/settings/settings.h"

namespace zanth::api_environment {

namespace {

Settings* settings() {
    return ServiceRegistry::instance().find<Settings>();
}

} // namespace

QString backendUrl() {
    const Settings* s = settings();
    if (!s)
        return {};
    const auto uri = s->backendUri();
    return uri ? uri->toString(QUrl::StripTrailingSlash) : QString();
}

QString accessToken() {
    const Settings* s = settings();
    return s ? s->accessToken() : QString();
}

QString refreshToken() {
    const Settings* s = settings();
    return s ? s->refreshToken() : QString();
}

void storeTokens(const QString& access, const QString& refresh) {
    if (Settings* s = settings()) {
        s->setRefreshToken(refresh);
        s->setAccessToken(access);
    }
}

void clearRefreshToken() {
    if (Settings* s = settings())
        s->setRefreshToken(QString());
}

bool isAccessTokenValid() {
    const Settings* s = settings();
    return s && s->isAccessTokenValid();
}

bool isRefreshTokenValid() {
    const Settings* s = settings();
    return s && s->isRefreshTokenValid();
}

bool fullSentryCoverage() {
    const Settings* s = settings();
    return s && s->fullSentryCoverage();
}

bool isVeskFlavour() {
    const Settings* s = settings();
    return s && s->app() == App::vesk;
}

HeaderList appInfoHeaders() {
    HeaderList list;
    if (const Settings* s = settings()) {
        for (auto it = s->appInfoHeaders().cbegin(); it != s->appInfoHeaders().cend(); ++it)
            list.append({it.key(), it.value()});
    }
    return list;
}

QString realm() {
    const Settings* s = settings();
    return s ? BackendsName::realm(s->backend()) : QString();
}

QString clientId() {
    const Settings* s = settings();
    return s ? BackendsName::clientId(s->backend()) : QString();
}

QString clientSecret() {
    const Settings* s = settings();
    return s ? BackendsName::clientSecret(s->backend()) : QString();
}

} // namespace zanth::api_environment
