#pragma once

#include "zanth_common/models/content/cms_activity.h"
#include "zanth_common/models/load_result.h"
#include "zanth_common/stores/base/network_state.h"
#include "zanth_common/ui/components/content/like_state_local.h"
#include "zanth_common/utils/async/lifetime.h"

#include <QCoroTask>
#include <QProperty>

#include <functional>
#include <memory>
#include <optional>

namespace zanth {

class CmsDiscountsRepository;
class DiscountsState;

// The one discount a detail page shows and the user's actions on it. It starts from the list's
// own object when the list holds it, so the page opens without waiting, and writes every change
// back to the list, so each list shows the same like, view and favourite.
class DiscountState : public NetworkState {
    Q_OBJECT
public:
    struct Collaborators {
        std::function<CmsDiscountsRepository*()> repository;
        std::function<DiscountsState*()> discounts;
    };

    DiscountState(Collaborators collaborators, std::int64_t id, QObject* parent = nullptr);

    std::int64_t discountId() const { return m_id; }
    std::optional<CmsDiscount> discount() const { return m_discount; }
    QBindable<std::optional<CmsDiscount>> bindableDiscount() { return &m_discount; }
    bool isChanging() const { return m_isChanging; }
    QBindable<bool> bindableIsChanging() { return &m_isChanging; }
    LikeStateLocal* likeState() const { return m_likeState.get(); }
    // Raised whenever the like control is replaced.
    QBindable<int> bindableLikeStateRevision() { return &m_likeRevision; }

    QCoro::Task<void> initialize();
    QCoro::Task<void> loadDiscountById(std::int64_t id);
    void likeStateInit();
    QCoro::Task<BaseLoadResult> likeTrigger();
    QCoro::Task<void> toggleFavorite();
    // Ends what is still running for a page that closed: its replies change neither this store
    // nor the shared list.
    void dispose() { m_lifetime.end(); }

    QString toString() const;

private:
    QCoro::Task<void> markAsViewed();
    QCoro::Task<void> makeFavorite();
    QCoro::Task<void> removeFavorite();
    CmsDiscountsRepository* repository() const;
    // The summary changed in place: the page and the lists see it.
    void touched();

    Collaborators m_c;
    std::int64_t m_id;
    Lifetime m_lifetime;
    QProperty<std::optional<CmsDiscount>> m_discount;
    QProperty<bool> m_isChanging{false};
    QProperty<int> m_likeRevision{0};
    std::unique_ptr<LikeStateLocal> m_likeState;
};

// The detail page's store: its DiscountState, and whether the page shows its loading frame.
class DiscountPageStateLocal {
public:
    DiscountPageStateLocal(DiscountState::Collaborators collaborators, std::int64_t id)
        : m_collaborators(std::move(collaborators)), m_id(id) {}
    void initialize();
    void dispose();
    DiscountState* discountState() const { return m_state.get(); }
    bool isPreLoader() const { return m_state && !m_state->discount() && m_state->isLoading(); }

private:
    DiscountState::Collaborators m_collaborators;
    std::int64_t m_id;
    std::unique_ptr<DiscountState> m_state;
};

} // namespace zanth
