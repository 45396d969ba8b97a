#pragma once

#include "zanth_common/models/content/cms_news.h"

namespace zanth {
class ZanthRouter;
}

namespace zanth::news {

// The item's page, handed the item so that it shows at once.
void goToNewsItemDetail(ZanthRouter& router, const CmsNews& news);
// The news of one tag, the tag passed as given.
void goToNewsByTagsPage(ZanthRouter& router, const QString& tag);

} // namespace zanth::news
