/*
 * Lives as a direct child of the kit context, which is how of() finds it and what destroys it; the
 * loader is only referenced and must outlive it.
 */
#include "zanth_image_services.h"

namespace zanth {

ZanthImageServices::ZanthImageServices(KitContext& kit, NetworkImageLoader& loader, HeadersFor headersFor)
    : QObject(&kit), m_loader(loader), m_headersFor(std::move(headersFor)) {}

ZanthImageServices* ZanthImageServices::of(const KitContext& kit) {
    return kit.findChild<ZanthImageServices*>(QString(), Qt::FindDirectChildrenOnly);
}

HeaderList ZanthImageServices::headersFor(const QString& url, const QMap<QString, QString>& extra) const {
    // A supplied function takes over entirely, extra headers included; only without one are the
    // extras copied as they are.
    if (m_headersFor)
        return m_headersFor(url, extra);
    HeaderList list;
    for (auto it = extra.cbegin(); it != extra.cend(); ++it)
        headers::set(list, it.key(), it.value());
    return list;
}

void ZanthImageServices::reportAssetFailure(const QString& source) const {
    if (m_assetFailed)
        m_assetFailed(source);
}

} // namespace zanth
