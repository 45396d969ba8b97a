/*
 * Packs an ad and an optional callback into the variant map a route carries, and unpacks it on the
 * other side. Both functions must agree on the two keys and the exact stored types.
 */
#include "billboard_edit_route.h"

#include <QVariantMap>

namespace zanth::billboards {

QVariant billboardEditExtra(BillboardPtr billboard, BillboardEditedCallback callback) {
    QVariantMap extra;
    extra.insert(QStringLiteral("billboard"), QVariant::fromValue(billboard));
    // An empty callback adds no key; the reader then finds an invalid variant and leaves its own
    // callback empty.
    if (callback)
        extra.insert(QStringLiteral("callback"), QVariant::fromValue(callback));
    return extra;
}

BillboardEditArguments billboardEditArguments(const QVariant& extra) {
    if (extra.metaType() != QMetaType::fromType<QVariantMap>())
        return {};
    const QVariantMap map = extra.toMap();
    const QVariant ad = map.value(QStringLiteral("billboard"));
    if (ad.metaType() != QMetaType::fromType<BillboardPtr>())
        return {};
    BillboardEditArguments out;
    out.billboard = ad.value<BillboardPtr>();
    const QVariant callback = map.value(QStringLiteral("callback"));
    if (callback.metaType() == QMetaType::fromType<BillboardEditedCallback>())
        out.callback = callback.value<BillboardEditedCallback>();
    return out;
}

} // namespace zanth::billboards
