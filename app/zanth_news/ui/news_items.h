#pragma once

#include "zanth_common/models/content/cms_news.h"
#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/kit/skeleton_shapes.h"

#include <QMap>
#include <QWidget>

#include <functional>
#include <optional>

namespace zanth {
class InkSurface;
class KitContext;
class TextView;
class VirtualList;
}

namespace zanth::news {

// What the news cards need of the session: the storage's address for stored pictures, a
// picture's request headers, and the item's page.
struct NewsCardServices {
    KitContext* kit = nullptr;
    std::function<QString()> storageBase;
    std::function<QMap<QString, QString>(const QString& url)> imageHeaders;
    std::function<void(const CmsNews&)> open;
};

// A list of the news pages over the page's own background, its rows made as they come into view.
VirtualList* newsListView(QWidget* parent, const QString& name, const QString& accessibleName, int estimatedRowHeight);

// The key of a picture in the image cache: the version-5 UUID of its address in the URL namespace.
QString newsImageCacheKey(const QString& url);
// The creation date for a draft, the publication date otherwise.
QDateTime newsShownDate(const CmsNews& news);

// The card of the feed, the by-tag list and the favourites: framed green until read.
class NewsItem : public QWidget {
    Q_OBJECT
public:
    struct Settings {
        bool showImage = true;
        bool showPin = true;
        std::optional<int> titleLines;
    };
    static constexpr char32_t kImportantGlyph = 59754;
    static constexpr char32_t kPinGlyph = 59549;
    static constexpr int kImageHeight = 168;
    static constexpr int kRadius = 16;

    NewsItem(NewsCardServices services, Settings settings, QWidget* parent = nullptr);

    // Shows another item: a list reuses its cards.
    void setNews(const CmsNews& news);
    const std::optional<CmsNews>& news() const { return m_news; }
    bool framed() const;
    InkSurface* surface() const { return m_surface; }
    TextView* titleView() const { return m_title; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    NewsCardServices m_services;
    Settings m_settings;
    std::optional<CmsNews> m_news;
    QWidget* m_content = nullptr;
    TextView* m_title = nullptr;
    InkSurface* m_surface = nullptr;
    Binding m_viewed;
};

// The home page's card: title, excerpt, date and the counters.
class NewsItemForHomePage : public QWidget {
    Q_OBJECT
public:
    NewsItemForHomePage(NewsCardServices services, const CmsNews& news, QWidget* parent = nullptr);
    // What takes the taps and the focus.
    QWidget* surface() const;
};

// The shimmering outline of a card while the feed loads.
class NewsSkeleton : public SkeletonShapes {
    Q_OBJECT
public:
    NewsSkeleton(KitContext& kit, bool withImage, int spaceBelow, QWidget* parent = nullptr);
    QList<Shape> shapes() const override;
    QSize sizeHint() const override;

private:
    bool m_withImage;
    int m_spaceBelow;
};

} // namespace zanth::news
