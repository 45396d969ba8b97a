#pragma once

#include "zanth_health/models/cms_health.h"

namespace zanth {
class ZanthRouter;
}

namespace zanth::health::nav {

// The office's page, the item as the navigation's extra value and its id in the path.
void goToForHomiesHealthPage(ZanthRouter& router, const CmsHealth& item);

} // namespace zanth::health::nav
