#pragma once

#include "zanth_common/models/user/zanth_user.h"
#include "zanth_education/models/cms_education.h"

namespace zanth {
class ZanthRouter;
}

// The education's pages, opened by their route names on the program's router; the page's argument
// goes as the navigation's extra value.
namespace zanth::education::nav {

void goToTrainingCollection(ZanthRouter& router, CmsContentType type);
void goToTrainingDetailPage(ZanthRouter& router, const CmsTraining& training);
void goToEducationContactsPage(ZanthRouter& router, const QList<ZanthUser>& contacts);
// The activities poster's webinars.
void goToWebinars(ZanthRouter& router);

} // namespace zanth::education::nav
