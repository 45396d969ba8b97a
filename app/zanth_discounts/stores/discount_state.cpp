/*
 * Holds the discount shown on a detail page and sends the user's like, view and favourite to the
 * repository. The page store spawns initialize(), which takes the discount from the shared list or
 * awaits a load, then builds the like control and reports the view. An action writes the summary
 * once the server confirms it and then calls touched(), which updates list and page. A lifetime
 * guard taken before a request tells afterwards whether dispose() ran meanwhile.
 */
#include "discount_state.h"

#include "discounts_state.h"

#include "zanth_discounts/repository/cms_discounts_repository.h"

#include "zanth_common/models/app_exceptions.h"
#include "zanth_common/services/event_bus.h"
#include "zanth_common/stores/base/property_batch.h"
#include "zanth_common/utils/async/spawn.h"

namespace zanth {

DiscountState::DiscountState(Collaborators collaborators, std::int64_t id, QObject* parent)
    : NetworkState(parent), m_c(std::move(collaborators)), m_id(id) {
    // The like control exists from construction, with 0 likes and not liked while no discount is
    // held, so likeState() does not return null.
    likeStateInit();
}

CmsDiscountsRepository* DiscountState::repository() const {
    return m_c.repository ? m_c.repository() : nullptr;
}

void DiscountState::touched() {
    if (!m_discount.value())
        return;
    // A copy, since m_discount is emptied below before the same value is set again; observers can
    // meet the empty value in between.
    const CmsDiscount shown = *m_discount.value();
    if (DiscountsState* list = m_c.discounts ? m_c.discounts() : nullptr)
        list->updateDiscountItem(shown);
    // The object compares equal to itself: tell the page apart from the value.
    m_discount.setValue(std::nullopt);
    m_discount.setValue(shown);
}

QCoro::Task<void> DiscountState::initialize() {
    const auto guard = m_lifetime.guard();
    DiscountsState* list = m_c.discounts ? m_c.discounts() : nullptr;
    std::optional<CmsDiscount> held = list ? list->held(m_id) : std::nullopt;
    if (held) {
        m_discount = held;
        // The held copy is shown while the reload runs on its own; initialize() does not wait for
        // it and turns the loading flag off below.
        spawn(this, loadDiscountById(m_id), "DiscountState::loadDiscountById");
    } else {
        auto loading = loadDiscountById(m_id);
        co_await std::move(loading);
        if (!guard.alive())
            co_return;
    }
    likeStateInit();
    spawn(this, markAsViewed(), "DiscountState::markAsViewed");
    setLoading(false);
}

QCoro::Task<void> DiscountState::loadDiscountById(std::int64_t id) {
    CmsDiscountsRepository* repo = repository();
    if (!repo)
        co_return;
    const auto guard = m_lifetime.guard();
    setLoading(true);
    auto loading = repo->fetchDiscountById(id);
    const LoadResult<std::optional<CmsDiscount>> result = co_await std::move(loading);
    if (!guard.alive())
        co_return;
    PropertyBatch batch;
    if (result.isSuccess()) {
        // Two levels are tested: that the reply has a payload, and that the payload holds a
        // discount. A success without one keeps what is shown.
        if (result.data && *result.data) {
            CmsDiscount received = **result.data;
            const std::optional<CmsDiscount> shown = m_discount.value();
            if (shown && shown->attributes && shown->attributes->oldImage() && received.discountAttributes) {
                // The attributes are cloned before the header is set, so whoever else holds the
                // received object does not see the change; both fields then point to the clone.
                auto attributes = std::make_shared<CmsDiscountAttributes>(*received.discountAttributes);
                attributes->meshImageHeader = shown->attributes->oldImage();
                received.discountAttributes = attributes;
                received.attributes = attributes;
            }
            m_discount = received;
            if (DiscountsState* list = m_c.discounts ? m_c.discounts() : nullptr)
                list->updateDiscountItem(received);
        }
        likeStateInit();
    } else if (result.noConnection) {
        EventBus::instance().post(NoInternetConnectionException::make(guard, [this, guard, id] {
            // The retry may be invoked after the page closed, so the guard is asked before the
            // captured this is used.
            if (guard.alive())
                spawn(this, loadDiscountById(id), "DiscountState::loadDiscountById");
        }));
    } else {
        setError(result.errorMessage());
    }
    setLoading(false);
}

// Replaces the control, so pointers got from likeState() before are dangling afterwards. The
// revision is raised last, so that observers woken by it read the new one.
void DiscountState::likeStateInit() {
    const std::optional<CmsDiscount> shown = m_discount.value();
    const auto trigger = [this]() { return likeTrigger(); };
    m_likeState = std::make_unique<LikeStateLocal>(shown ? shown->likesCount() : 0, shown && shown->isLiked(), trigger,
                                                   trigger);
    m_likeRevision = m_likeRevision.value() + 1;
}

// Serves both liking and unliking: the summary keeps the old state until the server confirms, so
// isLiked() true means this press removes the like. The new count and flag are taken from the
// control rather than computed here, and a failed request leaves the summary as it was.
QCoro::Task<BaseLoadResult> DiscountState::likeTrigger() {
    clearError();
    const std::optional<CmsDiscount> shown = m_discount.value();
    CmsDiscountsRepository* repo = repository();
    if (!shown || !repo) {
        BaseLoadResult refused;
        refused.error = QStringLiteral("Не удалось поставить лайк к данному элементу");
        co_return refused;
    }
    const auto guard = m_lifetime.guard();
    auto sending = shown->isLiked() ? repo->unsetLike(shown->id, CmsContentType::discounts)
                                    : repo->setLike(shown->id, CmsContentType::discounts);
    const LoadResult<bool> result = co_await std::move(sending);
    if (guard.alive() && result.isSuccess() && m_likeState && m_discount.value()) {
        // A reference into m_discount, which may have been reloaded during the wait. touched()
        // empties that property, so the reference must not be used after it.
        const CmsDiscount& now = *m_discount.value();
        now.summary->setLikesCount(m_likeState->count());
        now.summary->setIsLiked(m_likeState->isLiked());
        touched();
    }
    co_return static_cast<const BaseLoadResult&>(result);
}

// A discount already viewed is not sent again. The count is raised locally on success, 41 to 42
// for example, without a reload, and a failure is dropped silently.
QCoro::Task<void> DiscountState::markAsViewed() {
    const std::optional<CmsDiscount> shown = m_discount.value();
    CmsDiscountsRepository* repo = repository();
    if (!shown || shown->isViewed() || !repo)
        co_return;
    const auto guard = m_lifetime.guard();
    auto sending = repo->setViewed(shown->id, CmsContentType::discounts);
    const LoadResult<bool> result = co_await std::move(sending);
    if (!guard.alive() || !result.isSuccess() || !m_discount.value())
        co_return;
    const CmsDiscount& now = *m_discount.value();
    now.summary->setIsViewed(true);
    now.summary->setViewsCount(now.viewsCount() + 1);
    touched();
}

QCoro::Task<void> DiscountState::toggleFavorite() {
    const std::optional<CmsDiscount> shown = m_discount.value();
    if (!shown)
        co_return;
    auto running = shown->summary->isFavourite() ? removeFavorite() : makeFavorite();
    co_await std::move(running);
}

// isChanging stays true from before the request until its reply is handled. The favourite mark
// changes only on success; a failure goes out as an event with show false and does not set the
// store's error.
QCoro::Task<void> DiscountState::makeFavorite() {
    const std::optional<CmsDiscount> shown = m_discount.value();
    CmsDiscountsRepository* repo = repository();
    if (!shown || !repo)
        co_return;
    const auto guard = m_lifetime.guard();
    m_isChanging = true;
    clearError();
    auto sending = repo->setFavorite(shown->id, CmsContentType::discounts);
    const LoadResult<bool> result = co_await std::move(sending);
    if (!guard.alive())
        co_return;
    if (result.isSuccess()) {
        if (m_discount.value()) {
            m_discount.value()->summary->setIsFavourite(true);
            touched();
        }
    } else {
        AppException failure;
        failure.message = QStringLiteral("Не удалось добавить в избранное");
        failure.show = false;
        EventBus::instance().post(failure);
    }
    m_isChanging = false;
}

QCoro::Task<void> DiscountState::removeFavorite() {
    const auto guard = m_lifetime.guard();
    m_isChanging = true;
    clearError();
    const std::optional<CmsDiscount> shown = m_discount.value();
    CmsDiscountsRepository* repo = repository();
    if (shown && repo) {
        auto sending = repo->unsetFavorite(shown->id, CmsContentType::discounts);
        const LoadResult<bool> result = co_await std::move(sending);
        if (!guard.alive())
            co_return;
        if (result.isSuccess()) {
            if (m_discount.value()) {
                m_discount.value()->summary->setIsFavourite(false);
                touched();
            }
        } else {
            AppException failure;
            failure.message = QStringLiteral("Не удалось удалить из избранного");
            failure.show = false;
            EventBus::instance().post(failure);
        }
    }
    m_isChanging = false;
}

QString DiscountState::toString() const {
    const std::optional<CmsDiscount> shown = m_discount.value();
    return QStringList{
        QStringLiteral("discount: ") + (shown ? QString::number(shown->id) : QStringLiteral("null")),
        QStringLiteral("isChanging: ") + (m_isChanging.value() ? QStringLiteral("true") : QStringLiteral("false")),
    }
        .join(QLatin1Char('\n'));
}

void DiscountPageStateLocal::initialize() {
    m_state = std::make_unique<DiscountState>(m_collaborators, m_id);
    // Loading from the start, so the page's first build shows its frame rather than the empty result.
    m_state->setLoading(true);
    spawn(m_state.get(), m_state->initialize(), "DiscountState::initialize");
}

// Only ends the lifetime: the DiscountState object stays until this store is destroyed or
// initialized again, so discountState() still returns it.
void DiscountPageStateLocal::dispose() {
    if (m_state)
        m_state->dispose();
}

} // namespace zanth
