/*
 * Polls the server for call events and hands the timelines of joined rooms to the onTimeline link.
 * A run starts with one full cold sync, after which a periodic timer requests deltas from the last
 * token in m_since. The filter sent with each request is looked up first, and defined on the
 * server if none is stored. Stopping cancels no request in flight: it raises m_run, and a
 * coroutine that resumes with an older number leaves the token and the syncing flag of the newer
 * run alone.
 */
#include "messenger_sync_voip_state.h"

#include "voip_logs.h"

#include "zanth_common/services/settings/storage_settings.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_common/utils/json.h"
#include "zanth_messenger/models/voip/call_event.h"
#include "zanth_messenger/services/messenger_sync_mixin.h"

namespace zanth::messenger::voip {

boost::json::object voipSyncFilter() {
    boost::json::array types;
    for (std::string_view type : kCallEventTypes)
        types.emplace_back(type);
    // The same filter serves state and timeline, so both sections carry only the listed call event
    // types.
    const boost::json::object roomEvents{
        {"types", types}, {"not_types", boost::json::array{"m.room.create"}}, {"lazy_load_members", true}};
    return boost::json::object{{"room", boost::json::object{{"state", roomEvents}, {"timeline", roomEvents}}}};
}

MessengerSyncVoipState::MessengerSyncVoipState(Links links, QObject* parent)
    : QObject(parent), m_links(std::move(links)) {}

MessengerSyncVoipState::~MessengerSyncVoipState() = default;

// Settings are read again as long as no id is cached. An empty id becomes nullopt, so callers need
// only test for presence.
std::optional<QString> MessengerSyncVoipState::currentUserId() {
    if ((!m_userId || m_userId->isEmpty()) && m_links.settings)
        m_userId = m_links.settings->matrixUserId();
    if (m_userId && m_userId->isEmpty())
        m_userId.reset();
    return m_userId;
}

QCoro::Task<void> MessengerSyncVoipState::connect() {
    if (m_links.registerClient)
        m_links.registerClient();
    // The server is asked only when neither the cache nor the settings know the user. After a
    // failed answer the id stays unset and a later call asks again.
    if (currentUserId() || !m_links.whoAmI)
        co_return;
    // The object may be destroyed during the wait, so no member may be touched after it until this
    // pointer has been checked.
    QPointer<MessengerSyncVoipState> alive(this);
    auto asking = m_links.whoAmI();
    const LoadResult<WhoAmIResponse> answer = co_await std::move(asking);
    if (!alive || !answer.isSuccess() || !answer.data)
        co_return;
    m_userId = answer.data->userId;
    if (m_links.settings)
        m_links.settings->setMatrixUserId(answer.data->userId);
}

void MessengerSyncVoipState::runSync() {
    if (m_syncing || m_observing || isRunning())
        return;
    // Set before the coroutine starts, so a second call during the cold sync returns early instead
    // of starting another observer.
    m_observing = true;
    spawn(
        this, [this]() { return startSyncObserver(); }, "MessengerSyncVoipState::startSyncObserver");
    voipLog().i(QStringLiteral("Sync is running"));
}

QCoro::Task<void> MessengerSyncVoipState::startSyncObserver() {
    QPointer<MessengerSyncVoipState> alive(this);
    const quint64 run = m_run;
    if (!m_since) {
        auto syncing = coldSync();
        co_await std::move(syncing);
        if (!alive)
            co_return;
    }
    m_observing = false;
    // A stop during the cold sync ended this run.
    if (run != m_run)
        co_return;
    // The timer starts even if the cold sync failed; m_since is then empty and the ticks go on
    // without a token until a sync succeeds.
    if (!m_timer || !m_timer->isActive()) {
        m_timer = timers::periodic(kPeriod, [this] {
            // A tick that finds a sync still under way is dropped, not queued, so a slow reply
            // delays the next request rather than overlapping it.
            if (m_syncing)
                return;
            spawn(
                this, [this]() { return doSync(false, m_since); }, "MessengerSyncVoipState::doSync");
        });
    }
}

QCoro::Task<void> MessengerSyncVoipState::coldSync() {
    m_since.reset();
    auto syncing = doSync(true, std::nullopt);
    co_await std::move(syncing);
}

QCoro::Task<void> MessengerSyncVoipState::doSync(bool forceFull, std::optional<QString> prevSyncId) {
    QPointer<MessengerSyncVoipState> alive(this);
    // For example, a sync begun with m_run at 4 that resumes after a stop sees 5, and so writes
    // neither m_since nor m_syncing.
    const quint64 run = m_run;
    m_syncing = true;
    auto checking = checkSyncFilter();
    co_await std::move(checking);
    if (!alive)
        co_return;
    MessengerSyncMixin* sync = m_links.sync ? m_links.sync() : nullptr;
    if (!sync) {
        voipLog().e(QStringLiteral("Sync => Не удалось получить дельту синхронизации."));
        if (run == m_run)
            m_syncing = false;
        co_return;
    }
    auto fetching = sync->fetchSync(m_filterId, forceFull, prevSyncId ? prevSyncId : m_since);
    const LoadResult<SyncReply> result = co_await std::move(fetching);
    if (!alive)
        co_return;
    if (result.isSuccess() && result.data) {
        // A reply asked before a stop is processed all the same; only the token of the new run
        // stays its own.
        if (run == m_run)
            m_since = result.data->nextBatch;
        syncUpdate(*result.data);
    } else {
        voipLog().e(QStringLiteral("Sync => ") + result.errorMessage());
    }
    if (run == m_run)
        m_syncing = false;
}

QCoro::Task<void> MessengerSyncVoipState::checkSyncFilter() {
    if (m_filterId)
        co_return;
    if (m_links.settings) {
        if (std::optional<QString> stored = m_links.settings->matrixVoipSyncFilterId()) {
            m_filterId = stored;
            co_return;
        }
    }
    // Without a user id or a sync service the filter stays unset; the caller carries on, and the
    // next sync tries again.
    const std::optional<QString> userId = currentUserId();
    MessengerSyncMixin* sync = m_links.sync ? m_links.sync() : nullptr;
    if (!userId || !sync)
        co_return;
    QPointer<MessengerSyncVoipState> alive(this);
    auto defining = sync->defineFilter(*userId, voipSyncFilter());
    const LoadResult<QString> defined = co_await std::move(defining);
    if (!alive)
        co_return;
    if (defined.isSuccess() && defined.data) {
        m_filterId = defined.data;
        if (m_links.settings)
            m_links.settings->setMatrixVoipSyncFilterId(*defined.data);
    } else {
        voipLog().e(QStringLiteral("Sync => ") + defined.errorMessage());
    }
}

void MessengerSyncVoipState::syncUpdate(const SyncReply& reply) {
    const boost::json::object* joined = reply.section("join");
    if (!joined || !m_links.onTimeline)
        return;
    for (const auto& room : *joined) {
        const boost::json::object* section = room.value().if_object();
        const boost::json::value* timeline = section ? section->if_contains("timeline") : nullptr;
        const boost::json::value* events =
            timeline && timeline->is_object() ? timeline->get_object().if_contains("events") : nullptr;
        // Rooms with a missing or empty timeline are skipped: of two joined rooms with two events
        // and none, only the first causes a call, with both events in one array.
        if (events && events->is_array() && !events->get_array().empty())
            m_links.onTimeline(events->get_array());
    }
}

void MessengerSyncVoipState::stopSync() {
    if (m_syncing)
        voipLog().i(QStringLiteral("Sync stopped"));
    m_timer.reset();
    // Dropping the token makes the next run begin with a cold sync.
    m_since.reset();
    m_syncing = false;
    m_observing = false;
    ++m_run;
}

} // namespace zanth::messenger::voip
