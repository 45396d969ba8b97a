#pragma once

#include <QString>
#include <QUrl>

#include <array>
#include <optional>

namespace zanth {

// The back-end environments; the order is the index.
enum class Backends { prod, fakeProd, dev, mtest, vesk, veskProd, custom };

// Operations on Backends. Addresses, client id and secrets come from the deployment
// (Deployment::current()); base64-kept ones are decoded on every call. An environment whose
// origin the deployment lacks or rejects has the empty url and fullUrl.
struct BackendsName {
    static constexpr std::array<Backends, 7> values() {
        return {Backends::prod, Backends::fakeProd, Backends::dev,   Backends::mtest,
                Backends::vesk, Backends::veskProd, Backends::custom};
    }
    static QString name(Backends backend);     // "prod"
    static QString toString(Backends backend); // "Backends.prod"

    // scheme + "://" + host, without the port.
    static QString url(Backends backend);
    // url + ":" + the port the environment is reached on (443 unless the deployment names
    // another); custom gives url + ":" + only a port the deployment names.
    static QString fullUrl(Backends backend);
    // The port the environment is reached on; none when its origin is absent.
    static std::optional<int> port(Backends backend);
    static QString realm(Backends backend);
    static QString clientId(Backends backend);
    static QString clientSecret(Backends backend);
};

// The default port of a scheme (443 for https, 80 for http), -1 for other schemes.
int defaultPortOf(const QString& scheme);

// A back-end address as it is compared, stored and used: parsed, the scheme's default port and
// a bare trailing ":" dropped. None when the text is empty or does not parse.
std::optional<QUrl> normalizeBackendUri(const QString& text);
std::optional<QUrl> normalizeBackendUri(const QUrl& uri);

} // namespace zanth
