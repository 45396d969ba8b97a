#pragma once

#include "zanth_common/models/content/cms_activity.h"
#include "zanth_common/stores/favorites/favorite_content_state.h"

#include <QList>

#include <functional>

namespace zanth {

class CmsFavoritesRepository;
class ActivitiesState;

// The events the user marked as favourites, for the favourites page. It keeps no list of its own:
// the events go into the poster's pool, and its list is the pool's favourite events.
class FavoriteActivitiesState : public FavoriteContentState {
    Q_OBJECT
public:
    struct Collaborators {
        std::function<CmsFavoritesRepository*()> repository;
        std::function<ActivitiesState*()> activities;
    };

    explicit FavoriteActivitiesState(Collaborators collaborators, QObject* parent = nullptr);

    // The pool's favourite events, in pool order.
    QList<BaseCmsActivity> activities() const;

    QString toString() const;

protected:
    bool canLoad() const override;
    QCoro::Task<Page> fetchPage(int page) override;
    void clearSharedMarks() override;
    const char* reloadTaskName() const override { return "FavoriteActivitiesState::loadFavorites"; }

private:
    ActivitiesState* activitiesState() const;

    Collaborators m_c;
};

} // namespace zanth
