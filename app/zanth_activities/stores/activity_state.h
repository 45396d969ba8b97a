#pragma once

#include "zanth_common/models/content/cms_activity.h"
#include "zanth_common/models/load_result.h"
#include "zanth_common/stores/base/network_state.h"
#include "zanth_common/ui/components/content/like_state_local.h"
#include "zanth_common/utils/async/lifetime.h"

#include <QCoroTask>
#include <QPointer>
#include <QProperty>

#include <functional>
#include <optional>

namespace zanth {

class ActivitiesState;
class CmsEventsRepository;

// One event for one screen: taken from the poster's pool or loaded by id, with its like, view and
// favourite. Every change goes back into the pool, so the lists and the deck follow at once.
class ActivityState : public NetworkState {
    Q_OBJECT
public:
    struct Collaborators {
        std::function<CmsEventsRepository*()> repository;
        std::function<ActivitiesState*()> activities;
    };
    static inline const QString kNoActivityLikeText = QStringLiteral("Не удалось поставить лайк к данному элементу");
    static inline const QString kMakeFavoriteFailure = QStringLiteral("Не удалось добавить в избранное");
    static inline const QString kRemoveFavoriteFailure = QStringLiteral("Не удалось удалить из избранного");

    ActivityState(Collaborators collaborators, std::int64_t id, bool lazy = false, QObject* parent = nullptr);
    ~ActivityState() override;

    std::int64_t id() const { return m_id; }
    bool lazy() const { return m_lazy; }
    std::optional<BaseCmsActivity> activity() const { return m_activity.value(); }
    QBindable<std::optional<BaseCmsActivity>> bindableActivity() { return &m_activity; }
    bool isChanging() const { return m_isChanging.value(); }
    QBindable<bool> bindableIsChanging() { return &m_isChanging; }
    // Replaced by every likeStateInit(); the previous one is deleted later, so a button over it
    // outlives the switch.
    LikeStateLocal* likeState() const { return m_likeState.value(); }
    QBindable<LikeStateLocal*> bindableLikeState() { return &m_likeState; }

    QCoro::Task<void> initialize();
    QCoro::Task<void> loadActivityById(std::int64_t id);
    QCoro::Task<void> toggleFavorite();
    void likeStateInit();

private:
    QCoro::Task<BaseLoadResult> likeTrigger();
    QCoro::Task<void> markAsViewed();
    QCoro::Task<void> makeFavorite();
    QCoro::Task<void> removeFavorite();
    void addOrRemoveLiked(const BaseCmsActivity& activity);
    void writeBack(const BaseCmsActivity& activity);

    Collaborators m_collaborators;
    std::int64_t m_id;
    bool m_lazy;
    Lifetime m_lifetime;
    QProperty<std::optional<BaseCmsActivity>> m_activity;
    QProperty<bool> m_isChanging{false};
    QProperty<LikeStateLocal*> m_likeState{nullptr};
};

} // namespace zanth
