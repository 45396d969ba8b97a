#pragma once

#include "zanth_common/models/content/cms_news.h"
#include "zanth_common/ui/bind/list_model.h"
#include "zanth_news/ui/news_items.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace zanth {
class KitContext;
class PullToRefresh;
class VirtualList;
class ZanthAppBar;
}

namespace zanth::stories {
class StoriesState;
}

namespace zanth::news {

class NewsPageStateLocal;
class NewsState;

struct NewsPagesContext {
    KitContext* kit = nullptr;
    NewsState* news = nullptr;
    stories::StoriesState* stories = nullptr; // null: no strip
    NewsCardServices cards;
    std::function<void(std::int64_t storyId)> openStory;
    std::function<QCoro::Task<void>(QString error, QString requestId)> showError;
};

// One row of the feed's list.
struct NewsPageRow {
    enum class Kind { tabs, empty, placeholder, item, more };
    Kind kind = Kind::tabs;
    QString key;
    std::optional<CmsNews> news;

    bool operator==(const NewsPageRow& other) const;
};

// The rows the list shows for the store's state: the tabs, then the empty result, three
// placeholders, or the cards with a trailing placeholder while the feed can grow.
QList<NewsPageRow> newsPageRows(const NewsState& news);

// The screen "Новости": the stories strip in the app bar, the section tabs and the paged feed.
class NewsPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kBarWithStrip = 180;
    static constexpr int kBarWithoutStrip = 56;
    static constexpr int kStripArea = 124;

    explicit NewsPage(NewsPagesContext context, QWidget* parent = nullptr);
    ~NewsPage() override;

    VirtualList* list() const { return m_list; }
    ZanthAppBar* appBar() const { return m_appBar; }
    const ListModel<NewsPageRow, QString>& rows() const { return m_rows; }
    // The text of the empty result for the current section.
    static QString emptyText(const std::optional<QString>& section);

private:
    QWidget* makeRow(QWidget* parent);
    void bindRow(QWidget* host, int row);
    QWidget* makeTabs(QWidget* parent);
    void maybeShowError();
    // Tab walks the bar, then the rows in the feed's order, whichever widgets hold them now.
    void orderTabStops();

    NewsPagesContext m_context;
    NewsPageStateLocal* m_local = nullptr;
    ListModel<NewsPageRow, QString> m_rows;
    ZanthAppBar* m_appBar = nullptr;
    QWidget* m_strip = nullptr;
    VirtualList* m_list = nullptr;
    PullToRefresh* m_pull = nullptr;
    bool m_dialogShowing = false;
    bool m_moreAsked = false;
    bool m_tabOrderPending = false;
};

} // namespace zanth::news
