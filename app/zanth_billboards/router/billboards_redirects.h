#pragma once

#include "zanth_billboards/models/billboard.h"

#include <QCoroTask>

#include <cstdint>
#include <functional>

namespace zanth {
class ZanthRouter;
}

namespace zanth::billboards {

// The ad's page; the list's ad goes along, so the page opens without a request. A replacement
// takes the current page's place and passes no ad.
QCoro::Task<void> goToBillboardPage(ZanthRouter& router, std::int64_t id, BillboardPtr billboard = nullptr,
                                    bool isReplacement = false);
void goToBillboardsInfoPage(ZanthRouter& router);
void goToBillboardsMyPage(ZanthRouter& router);
void goToBillboardCreationPage(ZanthRouter& router);
// The edit page over the ad, ended when it closes; `saved` runs after a save.
QCoro::Task<void> goToBillboardEditingPage(ZanthRouter& router, BillboardPtr billboard,
                                           std::function<QCoro::Task<void>()> saved = {});
// The id of the ad route's path; -1 when it is missing or no number.
std::int64_t billboardIdFromRouterParams(const QString& text);

} // namespace zanth::billboards
