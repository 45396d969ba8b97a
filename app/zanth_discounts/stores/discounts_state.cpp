/*
 * Keeps the pool of loaded discounts and pages it filter by filter. A load asks the repository for
 * the next page, the reply is merged by id into the list, and bindings derive the groups, the
 * favourites and whether more can be loaded. loadDiscounts() gives way while the loading flag is
 * set; a filter switch made then is remembered and served when the running load ends. In-place
 * changes of a shared summary are announced by raising m_revision. dispose() cuts off replies
 * still on their way and leaves the store usable.
 */
#include "discounts_state.h"

#include "zanth_discounts/repository/cms_discounts_repository.h"

#include "zanth_common/services/event_bus.h"
#include "zanth_common/stores/base/filter_paging.h"
#include "zanth_common/stores/base/property_batch.h"
#include "zanth_common/utils/async/spawn.h"

#include <QHash>

namespace zanth {

namespace {

QString idsText(const QList<CmsDiscount>& list) {
    QStringList ids;
    for (const CmsDiscount& discount : list)
        ids << QString::number(discount.id);
    return QLatin1Char('[') + ids.join(QStringLiteral(", ")) + QLatin1Char(']');
}

QString flag(bool on) {
    return on ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace

DiscountsState::DiscountsState(RepositoryLookup repository, QObject* parent)
    : NetworkState(parent), m_repository(std::move(repository)) {
    // Reading m_revision makes it a dependency of the binding, so an in-place summary change
    // recomputes the groups even though m_discounts compares equal.
    m_byCategory.setBinding([this] {
        (void)m_revision.value();
        const QStringList categories = m_categories.value();
        Groups groups;
        groups.reserve(categories.size());
        // Maps a category to its index in groups: with categories A and B, a discount of section B
        // goes to groups[1]. One whose section is not a known category is left out of the groups,
        // though it stays in m_discounts.
        QHash<QString, qsizetype> at;
        for (const QString& category : categories) {
            at.insert(category, groups.size());
            groups.push_back({category, {}});
        }
        for (const CmsDiscount& discount : m_discounts.value())
            if (const auto found = at.constFind(discount.section); found != at.cend())
                groups[*found].second.push_back(discount);
        return groups;
    });
    m_favorites.setBinding([this] {
        (void)m_revision.value();
        QList<CmsDiscount> favourites;
        for (const CmsDiscount& discount : m_discounts.value())
            if (discount.summary->isFavourite())
                favourites.push_back(discount);
        return favourites;
    });
    // Needs a filter with a known section, so without one loadMore() does nothing. With 5 received
    // of 12 the result is true, with 12 of 12 false; before the first reply it is 0 of 0, also
    // false.
    m_canLoadMore.setBinding([this] {
        const CmsDiscountsFilter filter = m_currentFilter.value();
        if (!filter.section || !m_categories.value().contains(*filter.section))
            return false;
        return m_counts.value().value(filter.uId(), 0) < m_currentFilterTotalCount.value();
    });
}

std::optional<CmsDiscount> DiscountsState::held(std::int64_t id) const {
    for (const CmsDiscount& discount : m_discounts.value())
        if (discount.id == id)
            return discount;
    return std::nullopt;
}

int DiscountsState::currentFilterCount() const {
    return m_counts.value().value(m_currentFilter.value().uId(), 0);
}

QCoro::Task<void> DiscountsState::initialize() {
    if (m_lifetime.isEnded())
        m_lifetime.restart();
    auto loading = loadDiscountCategories();
    co_await std::move(loading);
}

// Sets the shared loading flag, so loadDiscounts() called meanwhile returns without loading. Known
// names keep their place and new ones are appended; a name missing from the reply is not removed.
QCoro::Task<void> DiscountsState::loadDiscountCategories() {
    CmsDiscountsRepository* repository = m_repository ? m_repository() : nullptr;
    if (!repository)
        co_return;
    const auto guard = m_lifetime.guard();
    setLoading(true);
    auto loading = repository->loadAvailableCategories();
    const ListLoadResult<QString> result = co_await std::move(loading);
    if (!guard.alive())
        co_return;
    {
        // The scope ends the batch, with loading already off, before runPendingLoad(), which does
        // nothing while loading is on.
        PropertyBatch batch;
        if (result.isSuccess()) {
            QStringList categories = m_categories.value();
            for (const QString& name : result.items.value_or(QList<QString>()))
                if (!categories.contains(name))
                    categories.push_back(name);
            m_categories = categories;
        } else if (result.noConnection) {
            EventBus::instance().post(NoInternetConnectionException::make(guard, [this, guard] {
                if (guard.alive())
                    spawn(this, loadDiscountCategories(), "DiscountsState::loadDiscountCategories");
            }));
        } else {
            AppException failure;
            failure.message = result.errorMessage();
            failure.show = false;
            EventBus::instance().post(failure);
        }
        setLoading(false);
    }
    runPendingLoad();
}

void DiscountsState::runPendingLoad() {
    if (!m_pendingLoad || isLoading())
        return;
    // Cleared before the spawn; left set, it would make the load start another one at its end, and
    // so on.
    m_pendingLoad = false;
    spawn(this, loadDiscounts(), "DiscountsState::loadDiscounts");
}

QCoro::Task<void> DiscountsState::loadDiscounts() {
    if (isLoading())
        co_return;
    const auto guard = m_lifetime.guard();
    auto loading = loadPage();
    co_await std::move(loading);
    if (!guard.alive())
        co_return;
    setLoading(false);
    runPendingLoad();
}

QCoro::Task<void> DiscountsState::loadPage() {
    CmsDiscountsRepository* repository = m_repository ? m_repository() : nullptr;
    if (!repository)
        co_return;
    const auto guard = m_lifetime.guard();
    setLoading(true);
    const CmsDiscountsFilter filter = m_currentFilter.value();
    const int page = filter_paging::nextPage(m_counts.value(), filter.uId(), kPageSize);
    auto loading = repository->loadDiscounts(filter, page);
    const ListLoadResult<CmsDiscount> result = co_await std::move(loading);
    if (!guard.alive())
        co_return;
    // The retry goes through loadDiscounts(), so it gives way to a load already running and works
    // out filter and page anew.
    handleLoadDiscountsResponse(result, false, [this, guard] {
        if (guard.alive())
            spawn(this, loadDiscounts(), "DiscountsState::loadDiscounts");
    });
}

// Puts one discount at its known index, or at the end when the index is negative, so the order of
// first arrival stays. The attributes are cloned before the header is written, because the detail
// page's store may hold the same object.
void DiscountsState::mergeAt(QList<CmsDiscount>& list, qsizetype at, CmsDiscount incoming) {
    if (at < 0) {
        list.push_back(std::move(incoming));
        return;
    }
    CmsDiscount& held = list[at];
    // The old-format header stays with the entry: a later reply may carry none.
    if (incoming.discountAttributes) {
        auto attributes = std::make_shared<CmsDiscountAttributes>(*incoming.discountAttributes);
        attributes->meshImageHeader = held.attributes ? held.attributes->oldImage() : std::nullopt;
        incoming.discountAttributes = attributes;
        incoming.attributes = attributes;
    }
    held = std::move(incoming);
}

void DiscountsState::mergeAll(QList<CmsDiscount>& list, const QList<CmsDiscount>& incoming) const {
    filter_paging::mergeById(list, incoming, &DiscountsState::mergeAt);
}

// Serves both section loads and the favourites store. A lost connection is announced as an event
// and sets no error text. The loading flag is left to the caller.
void DiscountsState::handleLoadDiscountsResponse(const ListLoadResult<CmsDiscount>& result, bool handleFavorite,
                                                 std::function<void()> retry) {
    PropertyBatch batch;
    clearError();
    if (result.isSuccess()) {
        const QList<CmsDiscount> received = result.items.value_or(QList<CmsDiscount>());
        QList<CmsDiscount> list = m_discounts.value();
        mergeAll(list, received);
        m_discounts = list;
        m_revision = m_revision.value() + 1;
        if (!handleFavorite)
            filter_paging::addPage(m_counts, m_currentFilterTotalCount, m_currentFilter.value().uId(), received.size(),
                                   result.total);
        return;
    }
    if (result.noConnection) {
        // An empty lambda replaces a missing retry, since calling an empty std::function throws.
        EventBus::instance().post(NoInternetConnectionException::make(m_lifetime.guard(), retry ? retry : [] {}));
        return;
    }
    setError(result.errorMessage());
}

QCoro::Task<void> DiscountsState::loadMore() {
    if (isLoading() || !m_canLoadMore)
        co_return;
    auto loading = loadDiscounts();
    co_await std::move(loading);
}

QCoro::Task<void> DiscountsState::refreshByCurrentFilter() {
    {
        PropertyBatch batch;
        const CmsDiscountsFilter filter = m_currentFilter.value();
        // The count restarts before the load because loadPage() works out the page number from it.
        filter_paging::restart(m_counts, m_currentFilterTotalCount, filter.uId());
        filter_paging::dropSection(m_discounts, filter.section);
    }
    auto loading = loadDiscounts();
    co_await std::move(loading);
}

QCoro::Task<void> DiscountsState::setCurrentFilter(CmsDiscountsFilter filter, bool loadContent) {
    {
        PropertyBatch batch;
        if (!(m_currentFilter.value() == filter))
            m_currentFilter = filter;
        // Runs for an unchanged filter too, so reopening a section starts its paging afresh;
        // discounts already held are merged by id, not doubled.
        filter_paging::restart(m_counts, m_currentFilterTotalCount, filter.uId());
    }
    if (!loadContent)
        co_return;
    if (isLoading()) {
        // One flag, not a queue: if sections A and B are chosen during a load, a single load
        // follows, for B, the filter current by then.
        m_pendingLoad = true;
        co_return;
    }
    auto loading = loadDiscounts();
    co_await std::move(loading);
}

// A discount not yet in the list leaves the index at -1 and is appended, so one opened by its id
// joins the pool. Paging counts are untouched.
void DiscountsState::updateDiscountItem(const CmsDiscount& discount) {
    QList<CmsDiscount> list = m_discounts.value();
    qsizetype at = -1;
    for (qsizetype i = 0; i < list.size(); ++i)
        if (list[i].id == discount.id) {
            at = i;
            break;
        }
    PropertyBatch batch;
    mergeAt(list, at, discount);
    m_discounts = list;
    m_revision = m_revision.value() + 1;
}

void DiscountsState::favoritesRefresh() {
    for (const CmsDiscount& discount : m_discounts.value())
        discount.summary->setIsFavourite(false);
    // The marks were cleared in the shared summaries and the list itself did not change, so this
    // is what recomputes m_favorites.
    m_revision = m_revision.value() + 1;
}

void DiscountsState::dispose() {
    // Replies still on their way belong to the emptied list.
    m_lifetime.end();
    m_lifetime.restart();
    m_pendingLoad = false;
    PropertyBatch batch;
    // An abandoned load returns at its guard check without turning loading off; left on, the flag
    // would keep loadDiscounts() from loading.
    setLoading(false);
    m_discounts = QList<CmsDiscount>();
    m_categories = QStringList();
    m_counts = QMap<QString, int>();
}

QString DiscountsState::toString() const {
    QStringList byCategory;
    for (const auto& [category, list] : m_byCategory.value())
        byCategory << category + QStringLiteral(": ") + idsText(list);
    QStringList counts;
    const QMap<QString, int> map = m_counts.value();
    for (auto it = map.begin(); it != map.end(); ++it)
        counts << it.key() + QStringLiteral(": ") + QString::number(it.value());
    return QStringList{
        QStringLiteral("discounts: ") + idsText(m_discounts.value()),
        QStringLiteral("discountsCategories: [") + m_categories.value().join(QStringLiteral(", ")) +
            QLatin1Char(']'),
        QStringLiteral("currentFilter: ") + m_currentFilter.value().uId(),
        QStringLiteral("currentFilterTotalCount: ") + QString::number(m_currentFilterTotalCount.value()),
        QStringLiteral("discountsCounts: {") + counts.join(QStringLiteral(", ")) + QLatin1Char('}'),
        QStringLiteral("discountsByCategory: {") + byCategory.join(QStringLiteral(", ")) + QLatin1Char('}'),
        QStringLiteral("canLoadMore: ") + flag(m_canLoadMore.value()),
        QStringLiteral("favoriteDiscount: ") + idsText(m_favorites.value()),
    }
        .join(QLatin1Char('\n'));
}

} // namespace zanth
