#pragma once

#include "zanth_common/models/load_result.h"
#include "zanth_common/stores/base/network_state.h"
#include "zanth_common/utils/async/lifetime.h"

#include <QCoroTask>
#include <QProperty>
#include <QStringList>

#include <chrono>
#include <functional>
#include <optional>

namespace zanth {

// The favourites of one kind of content for the favourites page, paged by 30. It keeps no list of
// its own: each page goes into the feature's shared list, whose favourite items are what the page
// shows. It counts what its own loads delivered, so favourites other lists brought in skip no page.
class FavoriteContentState : public NetworkState {
    Q_OBJECT
public:
    static constexpr int kPageSize = 30;
    static constexpr std::chrono::milliseconds kMinRefreshDuration{300};

    int totalCount() const { return m_totalCount; }
    QBindable<int> bindableTotalCount() { return &m_totalCount; }
    // The next page of this store's own: what its loads delivered, by 30.
    int pageIndex() const { return m_delivered / kPageSize; }
    bool canLoadMore() const { return m_delivered < m_totalCount.value(); }

    QCoro::Task<void> initialize();
    QCoro::Task<void> loadFavorites(bool isInitialLoad = false);
    QCoro::Task<void> refresh();
    void dispose();

protected:
    explicit FavoriteContentState(QObject* parent = nullptr) : NetworkState(parent) {}

    // A page as it came back: `hold` hands its items to the shared list (with the retry of a lost
    // connection), the rest is what this store keeps of it.
    struct Page {
        std::function<void(std::function<void()> retry)> hold;
        bool success = false;
        int received = 0;
        std::int64_t total = 0;
        QString error;
        std::optional<QString> requestId;
    };
    // A page that `loading` reads, handed on to the shared list by `hold` when the store takes it.
    template <typename Item>
    static QCoro::Task<Page> pageOf(QCoro::Task<ListLoadResult<Item>> loading,
                                    std::function<void(const ListLoadResult<Item>&, std::function<void()>)> hold) {
        const ListLoadResult<Item> result = co_await std::move(loading);
        Page got;
        got.hold = [result, hold = std::move(hold)](std::function<void()> retry) { hold(result, std::move(retry)); };
        got.success = result.isSuccess();
        got.received = int(result.items ? result.items->size() : 0);
        got.total = result.total;
        got.error = result.isSuccess() ? QString() : result.errorMessage();
        got.requestId = result.requestId;
        co_return got;
    }
    // Whether the client and the shared list are there to load into.
    virtual bool canLoad() const = 0;
    virtual QCoro::Task<Page> fetchPage(int page) = 0;
    // Clears the favourite mark of every item the shared list holds.
    virtual void clearSharedMarks() = 0;
    // The name of the task a lost connection's retry runs ("FavoriteDiscountsState::loadFavorites").
    virtual const char* reloadTaskName() const = 0;
    // The diagnostic lines, the list under its own name with the given ids.
    QString describe(const QString& listName, const QStringList& ids) const;

private:
    Lifetime m_lifetime;
    int m_delivered = 0;
    QProperty<int> m_totalCount{0};
};

} // namespace zanth
