/*
 * Applies a like or its removal to the local state at once, then sends the requests in order
 * through a queue. The call that finds no sender running becomes the sender and drains the queue
 * for the others.
 */
#include "like_state_local.h"

#include "zanth_common/stores/base/property_batch.h"
#include "zanth_common/utils/async/spawn.h"

#include <QPointer>

namespace zanth {

LikeStateLocal::LikeStateLocal(qint64 count, bool isLiked, Request like, Request unlike, QObject* parent)
    : NetworkState(parent), m_count(count), m_isLiked(isLiked), m_like(std::move(like)),
      m_unlike(std::move(unlike)) {}

QCoro::Task<void> LikeStateLocal::toggleLike() {
    return run(!m_isLiked.value());
}

QCoro::Task<void> LikeStateLocal::like() {
    return run(true);
}

QCoro::Task<void> LikeStateLocal::removeLike() {
    return run(false);
}

QCoro::Task<void> LikeStateLocal::run(bool toLiked) {
    const auto guard = m_lifetime.guard();
    {
        PropertyBatch batch;
        // The snapshot is taken before the flip. From 10 and not liked, a like and then a removal
        // queue the counts 10 and 11; if the first fails, 10 comes back.
        m_queue.push_back({toLiked, m_isLiked.value(), m_count.value()});
        m_isLiked = toLiked;
        m_count = m_count.value() + (toLiked ? 1 : -1);
    }
    // A call made while a request is out returns here, without waiting for its own answer.
    if (m_sending)
        co_return; // the running loop sends it
    m_sending = true;
    while (!m_queue.empty()) {
        const Pending pending = m_queue.front();
        const Request& request = pending.toLiked ? m_like : m_unlike;
        BaseLoadResult result;
        if (request) {
            auto sending = request();
            result = co_await std::move(sending);
            // The store may be destroyed during the wait, so no member is read before this check.
            if (!guard.alive())
                co_return;
        } else {
            result.error = QStringLiteral("Нет запроса");
        }
        m_queue.pop_front();
        if (result.isSuccess())
            continue;
        m_queue.clear();
        {
            PropertyBatch batch;
            m_isLiked = pending.likedBefore;
            m_count = pending.countBefore;
        }
        QPointer<LikeStateLocal> self(this);
        const bool again = pending.toLiked;
        finish(result, [self, again] {
            if (self)
                spawn(self, self->run(again), "LikeStateLocal::retry");
        });
        break;
    }
    m_sending = false;
}

} // namespace zanth
