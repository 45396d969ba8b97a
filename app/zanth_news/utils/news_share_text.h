#pragma once

#include "zanth_common/models/content/cms_news.h"

#include <QString>

namespace zanth::news {

// The most a text shared beside a picture may hold.
inline constexpr int kSharedTextWithPictureLimit = 4096;

// The markdown body as the reader sees it, paragraphs on lines of their own; no markup of it is
// interpreted beyond the markdown and nothing is loaded.
QString newsPlainText(const QString& markdown);
// The title, a blank line, then the body's text; beside a picture cut to the limit with "...".
QString newsShareText(const CmsNews& news, bool withPicture);

} // namespace zanth::news
