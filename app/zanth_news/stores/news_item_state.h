#pragma once

#include "zanth_common/models/content/cms_news.h"
#include "zanth_common/stores/base/network_state.h"
#include "zanth_common/utils/async/lifetime.h"

#include <QCoroTask>
#include <QProperty>

#include <functional>
#include <optional>

namespace zanth::news {

class AppealsState;
class CmsNewsRepository;
class FavoriteNewsState;
class NewsState;

// The one news item open on the detail or comments page: marked viewed on its first opening, liked
// and made a favourite here, with every other copy kept in step.
class NewsItemState : public NetworkState {
    Q_OBJECT
public:
    struct Collaborators {
        std::function<CmsNewsRepository*()> repository;
        std::function<NewsState*()> news;
        std::function<AppealsState*()> appeals;
        std::function<FavoriteNewsState*()> favorites;
    };

    explicit NewsItemState(Collaborators collaborators, QObject* parent = nullptr);

    std::optional<CmsNews> currentNews() const { return m_currentNews; }
    QBindable<std::optional<CmsNews>> bindableCurrentNews() { return &m_currentNews; }
    bool isNewsInitialized() const { return m_currentNews.value().has_value(); }
    bool isFavorite() const;
    bool canHaveComments() const;

    QCoro::Task<void> setCurrentNews(std::optional<CmsNews> news);
    QCoro::Task<void> triggerLike();
    QCoro::Task<void> triggerFavorite();
    // At logout: the next user must not meet this one's open item and its marks.
    void reset();

private:
    Collaborators m_c;
    Lifetime m_lifetime;
    QProperty<std::optional<CmsNews>> m_currentNews;
};

} // namespace zanth::news
