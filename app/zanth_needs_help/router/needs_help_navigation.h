#pragma once

#include "zanth_needs_help/models/cms_needs_help.h"

namespace zanth {
class ZanthRouter;
}

namespace zanth::nav {

void goToForHomiesGoodDeedsPage(ZanthRouter& router);
void goToForHomiesVolunteerPage(ZanthRouter& router);
void goToNeedsHelpAchievePage(ZanthRouter& router);
// The request rides along as the route's extra: its address alone leads back to the parent.
void goToNeedsHelpDetailPage(ZanthRouter& router, const needs_help::CmsNeedsHelpInfo& item);

} // namespace zanth::nav
