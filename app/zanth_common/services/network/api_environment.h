#pragma once

#include "http_types.h"

#include <QString>

namespace zanth {
class Settings;
}

namespace zanth::api_environment {

// What the HTTP clients read from the settings at every request.
QString backendUrl(const Settings& settings); // the stored back-end address, "" when none
QString accessToken(const Settings& settings);
QString refreshToken(const Settings& settings);
void storeTokens(Settings& settings, const QString& accessToken, const QString& refreshToken);
void clearRefreshToken(Settings& settings);
bool isAccessTokenValid(const Settings& settings);
bool isRefreshTokenValid(const Settings& settings);
bool fullSentryCoverage(const Settings& settings);
bool isVeskFlavour(const Settings& settings);
HeaderList appInfoHeaders(const Settings& settings);
// Of the chosen environment, for the token endpoint.
QString realm(const Settings& settings);
QString clientId(const Settings& settings);
QString clientSecret(const Settings& settings);

} // namespace zanth::api_environment
