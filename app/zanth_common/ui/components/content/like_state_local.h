#pragma once

#include "zanth_common/models/load_result.h"
#include "zanth_common/stores/base/network_state.h"
#include "zanth_common/utils/async/lifetime.h"

#include <QCoroTask>
#include <QProperty>

#include <deque>
#include <functional>

namespace zanth {

// The like of one content item: flips at once on a tap and goes back when the back end refuses.
// Requests go one at a time: a tap while one runs is sent after it, and a failure restores the
// state before the failed request and drops the taps queued behind it.
class LikeStateLocal : public NetworkState {
    Q_OBJECT
public:
    using Request = std::function<QCoro::Task<BaseLoadResult>()>;

    LikeStateLocal(qint64 count, bool isLiked, Request like, Request unlike, QObject* parent = nullptr);

    qint64 count() const { return m_count.value(); }
    QBindable<qint64> bindableCount() { return &m_count; }
    bool isLiked() const { return m_isLiked.value(); }
    QBindable<bool> bindableIsLiked() { return &m_isLiked; }
    bool isSending() const { return m_sending; }

    // Each completes once the queue it joined has been answered.
    QCoro::Task<void> toggleLike();
    QCoro::Task<void> like();
    QCoro::Task<void> removeLike();

private:
    struct Pending {
        bool toLiked = false;
        bool likedBefore = false;
        qint64 countBefore = 0;
    };
    QCoro::Task<void> run(bool toLiked);

    QProperty<qint64> m_count;
    QProperty<bool> m_isLiked;
    Request m_like;
    Request m_unlike;
    std::deque<Pending> m_queue;
    bool m_sending = false;
    Lifetime m_lifetime;
};

} // namespace zanth
