#pragma once

#include "http_types.h"

#include <QMap>
#include <QString>

namespace zanth {

class Settings;

// The headers of one picture request, read from the settings at the call: "authorization" with the
// current access token only for the back end's own origin (scheme, host and port), then the extra
// headers, which replace one of the same name. An extra "authorization" is dropped for any other
// origin, so no token leaves for another host whoever passes it.
HeaderList networkImageHeaders(const Settings& settings, const QString& url,
                               const QMap<QString, QString>& extraHeaders = {});

} // namespace zanth
