#pragma once

#include "http_types.h"

#include <QString>

namespace zanth::api_environment {

// What the HTTP clients read from the settings at every request.
QString backendUrl(); // the stored back-end address, "" when none
QString accessToken();
QString refreshToken();
void storeTokens(const QString& accessToken, const QString& refreshToken);
void clearRefreshToken();
bool isAccessTokenValid();
bool isRefreshTokenValid();
bool fullSentryCoverage();
bool isVeskFlavour();
HeaderList appInfoHeaders();
// Of the chosen environment, for the token endpoint.
QString realm();
QString clientId();
QString clientSecret();

} // namespace zanth::api_environment
