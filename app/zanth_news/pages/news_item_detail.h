#pragma once

#include "zanth_common/models/content/cms_news.h"
#include "zanth_news/ui/news_detail_parts.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

namespace zanth {
class StatsLine;
class ZanthEmptyResult;
}

namespace zanth::news {

class NewsItemDetailStateLocal;

// The body of the item: its markdown, its files and the counters with the actions.
class NewsItemDetailContent : public QWidget {
    Q_OBJECT
public:
    NewsItemDetailContent(const NewsDetailServices& services, const CmsNews& news, QWidget* parent = nullptr);

    ZanthMarkdownContent* markdown() const { return m_markdown; }
    QList<QWidget*> attachmentButtons() const { return m_attachments; }
    StatsLine* statsLine() const { return m_stats; }

private:
    void rebuildStats();
    void share();
    void shareElsewhere();

    NewsDetailServices m_services;
    CmsNews m_news;
    ZanthMarkdownContent* m_markdown = nullptr;
    QList<QWidget*> m_attachments;
    QWidget* m_statsHost = nullptr;
    StatsLine* m_stats = nullptr;
};

// The page of one news item, with a fixed header block or a collapsing picture above the body.
class NewsItemDetail : public QWidget {
    Q_OBJECT
public:
    enum class Shown { loading, fixedHeader, pictureHeader, empty };

    NewsItemDetail(NewsDetailServices services, std::int64_t newsId, std::optional<CmsNews> news,
                   QWidget* parent = nullptr);
    ~NewsItemDetail() override;

    Shown shown() const { return m_shown; }
    // The item the frame was built for; 0 without one.
    std::int64_t shownNewsId() const { return m_shownId; }
    NewsDetailAppBarContent* header() const { return m_header; }
    NewsItemDetailContent* content() const { return m_content; }
    QWidget* frame() const { return m_frame; }
    // The header block's height for the item in a window this wide.
    int headerHeight(const CmsNews& news, int windowWidth) const;
    double tagsHeight() const { return m_tagsHeight; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void scheduleRebuild();
    void rebuild();
    void watchErrors();

    NewsDetailServices m_services;
    std::unique_ptr<NewsItemDetailStateLocal> m_local;
    Shown m_shown = Shown::loading;
    std::int64_t m_shownId = 0;
    QPointer<QWidget> m_frame;
    NewsDetailAppBarContent* m_header = nullptr;
    NewsItemDetailContent* m_content = nullptr;
    double m_tagsHeight = 0;
    int m_builtWidth = 0;
    bool m_rebuildPending = false;
    bool m_itemDialog = false;
    bool m_favouriteDialog = false;
};

} // namespace zanth::news
