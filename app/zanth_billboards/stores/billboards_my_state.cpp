/*
 * Pages through one user's ads and keeps the list, its total and the can-load-more flag in step. A
 * fetch works out the page number from the ads already held, appends the reply and stores the
 * total; m_canLoadMore is bound to these and decides whether the next fetch goes ahead.
 * clearBillboards() raises the generation number, so a reply to an earlier fetch no longer matches
 * and is dropped. The two free functions edit a list by ad id and serve the whole board's state as
 * well.
 */
#include "billboards_my_state.h"

#include "zanth_billboards/services/billboards_repository.h"
#include "zanth_common/stores/base/property_batch.h"
#include "zanth_common/utils/async/spawn.h"

#include <QPointer>

namespace zanth::billboards {

bool removeById(QProperty<QList<BillboardPtr>>& list, QProperty<std::optional<qint64>>& total,
                const BillboardPtr& billboard) {
    if (!billboard)
        return false;
    QList<BillboardPtr> held = list.value();
    const auto at = std::find_if(held.begin(), held.end(), [&](const BillboardPtr& ad) {
        // The pointer test lets an ad without an id be removed as the very same object. The id
        // test needs an id on the held ad, so two different ads that both lack one do not match.
        return ad == billboard || (ad && ad->id() && ad->id() == billboard->id());
    });
    if (at == held.end())
        return false;
    held.erase(at);
    // List and total change under one batch because m_canLoadMore is computed from both. Removing
    // one of 20 held ads with a total of 45 leaves 19 and 44; an unknown total stays unknown.
    PropertyBatch batch;
    list = held;
    if (const auto count = total.value())
        total = *count - 1;
    return true;
}

bool replaceById(QProperty<QList<BillboardPtr>>& list, const BillboardPtr& billboard) {
    if (!billboard || !billboard->id())
        return false;
    // Works on a copy that is assigned back only on a match, so a miss leaves the property
    // untouched. The total needs no change, as one ad takes the place of another.
    QList<BillboardPtr> held = list.value();
    for (BillboardPtr& ad : held) {
        if (ad && ad->id() == billboard->id()) {
            ad = billboard;
            list = held;
            return true;
        }
    }
    return false;
}

BillboardsMyState::BillboardsMyState(Collaborators collaborators, QObject* parent)
    : NetworkState(parent), m_c(std::move(collaborators)),
      m_model(std::make_unique<ListModel<BillboardPtr, qint64>>(
          [](const BillboardPtr& ad) { return ad && ad->id() ? qint64(*ad->id()) : qint64(-1); })) {
    // Compares pointers, not contents: a reloaded ad has the same key but is a different object,
    // so it counts as changed.
    m_model->setEquality([](const BillboardPtr& a, const BillboardPtr& b) { return a == b; });
    m_model->follow(bindableBillboards());
    m_canLoadMore.setBinding([this] {
        if (m_pagingEnded.value())
            return false;
        // An unknown total means that more may come; otherwise the first page could not be fetched
        // after a clear. With a total of 45, 20 held ads give true and 45 give false.
        const auto total = m_totalCount.value();
        return !total || m_billboards.value().size() < *total;
    });
}

BillboardsMyState::~BillboardsMyState() { m_lifetime.end(); }

QList<BillboardFilter> BillboardsMyState::combinedFilters() const {
    const QString upn = m_c.userPrincipalName ? m_c.userPrincipalName() : QString();
    return {BillboardFilter::byListStatus({QStringLiteral("ACTIVE"), QStringLiteral("MODERATION")}),
            BillboardFilter::byUser(upn)};
}

QCoro::Task<void> BillboardsMyState::initialize() {
    // Has to come first: with a complete list, canLoadMore() is false and the fetch would return
    // without asking.
    clearBillboards();
    auto fetching = fetchBillboardsByUser();
    co_await std::move(fetching);
}

QCoro::Task<void> BillboardsMyState::fetchBillboardsByUser() {
    if (m_lifetime.isEnded())
        m_lifetime.restart();
    const auto guard = m_lifetime.guard();
    if (isLoading() || !canLoadMore())
        co_return;
    const quint64 generation = m_generation;
    setLoading(true);
    clearError();
    // Pages count from 0: an empty list asks for page 0, and two full pages ask for page 2.
    const qint64 page = m_billboards.value().size() / BillboardsRepository::kPageSize;
    BillboardsRepository* repository = m_c.repository ? m_c.repository() : nullptr;
    ListLoadResult<BillboardPtr> result;
    if (repository) {
        auto fetching = repository->fetchBillboardsByFilters(combinedFilters(), page);
        result = co_await std::move(fetching);
    } else {
        result = ListLoadResult<BillboardPtr>::failure(QStringLiteral("Не удалось загрузить объявления"));
    }
    // A dropped reply does not reset the loading flag. clearBillboards() has already done so, and
    // a newer fetch may have set it again since.
    if (!guard.alive() || generation != m_generation)
        co_return;
    PropertyBatch batch;
    if (result.isSuccess()) {
        const QList<BillboardPtr> received = result.items.value_or(QList<BillboardPtr>());
        QList<BillboardPtr> list = m_billboards.value();
        const qsizetype held = list.size();
        list.append(received);
        m_billboards = list;
        // The total is taken from each successful reply. If 40 ads are held, the total is 45 and
        // the reply is empty, the count alone would still promise more, so m_pagingEnded stops the
        // paging.
        m_totalCount = result.total;
        // An inconsistent server is asked once, not at every rebuild of the last row.
        if (received.isEmpty() && held > 0 && held < result.total)
            m_pagingEnded = true;
        setLoading(false);
        co_return;
    }
    // A failed page appended nothing, so a retry on the unchanged list works out the same page
    // number.
    QPointer<BillboardsMyState> self(this);
    finish(result, [self] {
        if (self)
            spawn(self, self->fetchBillboardsByUser(), "BillboardsMyState::fetchBillboardsByUser retry");
    });
}

QCoro::Task<void> BillboardsMyState::refresh() {
    clearBillboards();
    spawn(this, fetchBillboardsByUser(), "BillboardsMyState::fetchBillboardsByUser");
    co_return;
}

void BillboardsMyState::clearBillboards() {
    PropertyBatch batch;
    ++m_generation;
    // Without this, the fetch that starts over would see the outdated one as still loading and
    // return at once.
    setLoading(false);
    m_billboards = QList<BillboardPtr>();
    m_totalCount = std::nullopt;
    m_pagingEnded = false;
}

void BillboardsMyState::removeBillboard(const BillboardPtr& billboard) { removeById(m_billboards, m_totalCount, billboard); }

bool BillboardsMyState::replaceBillboard(const BillboardPtr& billboard) { return replaceById(m_billboards, billboard); }

} // namespace zanth::billboards
