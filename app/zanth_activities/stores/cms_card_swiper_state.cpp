/*
 * Fills a card deck page by page and turns right swipes into likes. loadMore() asks the repository
 * for a page, handleResponse() adds the events that pass showActivity() to the full list, and
 * fillSwipeItems() copies the new tail into the cards the deck view binds to. A like runs through
 * startLike() and likeTrigger(); on success removeItemSwiped() takes the card out of both lists
 * and hands it to the liked list. Code that resumes after a wait asks the lifetime guard first,
 * because dispose() may have run in between.
 */
#include "cms_card_swiper_state.h"

#include "liked_activities_local_state.h"

#include "zanth_common/services/event_bus.h"
#include "zanth_common/services/repositories/cms_events_repository.h"
#include "zanth_common/stores/base/property_batch.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_common/utils/clock.h"

#include <QLoggingCategory>

namespace zanth {

namespace {

Q_LOGGING_CATEGORY(lcSwiper, "lumo.activities.swiper")

const QString kLikeFailure = QStringLiteral("Не удалось поставить лайк к данному элементу");

bool holds(const QList<CardSwiperItem>& list, std::int64_t id) {
    return std::any_of(list.begin(), list.end(), [id](const CardSwiperItem& i) { return i && i->id == id; });
}

// Null entries go as well, so a list that has been through here holds no empty card.
void removeId(QList<CardSwiperItem>& list, std::int64_t id) {
    list.removeIf([id](const CardSwiperItem& i) { return !i || i->id == id; });
}

// Liked now, with one like more only when it was not liked before: the server holds one like a user.
void markLiked(UserActionsSummary& summary) {
    // A second call changes nothing: 10 likes become 11 once and stay 11. likeTrigger() relies on
    // this when the pool's copy and the card point at one summary.
    if (summary.isLiked())
        return;
    summary.setLikesCount(summary.likesCount() + 1);
    summary.setIsLiked(true);
}

} // namespace

CmsCardSwiperState::CmsCardSwiperState(Collaborators collaborators, CmsEventsFilter filter, QObject* parent)
    : NetworkState(parent), m_c(std::move(collaborators)), m_filter(std::move(filter)) {
    // Qt recomputes this whenever one of the two properties read here changes. Assigning
    // m_canLoadMore directly would drop the binding, so change the list or the expected count
    // instead. Before the first answer there is no expected count, and the result is true.
    m_canLoadMore.setBinding([this] {
        const std::optional<int> expected = m_expectedCount.value();
        return !expected || m_items.value().size() < *expected;
    });
}

CmsCardSwiperState::~CmsCardSwiperState() = default;

LikedActivitiesLocalState* CmsCardSwiperState::liked() const {
    return m_c.liked ? m_c.liked() : nullptr;
}

bool CmsCardSwiperState::showActivity(const BaseCmsModel& item, const QDateTime& now) {
    if (!item.startDateEvent())
        return false;
    const std::optional<QDateTime> end = item.endDateEvent();
    if (!end)
        return true;
    // An item of another type is shown whatever its end date; the end is checked for activities
    // alone.
    if (!dynamic_cast<const BaseCmsActivity*>(&item))
        return true;
    QDateTime last = *end;
    // A repeating event counts until its last repetition: one whose end was yesterday but which
    // repeats until next week is still shown. An invalid or earlier date leaves the plain end in
    // force.
    if (item.eventDate && item.eventDate->recurrenceRule() && item.eventDate->recurrenceRule()->untilDate) {
        const QDateTime until = *item.eventDate->recurrenceRule()->untilDate;
        if (until.isValid() && until > last)
            last = until;
    }
    // Whole seconds, rounded toward zero.
    return now.msecsTo(last) / 1000 >= 1;
}

void CmsCardSwiperState::reload() {
    // Made on the first reload and kept on later ones, so a pointer handed out by controller()
    // stays good across reloads.
    if (!m_controller)
        m_controller = std::make_unique<CardSwiperController>();
    {
        PropertyBatch batch;
        m_items = QList<CardSwiperItem>();
        m_swipeItems = QList<CardSwiperItem>();
        m_expectedCount = std::nullopt;
        m_backCardsCount = 2;
        m_isFinished = false;
    }
    spawn(this, loadMore(), "CmsCardSwiperState::loadMore");
}

QCoro::Task<void> CmsCardSwiperState::loadMore() {
    // One load at a time: a second call would work out the same page from the same list and ask
    // for it twice.
    if (isLoading())
        co_return;
    CmsEventsRepository* repository = m_c.repository ? m_c.repository() : nullptr;
    if (!repository)
        co_return;
    // Taken before the wait, so that a dispose() during the request makes this answer count as
    // stale.
    const auto guard = m_lifetime.guard();
    setLoading(true);
    const qsizetype held = m_items.value().size();
    // Pages count from 0 and follow from what is held: 0 events ask for page 0, 50 for page 1, 100
    // for page 2.
    const int page = held == 0 ? 0 : int(held / kPageSize);
    auto loading = repository->loadCmsEvents(m_filter, page, kPageSize);
    const ListLoadResult<BaseCmsActivity> result = co_await std::move(loading);
    // A stale answer must touch nothing, not even the loading flag, which may by now belong to a
    // newer load.
    if (!guard.alive())
        co_return;
    // The list is updated before the cards, since fillSwipeItems() reads the events that
    // handleResponse() has just stored.
    PropertyBatch batch;
    handleResponse(result);
    fillSwipeItems(page);
    setLoading(false);
}

void CmsCardSwiperState::handleResponse(const ListLoadResult<BaseCmsActivity>& result) {
    clearError();
    if (result.isSuccess()) {
        const QDateTime now = clock::now();
        QList<CardSwiperItem> items = m_items.value();
        int kept = 0;
        for (const BaseCmsActivity& activity : result.items.value_or(QList<BaseCmsActivity>())) {
            if (!showActivity(activity, now))
                continue;
            // Counted before the duplicate check, so an event already in the deck still counts
            // towards the expected number.
            ++kept;
            if (holds(items, activity.id))
                continue;
            // The pool's copy when it has one: a like made anywhere then shows here too.
            const std::optional<BaseCmsActivity> pooled = m_c.pooled ? m_c.pooled(activity.id) : std::nullopt;
            items.push_back(std::make_shared<const BaseCmsActivity>(pooled ? *pooled : activity));
        }
        m_expectedCount = kept;
        m_items = items;
        return;
    }
    if (result.noConnection) {
        // Without a connection no error is set; the posted event carries a retry instead. The
        // retry may be called much later, hence its own guard.
        const auto guard = m_lifetime.guard();
        EventBus::instance().post(NoInternetConnectionException::make(guard, [this, guard] {
            if (guard.alive())
                spawn(this, loadMore(), "CmsCardSwiperState::loadMore");
        }));
        return;
    }
    setError(result.errorMessage());
}

void CmsCardSwiperState::fillSwipeItems(int page) {
    const QList<CardSwiperItem> items = m_items.value();
    QList<CardSwiperItem> cards = m_swipeItems.value();
    // Cards are appended from the page's first index: page 1 starts at 50, behind the cards
    // already there.
    for (qsizetype i = qsizetype(page) * kPageSize; i < items.size(); ++i)
        cards.push_back(items[i]);
    m_swipeItems = cards;
    // The cards behind the top one: 2 cards leave 1 and a single card leaves 0. Larger decks keep
    // the number they have.
    if (cards.size() <= 2)
        m_backCardsCount = int(cards.size()) - 1;
}

void CmsCardSwiperState::onItemSwiped(const CardSwiperItem&) {
    const qsizetype cards = m_swipeItems.value().size();
    // While more can be loaded the deck does not count as finished; the next page is asked for
    // when exactly two cards are left.
    if (m_canLoadMore.value()) {
        if (cards == 2)
            spawn(this, loadMore(), "CmsCardSwiperState::loadMore");
        return;
    }
    if (cards > 2)
        return;
    PropertyBatch batch;
    // Nothing more will come, so the stack behind the top card shrinks with the deck: 2 cards give
    // 1, 1 card gives 0.
    m_backCardsCount = int(cards) - 1;
    if (cards == 0)
        m_isFinished = true;
}

void CmsCardSwiperState::onSwipeLeft(const CardSwiperItem& item) {
    qCInfo(lcSwiper).noquote() << "swiped left" << (item ? item->id : 0);
}

void CmsCardSwiperState::onSwipeRight(const CardSwiperItem& item) {
    qCInfo(lcSwiper).noquote() << "swiped right" << (item ? item->id : 0);
    startLike(item);
}

void CmsCardSwiperState::startLike(const CardSwiperItem& item) {
    // The closure holds the card by value, so the shared pointer keeps the event alive although
    // the caller's reference may be gone.
    spawn(
        this,
        [this, item]() -> QCoro::Task<void> {
            auto liking = likeTrigger(item);
            co_await std::move(liking);
        },
        "CmsCardSwiperState::likeTrigger");
}

// The card is taken by value because the raw activity pointer below is used again after the wait;
// the coroutine's own shared pointer keeps it valid.
QCoro::Task<LoadResult<bool>> CmsCardSwiperState::likeTrigger(CardSwiperItem item) {
    clearError();
    const auto* activity = item ? dynamic_cast<const BaseCmsActivity*>(item.get()) : nullptr;
    CmsEventsRepository* repository = m_c.repository ? m_c.repository() : nullptr;
    if (!activity || !repository)
        co_return LoadResult<bool>::failure(kLikeFailure);
    const std::int64_t id = activity->id;
    if (m_liking.contains(id))
        co_return LoadResult<bool>::failure(kLikeFailure);
    // Entered before the wait and removed after it, so a repeated swipe meanwhile fails at the
    // check above. A failed like is removed too, which lets the user try again.
    m_liking.insert(id);
    const auto guard = m_lifetime.guard();
    auto liking =
        repository->setLike(id, activity->contentType == CmsContentType::unknown ? CmsContentType::events
                                                                                 : activity->contentType);
    const LoadResult<bool> result = co_await std::move(liking);
    // The result is local to the coroutine and can still be returned, but no member is touched;
    // dispose() has already emptied m_liking.
    if (!guard.alive())
        co_return result;
    m_liking.remove(id);
    if (result.isSuccess()) {
        if (std::optional<BaseCmsActivity> pooled = m_c.pooled ? m_c.pooled(id) : std::nullopt) {
            markLiked(*pooled->summary);
            if (m_c.updateActivity)
                m_c.updateActivity(*pooled);
        }
        // The deck's own copy too, when it is not the pool's.
        markLiked(*activity->summary);
        // The event may have left the deck during the wait. Removing it again would lower the
        // expected count twice and add it to the liked list a second time. The summary is marked
        // before this, so the liked list receives the event as liked.
        if (holds(m_items.value(), id) || holds(m_swipeItems.value(), id))
            removeItemSwiped(item);
    } else if (result.noConnection) {
        EventBus::instance().post(NoInternetConnectionException::make(guard, [this, guard, item] {
            if (guard.alive())
                startLike(item);
        }));
    } else {
        setError(result.errorMessage());
    }
    co_return result;
}

void CmsCardSwiperState::removeItemSwiped(const CardSwiperItem& item) {
    if (!item)
        return;
    {
        PropertyBatch batch;
        QList<CardSwiperItem> items = m_items.value();
        QList<CardSwiperItem> cards = m_swipeItems.value();
        removeId(items, item->id);
        removeId(cards, item->id);
        m_items = items;
        m_swipeItems = cards;
        // The expected count drops together with the list: 10 of 10 becomes 9 of 9 and canLoadMore
        // stays false. Left at 10, it would turn true after every like.
        if (const std::optional<int> expected = m_expectedCount.value())
            m_expectedCount = *expected - 1;
        m_backCardsCount = int(cards.size()) - 1;
    }
    if (LikedActivitiesLocalState* list = liked())
        list->addActivity(*item);
}

void CmsCardSwiperState::addItemSwiped(const CardSwiperItem& item) {
    if (!item)
        return;
    {
        PropertyBatch batch;
        QList<CardSwiperItem> items = m_items.value();
        QList<CardSwiperItem> cards = m_swipeItems.value();
        // Each list is checked by itself, so an event still present in one of them is not doubled
        // there.
        if (!holds(items, item->id))
            items.push_back(item);
        if (!holds(cards, item->id))
            cards.push_back(item);
        m_items = items;
        m_swipeItems = cards;
        if (const std::optional<int> expected = m_expectedCount.value())
            m_expectedCount = *expected + 1;
        m_backCardsCount = int(cards.size()) - 1;
    }
    if (LikedActivitiesLocalState* list = liked())
        list->removeActivity(item->id);
}

void CmsCardSwiperState::swipe(CardSwiperDirection, const CardSwiperItem&) {
    // There is no controller before the first reload(), and a swipe asked for until then does
    // nothing.
    if (m_controller)
        m_controller->swipe(CardSwiperDirection::right);
}

void CmsCardSwiperState::dispose() {
    // Ending the lifetime makes the guards of running requests and pending retries stale;
    // restarting it lets later loads take valid ones.
    m_lifetime.end();
    m_lifetime.restart();
    m_liking.clear();
    PropertyBatch batch;
    // A load cut off by the lines above returns without clearing the flag, and loadMore() would
    // refuse to run while it is set.
    setLoading(false);
    clearError();
    m_items = QList<CardSwiperItem>();
    m_swipeItems = QList<CardSwiperItem>();
    m_expectedCount = std::nullopt;
    m_backCardsCount = 2;
    m_isFinished = false;
}

QString CmsCardSwiperState::toString() const {
    const auto ids = [](const QList<CardSwiperItem>& list) {
        QStringList out;
        // A null card is printed as 0, as in the swipe log lines.
        for (const CardSwiperItem& item : list)
            out << QString::number(item ? item->id : 0);
        return QLatin1Char('[') + out.join(QStringLiteral(", ")) + QLatin1Char(']');
    };
    const std::optional<int> expected = m_expectedCount.value();
    return QStringList{
        QStringLiteral("items: ") + ids(m_items.value()),
        QStringLiteral("swipeItems: ") + ids(m_swipeItems.value()),
        QStringLiteral("isFinished: ") +
            (m_isFinished.value() ? QStringLiteral("true") : QStringLiteral("false")),
        QStringLiteral("backCardsCount: ") + QString::number(m_backCardsCount.value()),
        QStringLiteral("expectedCount: ") + (expected ? QString::number(*expected) : QStringLiteral("null")),
        QStringLiteral("canLoadMore: ") +
            (m_canLoadMore.value() ? QStringLiteral("true") : QStringLiteral("false")),
    }
        .join(QLatin1Char('\n'));
}

} // namespace zanth
