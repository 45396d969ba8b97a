#pragma once

#include "zanth_common/models/content/cms_events.h"
#include "zanth_common/stores/base/network_state.h"
#include "zanth_common/ui/components/card_swiper/card_swiper_deck.h"
#include "zanth_common/utils/async/lifetime.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QProperty>
#include <QSet>

#include <functional>
#include <memory>
#include <optional>

namespace zanth {

class CmsEventsRepository;
class LikedActivitiesLocalState;

// The swipe deck of upcoming events the user has not liked: a right swipe likes the event, which
// then leaves the deck for the liked list; a left swipe only sends the card to the back.
class CmsCardSwiperState : public NetworkState, public CardSwiperDeck {
    Q_OBJECT
public:
    using RepositoryLookup = std::function<CmsEventsRepository*()>;

    // What the deck reads and writes of the poster's store; each may be empty.
    struct Collaborators {
        RepositoryLookup repository;
        // The pool's copy of an event; none when the pool does not hold it.
        std::function<std::optional<BaseCmsActivity>(std::int64_t id)> pooled;
        std::function<void(const BaseCmsActivity&)> updateActivity;
        std::function<LikedActivitiesLocalState*()> liked;
    };

    static constexpr int kPageSize = 50;

    CmsCardSwiperState(Collaborators collaborators, CmsEventsFilter filter, QObject* parent = nullptr);
    ~CmsCardSwiperState() override;

    const CmsEventsFilter& filter() const { return m_filter; }
    QList<CardSwiperItem> items() const { return m_items; }
    QList<CardSwiperItem> swipeItems() const { return m_swipeItems; }
    bool isFinished() const { return m_isFinished; }
    int backCardsCount() const { return m_backCardsCount; }
    std::optional<int> expectedCount() const { return m_expectedCount; }
    bool canLoadMore() const { return m_canLoadMore; }

    // The date rule: shown without an end, hidden without a start; else while the end, or the
    // repetition's last day when later, lies at least a whole second ahead of now.
    static bool showActivity(const BaseCmsModel& item, const QDateTime& now);

    // Loads the deck afresh.
    void initialize() { reload(); }
    void reload();
    QCoro::Task<void> loadMore();
    // The event was liked elsewhere: it leaves the deck and joins the liked list.
    void removeItemSwiped(const CardSwiperItem& item);
    // The event was unliked elsewhere: back at the end of the deck, out of the liked list.
    void addItemSwiped(const CardSwiperItem& item);
    // Sends the like of a right swipe; a failed one leaves the card where it is.
    QCoro::Task<LoadResult<bool>> likeTrigger(CardSwiperItem item);
    // The next user starts from nothing.
    void dispose();

    // The deck view's side.
    QBindable<QList<CardSwiperItem>> bindableSwipeItems() override { return &m_swipeItems; }
    QBindable<bool> bindableIsLoading() override { return NetworkState::bindableIsLoading(); }
    QBindable<bool> bindableIsFinished() override { return &m_isFinished; }
    QBindable<int> bindableBackCardsCount() override { return &m_backCardsCount; }
    CardSwiperController* controller() override { return m_controller.get(); }
    void onSwipeRight(const CardSwiperItem& item) override;
    void onSwipeLeft(const CardSwiperItem& item) override;
    void onItemSwiped(const CardSwiperItem& item) override;
    // The controller always throws to the right, whatever is asked.
    void swipe(CardSwiperDirection direction, const CardSwiperItem& item) override;

    QString toString() const;

private:
    void handleResponse(const ListLoadResult<BaseCmsActivity>& result);
    void fillSwipeItems(int page);
    void startLike(const CardSwiperItem& item);
    LikedActivitiesLocalState* liked() const;

    Collaborators m_c;
    CmsEventsFilter m_filter;
    Lifetime m_lifetime;
    std::unique_ptr<CardSwiperController> m_controller;
    // Events whose like is on its way: a second swipe of the card sends nothing more.
    QSet<std::int64_t> m_liking;
    QProperty<QList<CardSwiperItem>> m_items;
    QProperty<QList<CardSwiperItem>> m_swipeItems;
    QProperty<bool> m_isFinished{false};
    QProperty<int> m_backCardsCount{2};
    QProperty<std::optional<int>> m_expectedCount;
    QProperty<bool> m_canLoadMore{true};
};

} // namespace zanth
