#pragma once

#include "zanth_common/models/content/cms_activity.h"
#include "zanth_common/stores/favorites/favorite_content_state.h"

#include <QList>

#include <functional>

namespace zanth {

class CmsFavoritesRepository;
class DiscountsState;

// The discounts the user marked as favourites, for the favourites page. It keeps no list of its
// own: they go into the discounts' list, and its list is that list's favourites.
class FavoriteDiscountsState : public FavoriteContentState {
    Q_OBJECT
public:
    struct Collaborators {
        std::function<CmsFavoritesRepository*()> repository;
        std::function<DiscountsState*()> discounts;
    };

    explicit FavoriteDiscountsState(Collaborators collaborators, QObject* parent = nullptr);

    QList<CmsDiscount> favoriteDiscounts() const;

    QString toString() const;

protected:
    bool canLoad() const override;
    QCoro::Task<Page> fetchPage(int page) override;
    void clearSharedMarks() override;
    const char* reloadTaskName() const override { return "FavoriteDiscountsState::loadFavorites"; }

private:
    DiscountsState* discountsState() const;

    Collaborators m_c;
};

} // namespace zanth
