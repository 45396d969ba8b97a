#pragma once

#include "kit_context.h"
#include "zanth_common/services/network/http_types.h"

#include <QMap>
#include <QObject>
#include <QString>

#include <functional>

namespace zanth {

class NetworkImageLoader;

// What the picture elements need beyond the kit context: the network image loader, the request
// headers of an address (read at each request) and where a missing asset is reported. The
// composition root makes one as a child of the kit context; elements find it there.
class ZanthImageServices : public QObject {
    Q_OBJECT
public:
    using HeadersFor = std::function<HeaderList(const QString& url, const QMap<QString, QString>& extra)>;
    using AssetFailed = std::function<void(const QString& source)>;

    ZanthImageServices(KitContext& kit, NetworkImageLoader& loader, HeadersFor headersFor);

    // The services of the kit context; null when it has none (network pictures then fail).
    static ZanthImageServices* of(const KitContext& kit);

    NetworkImageLoader& loader() const { return m_loader; }
    HeaderList headersFor(const QString& url, const QMap<QString, QString>& extra) const;
    void setAssetFailed(AssetFailed failed) { m_assetFailed = std::move(failed); }
    void reportAssetFailure(const QString& source) const;

private:
    NetworkImageLoader& m_loader;
    HeadersFor m_headersFor;
    AssetFailed m_assetFailed;
};

} // namespace zanth
