#pragma once

#include "zanth_common/models/content/cms_news.h"
#include "zanth_news/stores/cms_comments_state.h"

#include <QObject>

namespace zanth::news {

class NewsState;

// The comments page's own store: it makes the page's item current, holds that item's comments
// and tells the page when it is ready and whether it is scrolled down.
class NewsCommentsState : public QObject {
    Q_OBJECT
public:
    struct Collaborators {
        std::function<CmsCommentsRepository*()> repository;
        std::function<NewsState*()> news;
    };

    NewsCommentsState(std::int64_t newsId, Collaborators collaborators, QObject* parent = nullptr);

    std::int64_t newsId() const { return m_newsId; }
    // Null before initialize().
    CmsCommentsState* commentsState() const { return m_comments.get(); }
    bool isInitialized() const { return m_isInitialized; }
    QBindable<bool> bindableIsInitialized() { return &m_isInitialized; }
    bool isScrollingDown() const { return m_isScrollingDown; }
    QBindable<bool> bindableIsScrollingDown() { return &m_isScrollingDown; }
    void setScrollingDown(bool value) { m_isScrollingDown = value; }

    // Ready also when the item or its comments failed to load.
    QCoro::Task<void> initialize(std::optional<CmsNews> news = std::nullopt);
    QCoro::Task<void> dispose();

private:
    std::int64_t m_newsId;
    Collaborators m_c;
    std::unique_ptr<CmsCommentsState> m_comments;
    Lifetime m_lifetime;
    QProperty<bool> m_isInitialized{false};
    QProperty<bool> m_isScrollingDown{false};
};

} // namespace zanth::news
