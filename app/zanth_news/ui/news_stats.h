#pragma once

#include "zanth_common/models/content/cms_news.h"

#include <QWidget>

namespace zanth {
class KitContext;
class TextView;
}

namespace zanth::news {

// How many read the item and how many liked it, following its summary as the stores change it.
class NewsStats : public QWidget {
    Q_OBJECT
public:
    static constexpr char32_t kViewsGlyph = 59622;
    static constexpr char32_t kLikesGlyph = 59400;

    NewsStats(KitContext& kit, const CmsNews& news, QWidget* parent = nullptr);

    QString viewsText() const;
    QString likesText() const;

private:
    TextView* m_views = nullptr;
    TextView* m_likes = nullptr;
};

} // namespace zanth::news
