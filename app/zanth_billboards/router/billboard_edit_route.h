#pragma once

#include "zanth_billboards/models/billboard.h"

#include <QCoroTask>
#include <QVariant>

#include <functional>

namespace zanth::billboards {

// Run after a save, before "Изменения внесены": the ad page reloads its ad by it.
using BillboardEditedCallback = std::function<QCoro::Task<void>()>;

// What the edit route carries: the ad under "billboard" and, optionally, the callback under
// "callback". Anything of another shape is no ad.
struct BillboardEditArguments {
    BillboardPtr billboard;
    BillboardEditedCallback callback;
};
QVariant billboardEditExtra(BillboardPtr billboard, BillboardEditedCallback callback);
BillboardEditArguments billboardEditArguments(const QVariant& extra);

} // namespace zanth::billboards

Q_DECLARE_METATYPE(zanth::billboards::BillboardEditedCallback)
