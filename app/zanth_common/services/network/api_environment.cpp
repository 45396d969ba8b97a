#include "api_environment.h"

#include "zanth_common/services/settings/settings.h"

namespace zanth::api_environment {

QString backendUrl(const Settings& settings) {
    const auto uri = settings.backendUri();
    if (!uri)
        return {};
    // Read before every request, while the address hardly ever changes.
    thread_local QUrl lastUri;
    thread_local QString lastText;
    if (lastText.isNull() || *uri != lastUri) {
        lastUri = *uri;
        lastText = uri->toString(QUrl::StripTrailingSlash);
    }
    return lastText;
}

QString accessToken(const Settings& settings) {
    return settings.accessToken();
}

QString refreshToken(const Settings& settings) {
    return settings.refreshToken();
}

void storeTokens(Settings& settings, const QString& access, const QString& refresh) {
    settings.setRefreshToken(refresh);
    settings.setAccessToken(access);
}

void clearRefreshToken(Settings& settings) {
    settings.setRefreshToken(QString());
}

bool isAccessTokenValid(const Settings& settings) {
    return settings.isAccessTokenValid();
}

bool isRefreshTokenValid(const Settings& settings) {
    return settings.isRefreshTokenValid();
}

bool fullSentryCoverage(const Settings& settings) {
    return settings.fullSentryCoverage();
}

bool isVeskFlavour(const Settings& settings) {
    return settings.app() == App::vesk;
}

HeaderList appInfoHeaders(const Settings& settings) {
    HeaderList list;
    for (auto it = settings.appInfoHeaders().cbegin(); it != settings.appInfoHeaders().cend(); ++it)
        list.append({it.key(), it.value()});
    return list;
}

QString realm(const Settings& settings) {
    return BackendsName::realm(settings.backend());
}

QString clientId(const Settings& settings) {
    return BackendsName::clientId(settings.backend());
}

QString clientSecret(const Settings& settings) {
    return BackendsName::clientSecret(settings.backend());
}

} // namespace zanth::api_environment
