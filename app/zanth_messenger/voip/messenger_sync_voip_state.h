#pragma once

#include "zanth_common/models/load_result.h"
#include "zanth_common/utils/timers.h"
#include "zanth_messenger/services/matrix_api_types.h"

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>

namespace zanth {
class MessengerSyncMixin;
class StorageSettings;
struct SyncReply;
} // namespace zanth

namespace zanth::messenger::voip {

// The call-event filter: the twelve call event types for the state and the timeline.
boost::json::object voipSyncFilter();

// The second sync loop, for call events only, while the messenger's own sync cannot deliver them
// (the app locked behind its PIN or in the background): one short poll every second, never two at
// once, with a filter and a since token of its own.
class MessengerSyncVoipState : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kPeriod{1000};

    struct Links {
        StorageSettings* settings = nullptr; // the Matrix user id and the stored filter id
        std::function<void()> registerClient;
        std::function<MessengerSyncMixin*()> sync;
        std::function<QCoro::Task<LoadResult<WhoAmIResponse>>()> whoAmI;
        // Each joined room's non-empty timeline of a reply (parseCallEvents).
        std::function<void(const boost::json::array& timeline)> onTimeline;
    };

    explicit MessengerSyncVoipState(Links links, QObject* parent = nullptr);
    ~MessengerSyncVoipState() override;

    std::optional<QString> currentUserId();
    void clearUserId() { m_userId.reset(); }
    QCoro::Task<void> connect();
    void runSync();
    void stopSync();

    bool isSyncing() const { return m_syncing; }
    bool isRunning() const { return m_timer && m_timer->isActive(); }
    const std::optional<QString>& sinceToken() const { return m_since; }
    const std::optional<QString>& filterId() const { return m_filterId; }

private:
    QCoro::Task<void> startSyncObserver();
    QCoro::Task<void> coldSync();
    QCoro::Task<void> doSync(bool forceFull, std::optional<QString> prevSyncId);
    QCoro::Task<void> checkSyncFilter();
    void syncUpdate(const SyncReply& reply);

    Links m_links;
    std::optional<QString> m_userId;
    std::optional<QString> m_since;
    TimerPtr m_timer;
    bool m_syncing = false;
    bool m_observing = false;
    std::optional<QString> m_filterId;
    // Moves at every stop, so that a reply asked before it does not set the token again.
    quint64 m_run = 0;
};

} // namespace zanth::messenger::voip
