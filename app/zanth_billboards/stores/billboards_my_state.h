#pragma once

#include "zanth_billboards/models/billboard.h"
#include "zanth_billboards/models/billboard_filter.h"
#include "zanth_common/stores/base/network_state.h"
#include "zanth_common/ui/bind/list_model.h"
#include "zanth_common/utils/async/lifetime.h"

#include <QCoroTask>
#include <QList>
#include <QProperty>

#include <functional>
#include <memory>
#include <optional>

namespace zanth::billboards {

class BillboardsRepository;

// The signed-in employee's own ads that are live or waiting for moderation, page by page.
class BillboardsMyState : public NetworkState {
    Q_OBJECT
public:
    struct Collaborators {
        std::function<BillboardsRepository*()> repository;
        // The stored user's principal name; empty without one.
        std::function<QString()> userPrincipalName;
    };

    explicit BillboardsMyState(Collaborators collaborators, QObject* parent = nullptr);
    ~BillboardsMyState() override;

    QList<BillboardPtr> billboards() const { return m_billboards.value(); }
    QBindable<QList<BillboardPtr>> bindableBillboards() { return &m_billboards; }
    ListModel<BillboardPtr, qint64>& model() { return *m_model; }
    std::optional<qint64> totalCount() const { return m_totalCount.value(); }
    QBindable<std::optional<qint64>> bindableTotalCount() { return &m_totalCount; }
    bool canLoadMore() const { return m_canLoadMore.value(); }
    QBindable<bool> bindableCanLoadMore() { return &m_canLoadMore; }

    // Status IN ACTIVE, MODERATION and the author: archived and rejected ads are never listed.
    QList<BillboardFilter> combinedFilters() const;

    QCoro::Task<void> initialize();
    // The next page; nothing while one loads or when all are in.
    QCoro::Task<void> fetchBillboardsByUser();
    // Starts over; completes once the first page is asked for.
    QCoro::Task<void> refresh();
    // A page still on its way when the list is cleared is dropped.
    void clearBillboards();
    void removeBillboard(const BillboardPtr& billboard);
    bool replaceBillboard(const BillboardPtr& billboard);
    void dispose() { clearBillboards(); }

private:
    Collaborators m_c;
    Lifetime m_lifetime;
    std::unique_ptr<ListModel<BillboardPtr, qint64>> m_model;
    quint64 m_generation = 0;
    QProperty<QList<BillboardPtr>> m_billboards;
    QProperty<std::optional<qint64>> m_totalCount;
    QProperty<bool> m_canLoadMore;
    // A further page that brought nothing while the total promised more: asked no more until
    // the list starts over.
    QProperty<bool> m_pagingEnded{false};
};

// Removes the ad of the same id from the list; the total goes down when one went.
bool removeById(QProperty<QList<BillboardPtr>>& list, QProperty<std::optional<qint64>>& total,
                const BillboardPtr& billboard);
bool replaceById(QProperty<QList<BillboardPtr>>& list, const BillboardPtr& billboard);

} // namespace zanth::billboards
