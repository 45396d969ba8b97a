#pragma once

#include <QString>

namespace zanth {
class ZanthRouter;
}

namespace zanth::activities {

// The events of a tag: "activity_by_tag_page" with the tag as it is written.
void goToActivityByTagsPage(ZanthRouter& router, const QString& tag);

} // namespace zanth::activities
